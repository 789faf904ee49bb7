#include "platform/Picture.h"

#include "platform/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <csetjmp>
#include <cstdio>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace pel {

namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo)
{
    // libjpeg's default handler ends the process; jump back instead.
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

void JpegSilence(j_common_ptr, int) {}

// Decodes with libjpeg's decompression interface; a null image on any error.
QImage DecodeJpeg(const QByteArray& data)
{
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegSilence;
    QImage image;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return QImage();
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int w = static_cast<int>(cinfo.output_width);
    const int h = static_cast<int>(cinfo.output_height);
    if (w <= 0 || h <= 0 || cinfo.output_components != 3 || static_cast<qint64>(w) * h > 100000000) {
        jpeg_destroy_decompress(&cinfo);
        return QImage();
    }
    QImage out(w, h, QImage::Format_RGB888);
    if (out.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return QImage();
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    image = out;
    return image;
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

}  // namespace

bool PictureFileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

QPixmap LoadPicture(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    const std::string name = path.toStdString();
    QImage image;
    if (ext == QLatin1String("bmp")) {
        const QByteArray data = ReadWholeFile(path);
        image = QImage::fromData(data, "BMP");
    } else if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) {
        image = DecodeJpeg(ReadWholeFile(path));
    } else {
        throw EInvalidGraphic(name);
    }
    if (image.isNull())
        throw EInvalidGraphic(name);
    return QPixmap::fromImage(image);
}

}  // namespace pel
