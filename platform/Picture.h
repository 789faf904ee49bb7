// Loads a picture file chosen by its extension: bmp through Qt's reader,
// jpg/jpeg through libjpeg. Anything else, or a file that does not decode,
// raises EInvalidGraphic; the process never ends because of a picture.
#pragma once

#include <QPixmap>
#include <QString>

namespace pel {

QPixmap LoadPicture(const QString& path);

// True when a regular file exists at the path (a folder does not count).
bool PictureFileExists(const QString& path);

}  // namespace pel
