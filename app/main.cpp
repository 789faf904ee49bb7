#include "app/Program.h"
#include "app/TF_main.h"
#include "base/Paths.h"
#include "layout/PrintModule.h"
#include "platform/Controls.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <cstring>

namespace {

// --version and --help answer on standard output before any window system
// is touched, so they work without a display; other arguments are ignored.
bool AnswerInfoOption(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            const QString print = pel::FindPrintModule();
            std::printf("Pelminar %s\nsettings: %s\nprinting: %s\n", PEL_VERSION_TEXT,
                        pel::SettingsPath().c_str(),
                        print.isEmpty() ? "not found (pelminar-print.so)" : print.toLocal8Bit().constData());
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: pelminar [--version | --help]\n"
                        "\n"
                        "Pelminar counts how many printed pieces fit on each sheet size and cut.\n"
                        "Without options it opens its window; other arguments are ignored.\n"
                        "\n"
                        "  --version  print the version, the settings file in use and the printing\n"
                        "             module found\n"
                        "  --help     print this text\n"
                        "\n"
                        "Settings: $XDG_CONFIG_HOME/pelminar/Pelminar.ini (~/.config/pelminar/) for an\n"
                        "installed copy (in /usr/bin); a copy elsewhere uses Pelminar.ini beside the\n"
                        "program when one is there or the folder is writable, otherwise that file too.\n"
                        "pelminar-calc calculates without the window, one job or a CSV batch.\n");
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (AnswerInfoOption(argc, argv))
        return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelminar"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pelminar"));
    pel::LoadQtTranslations(QLocale::system());
    // Every window sets the Gothic face; as the application's face too, no
    // default face (a second font file) is loaded for Qt's own measuring.
    QApplication::setFont(pel::GothicFont(12));
    pel::CreateAndShowWindows();
    QApplication::exec();
    pel::DestroyWindows();
    return 0;
}
