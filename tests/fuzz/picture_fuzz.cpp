// Arbitrary bytes as a .bmp and as a .jpg file through the picture loader:
// either a picture or EInvalidGraphic, never a crash and never an exit
// (libjpeg's own error handler would end the process).
#include "FuzzSupport.h"

#include "base/Errors.h"
#include "platform/Picture.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void LoadOne(const QString& path)
{
    try {
        const QPixmap picture = pel::LoadPicture(path);
        pel::fuzz::Check(!picture.isNull(), "a loaded picture is empty");
    } catch (const pel::EInvalidGraphic&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Pixmaps need a GUI application; no display is wanted.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static std::unique_ptr<QGuiApplication> app(new QGuiApplication(*argc, *argv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string dir = pel::fuzz::ScratchDir();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"/picture.bmp", "/picture.jpg"}) {
        const std::string path = dir + name;
        pel::fuzz::WriteFile(path, bytes);
        LoadOne(QString::fromStdString(path));
    }
    return 0;
}
