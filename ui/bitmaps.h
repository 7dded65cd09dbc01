// bitmaps.h — the editor's pictures, drawn in code: the frame's stone tile, the
// OpenGL logo of the information and entity dialogs, the maker's banner and the window
// icon; and a picture placed in a dialog.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPoint>

class QLabel;
class QWidget;

constexpr int STONE_SIZE = 80;     // the stone tile is 80 x 80 pixels
constexpr int STONE_ROW_STEP = 79; // tile rows overlap by one pixel row

// 80 x 80, 256-colour grey stone-tile pattern.
QImage StoneBitmap();
// 100 x 51, 256 colours.
QImage OpenGlLogoBitmap();
// 200 x 35, 16 colours.
QImage BannerBitmap();
// The window icon (also shown twice in the "Loading Map" window).
QIcon EditorIcon();

// A picture control of `parent`: `image` at its own size with its top-left corner at
// `at` (pixels).
QLabel* AddPicture(QWidget* parent, const QImage& image, QPoint at);
