// texture_browser_logic.h — the texture browser's arithmetic: thumbnail layout,
// scroll steps, the status-line text and the preview popup's size. Plain code over
// the texture library, no Qt and no GL.
#pragma once

#include <string>

constexpr int BROWSER_UNITS_ACROSS = 256; // browser units across the window, whatever its width
constexpr int BROWSER_SCROLL_MAX = 100;   // scroll positions 0..100
constexpr int BROWSER_SCROLL_PAGE = 16;   // positions moved by one page
constexpr int BROWSER_SCROLL_UNITS = 100; // browser units moved by one position

// Stacks the filled slots top to bottom with no gap: each slot's BrowserY is the sum
// of the heights of the slots before it. Returns the height of the whole strip.
int LayoutBrowser();

// Bottom edge, in browser units, of a window of the given client size when its
// width spans BROWSER_UNITS_ACROSS units (truncated; at least 1).
int BrowserProjectionBottom(int width, int height);

// What a scroll request asks for.
enum BrowserScrollCode {
    SCROLL_LINE_UP,
    SCROLL_LINE_DOWN,
    SCROLL_PAGE_UP,
    SCROLL_PAGE_DOWN,
    SCROLL_THUMB, // move to the position the request carries
    SCROLL_TOP,
    SCROLL_BOTTOM,
    SCROLL_OTHER, // leaves the position
};

// The scroll position after a request at position pos, clamped to 0..BROWSER_SCROLL_MAX.
int BrowserScrollStep(int pos, BrowserScrollCode code, int thumbPos);

// The thumbnails' offset in browser units at scroll position pos.
inline int BrowserScrollOffsetAt(int pos) {
    return -BROWSER_SCROLL_UNITS * pos;
}

// The slot that pick code `code` names (slot + 1; 0 is the background), or -1 for the
// background and for any code naming no filled slot.
int TextureFromPickCode(int code);

// The status line for a clicked slot: size, video-memory position, depth and file
// name; "No texture selected" for -1 or a slot that is not filled.
std::string TextureStatusText(int slot);

// A thumbnail's tooltip: the file name, then its depth and size in texels, then its
// image's place in video memory and its colour table's; "" for a slot not filled.
std::string TextureTooltipText(int slot);

struct PopupRect {
    int left, top, width, height;
};

// Place and size of the enlarged texture on a screenWidth x screenHeight screen: the
// texture's size on a 320 x 256 console screen scaled to the monitor, centred.
PopupRect TexturePreviewRect(int screenWidth, int screenHeight, int textureWidth, int textureHeight);
