// layout.h — the frame's child windows: creating them and where they go for a given
// client size.
#pragma once

#include <QPoint>
#include <QRect>

class MainFrame;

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

// Creates the status line, preview, top view and texture browser in the frame.
int CreateChildWindows(MainFrame* frame);

// Places the child windows for the frame's current client size.
int LayoutChildWindows(MainFrame* frame);
