#include "platform/Picture.h"

#include "base/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <csetjmp>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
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
    // A warning about the image data (a truncated file, a corrupt segment)
    // means a picture we cannot show as it was made. Warnings about what
    // surrounds the data (a newer JFIF revision, a colour-transform code,
    // an ICC marker, stray bytes before a marker) leave the picture whole.
    // Trace messages pass.
    if (level >= 0)
        return;
    switch (cinfo->err->msg_code) {
    case JWRN_JFIF_MAJOR:
    case JWRN_ADOBE_XFORM:
    case JWRN_BOGUS_ICC:
    case JWRN_EXTRANEOUS_DATA:
        return;
    default:
        JpegErrorExit(cinfo);
    }
}

bool IsCmyk(const jpeg_decompress_struct& cinfo)
{
    return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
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
    // A progressive file has all its scans decoded by jpeg_start_decompress,
    // and a damaged header can claim 65535 x 65535 pixels in a few hundred
    // bytes: refuse by the header's size before that work.
    if (qint64(r.cinfo.image_width) * r.cinfo.image_height > kMaxPixels)
        return false;
    // Print shops make CMYK files: libjpeg hands those over as CMYK.
    r.cinfo.out_color_space = IsCmyk(r.cinfo) ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&r.cinfo);
    return true;
}

// cmykRow: a buffer of one CMYK row, or null for RGB output straight into
// the image.
bool ReadJpegRows(JpegReader& r, QImage& out, unsigned char* cmykRow)
{
    if (setjmp(r.err.jump))
        return false;
    // Adobe's CMYK files store the inks inverted.
    const bool inverted = r.cinfo.saw_Adobe_marker;
    while (r.cinfo.output_scanline < r.cinfo.output_height) {
        const int y = static_cast<int>(r.cinfo.output_scanline);
        JSAMPROW row = cmykRow ? cmykRow : out.scanLine(y);
        jpeg_read_scanlines(&r.cinfo, &row, 1);
        if (!cmykRow)
            continue;
        uchar* rgb = out.scanLine(y);
        for (JDIMENSION x = 0; x < r.cinfo.output_width; ++x) {
            int c = cmykRow[4 * x], m = cmykRow[4 * x + 1], ye = cmykRow[4 * x + 2], k = cmykRow[4 * x + 3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                ye = 255 - ye;
                k = 255 - k;
            }
            rgb[3 * x] = static_cast<uchar>(c * k / 255);
            rgb[3 * x + 1] = static_cast<uchar>(m * k / 255);
            rgb[3 * x + 2] = static_cast<uchar>(ye * k / 255);
        }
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
    const bool cmyk = r.cinfo.out_color_space == JCS_CMYK;
    if (w <= 0 || h <= 0 || r.cinfo.output_components != (cmyk ? 4 : 3) || w * h > kMaxPixels)
        return QImage();
    QImage out(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB888);
    std::vector<unsigned char> cmykRow(cmyk ? static_cast<size_t>(w) * 4 : 0);
    if (out.isNull() || !ReadJpegRows(r, out, cmyk ? cmykRow.data() : nullptr))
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
