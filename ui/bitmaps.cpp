// bitmaps.cpp — the stone tile, the OpenGL logo, the banner and the icon, drawn
// procedurally so that the pictures need no binary files, and the picture control.
#include "ui/bitmaps.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <cstdint>

namespace {

// A small fixed generator, so every run draws the same pictures and the program's
// own random sequence is left alone.
struct Noise {
    uint32_t state;
    int Next(int range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(range));
    }
};

// Converts a drawn image to an indexed image of at most `colours` colours.
QImage ToIndexed(const QImage& image, int colours) {
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (indexed.colorCount() > colours) {
        QVector<QRgb> table;
        for (int i = 0; i < colours; ++i) {
            int grey = i * 255 / (colours - 1);
            table.append(qRgb(grey, grey, grey));
        }
        indexed = image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    }
    return indexed;
}

} // namespace

QImage StoneBitmap() {
    // Two courses of stones 40 pixels high, the lower one shifted by half a stone;
    // mortar lines one pixel wide, each stone a speckled grey of its own.
    QImage image(STONE_SIZE, STONE_SIZE, QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, i, i));
    image.setColorTable(table);
    Noise noise{0x5eed};
    int stoneShade[2][3];
    for (auto& course : stoneShade)
        for (int& shade : course)
            shade = 120 + noise.Next(50);
    for (int y = 0; y < STONE_SIZE; ++y) {
        int course = y / 40;
        int shift = course == 0 ? 0 : 20;
        for (int x = 0; x < STONE_SIZE; ++x) {
            int sx = (x + shift) % STONE_SIZE;
            int stone = sx / 40;
            bool mortar = y % 40 == 39 || sx % 40 == 39;
            int grey;
            if (mortar)
                grey = 70 + noise.Next(12);
            else {
                bool lit = y % 40 == 0 || sx % 40 == 0; // bevelled upper and left edges
                grey = stoneShade[course][stone] + noise.Next(24) - 12 + (lit ? 30 : 0);
            }
            image.setPixel(x, y, static_cast<uint>(qBound(0, grey, 255)));
        }
    }
    return image;
}

QImage OpenGlLogoBitmap() {
    QImage image(100, 51, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0, 0, 160), 2));
    painter.drawEllipse(QRect(4, 6, 38, 38));
    painter.setPen(QColor(90, 130, 200));
    painter.drawEllipse(QRect(14, 6, 18, 38));
    painter.drawLine(4, 25, 42, 25);
    QFont font("Sans", 13, QFont::Bold);
    font.setPixelSize(17);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 120));
    painter.drawText(QRect(40, 4, 58, 26), Qt::AlignCenter, "Open");
    painter.setPen(QColor(200, 0, 0));
    painter.drawText(QRect(40, 24, 58, 26), Qt::AlignCenter, "GL");
    painter.end();
    return ToIndexed(image, 256);
}

QImage BannerBitmap() {
    QImage image(200, 35, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(0, 0, 128));
    painter.fillRect(QRect(0, 31, 200, 4), QColor(255, 255, 0));
    painter.setPen(QColor(255, 255, 255));
    QFont font("Sans");
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 200, 31), Qt::AlignCenter, "TARNWICK");
    painter.end();
    return ToIndexed(image, 16);
}

QIcon EditorIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // A tilted floor grid with one raised tile.
    painter.setPen(QColor(40, 40, 40));
    for (int i = 0; i <= 3; ++i) {
        painter.drawLine(4 + i * 8, 26, 4 + i * 8, 6);
        painter.drawLine(4, 26 - i * 8 + 2, 28, 26 - i * 8 + 2);
    }
    painter.fillRect(QRect(13, 11, 7, 7), QColor(200, 120, 40));
    painter.end();
    return QIcon(pixmap);
}

QLabel* AddPicture(QWidget* parent, const QImage& image, QPoint at) {
    QLabel* picture = new QLabel(parent);
    picture->setPixmap(QPixmap::fromImage(image));
    picture->setGeometry(QRect(at, image.size()));
    return picture;
}
