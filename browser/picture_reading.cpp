// picture_reading.cpp — a picture file read as Import Image reads it.
#include "browser/picture_reading.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <vector>

#include "textures/picture_file.h"

bool ReadPictureRgba(const QString& path, bool fit, RgbaImage* image, std::string* problem) {
    // Read through the core first: a FIFO or a device is refused without waiting on it,
    // and no file is read past the picture files' size.
    std::vector<uint8_t> bytes;
    if (!ReadPictureFile(path.toStdString(), bytes, problem)) return false;
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    bytes = std::vector<uint8_t>();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLower().toLatin1());
    // The size its header claims, before a pixel is decoded.
    const QSize claimed = reader.size();
    if (claimed.isValid() && !(*problem = PictureSizeProblem(claimed.width(), claimed.height(), fit)).empty())
        return false;
    QImage picture = reader.read();
    if (picture.isNull()) {
        *problem = reader.errorString().toStdString();
        return false;
    }
    if (!(*problem = PictureSizeProblem(picture.width(), picture.height(), fit)).empty()) return false;
    picture = picture.convertToFormat(QImage::Format_RGBA8888);
    image->width = picture.width();
    image->height = picture.height();
    image->rgba.clear();
    for (int y = 0; y < image->height; y++) {
        const uchar* row = picture.constScanLine(y);
        image->rgba.insert(image->rgba.end(), row, row + image->width * 4);
    }
    return true;
}
