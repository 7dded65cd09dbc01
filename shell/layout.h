// layout.h — where the frame's child windows go for a given client size.
#pragma once

#include <QPoint>
#include <QRect>

constexpr int TEXTURE_COLUMN_WIDTH = 128; // the texture browser's fixed width

struct ChildLayout {
    QRect preview;  // upper left quarter of the part left of the browser
    QRect topView;  // upper right quarter of that part
    QRect browser;  // full-height column at the right edge, above the status line
    QPoint toolbox; // top-left corner of the toolbox (its size is its own)
};

// Rectangles in client coordinates for a client area of width w and height h whose
// bottom `statusHeight` pixels hold the status line. Sizes below zero become zero.
ChildLayout ComputeChildLayout(int w, int h, int statusHeight);
