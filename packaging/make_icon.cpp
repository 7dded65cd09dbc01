// make_icon.cpp — writes the editor's window icon, drawn in code, as a PNG file for
// the desktop menu.
//
// Usage: make_icon OUT.png   (runs on Qt's offscreen platform; needs no display)
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstdio>

#include "shell/bitmaps.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUT.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QImage icon = EditorIcon().pixmap(32, 32).toImage();
    if (icon.size() != QSize(32, 32) || !icon.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
