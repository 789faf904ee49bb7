#include "platform/Picture.h"

#include "platform/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <csetjmp>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <jpeglib.h>
}

namespace pel {

namespace {

// Larger files are not pictures anyone would put on a 320-pixel window.
constexpr qint64 kMaxPictureBytes = 256 * 1024 * 1024;
constexpr qint64 kMaxPixels = 64 * 1000 * 1000;

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

struct JpegReader {
    jpeg_decompress_struct cinfo;
    JpegError err;
};

void JpegErrorExit(j_common_ptr cinfo)
{
    // libjpeg's default handler ends the process; jump back instead.
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

void JpegMessage(j_common_ptr cinfo, int level)
{
    // A warning means damaged data (a truncated file, a corrupt segment):
    // that is a picture we cannot show as it was made. Trace messages pass.
    if (level < 0)
        JpegErrorExit(cinfo);
}

// The steps that call libjpeg arm the jump themselves and keep no C++
// object of their own alive across it, so a jump never skips a destructor.
bool StartJpeg(JpegReader& r, const unsigned char* data, unsigned long size)
{
    if (setjmp(r.err.jump))
        return false;
    jpeg_create_decompress(&r.cinfo);
    jpeg_mem_src(&r.cinfo, data, size);
    jpeg_read_header(&r.cinfo, TRUE);
    r.cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&r.cinfo);
    return true;
}

bool ReadJpegRows(JpegReader& r, QImage& out)
{
    if (setjmp(r.err.jump))
        return false;
    while (r.cinfo.output_scanline < r.cinfo.output_height) {
        JSAMPROW row = out.scanLine(static_cast<int>(r.cinfo.output_scanline));
        jpeg_read_scanlines(&r.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&r.cinfo);
    return true;
}

// Decodes with libjpeg's decompression interface; a null image on any error.
QImage DecodeJpeg(const QByteArray& data)
{
    JpegReader r{};
    r.cinfo.err = jpeg_std_error(&r.err.mgr);
    r.err.mgr.error_exit = JpegErrorExit;
    r.err.mgr.emit_message = JpegMessage;
    struct Release {
        JpegReader& r;
        ~Release() { jpeg_destroy_decompress(&r.cinfo); }
    } release{r};

    if (!StartJpeg(r, reinterpret_cast<const unsigned char*>(data.constData()),
                   static_cast<unsigned long>(data.size())))
        return QImage();
    const qint64 w = r.cinfo.output_width;
    const qint64 h = r.cinfo.output_height;
    if (w <= 0 || h <= 0 || r.cinfo.output_components != 3 || w * h > kMaxPixels)
        return QImage();
    QImage out(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB888);
    if (out.isNull() || !ReadJpegRows(r, out))
        return QImage();
    return out;
}

// The whole content of a regular file. Opened without blocking and checked
// after opening, so a pipe or a device at the path can never hang the
// program, and a file swapped after the check is still caught.
std::optional<QByteArray> ReadRegularFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPictureBytes)
        return std::nullopt;
    QByteArray data;
    data.resize(static_cast<qsizetype>(st.st_size));
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::read(fd, data.data() + done, static_cast<size_t>(data.size() - done));
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break; // shrank meanwhile: decode what is there
        done += n;
    }
    data.resize(done);
    return data;
}

} // namespace

bool PictureFileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

QPixmap LoadPicture(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    const std::string name = path.toStdString();
    const bool bmp = ext == QLatin1String("bmp");
    const bool jpeg = ext == QLatin1String("jpg") || ext == QLatin1String("jpeg");
    if (!bmp && !jpeg)
        throw EInvalidGraphic(name);
    const std::optional<QByteArray> data = ReadRegularFile(path);
    if (!data)
        throw EInvalidGraphic(name);
    const QImage image = bmp ? QImage::fromData(*data, "BMP") : DecodeJpeg(*data);
    if (image.isNull())
        throw EInvalidGraphic(name);
    return QPixmap::fromImage(image);
}

} // namespace pel
