// texture_browser_logic.cpp — the texture browser's arithmetic (layout, scrolling,
// pick codes, status text, popup size).
#include "textures/texture_browser_logic.h"

#include <cstdio>
#include <cstring>

#include "textures/texture_library.h"

int LayoutBrowser() {
    int total = 0;
    // Both bounds are checked, so a TextureCount above MAX_TEXTURES never indexes past the array.
    for (int i = 0; i < TextureCount && i < MAX_TEXTURES; ++i) {
        Textures[i].BrowserY = total;
        // For example, heights 64, 128 and 32 give BrowserY values 0, 64 and 192, and a total of
        // 224.
        total += Textures[i].p.h;
    }
    return total;
}

int BrowserProjectionBottom(int width, int height) {
    // A zero or negative size returns 1 rather than dividing by zero.
    if (width <= 0 || height <= 0) return 1;
    // For example, an 800 × 600 client gives 600 / 800 × 256 = 192.
    int bottom = static_cast<int>(static_cast<double>(height) / width * BROWSER_UNITS_ACROSS);
    return bottom < 1 ? 1 : bottom;
}

int BrowserScrollStep(int pos, BrowserScrollCode code, int thumbPos) {
    switch (code) {
    case SCROLL_LINE_UP:
        pos -= 1;
        break;
    case SCROLL_LINE_DOWN:
        pos += 1;
        break;
    case SCROLL_PAGE_UP:
        pos -= BROWSER_SCROLL_PAGE;
        break;
    case SCROLL_PAGE_DOWN:
        pos += BROWSER_SCROLL_PAGE;
        break;
    case SCROLL_THUMB:
        pos = thumbPos;
        break;
    case SCROLL_TOP:
        pos = 0;
        break;
    case SCROLL_BOTTOM:
        pos = BROWSER_SCROLL_MAX;
        break;
    case SCROLL_OTHER:
        break;
    }
    // The position is clamped after the step. For example, a page up from 10 reaches -6 and
    // returns 0.
    if (pos <= 0) return 0;
    if (pos >= BROWSER_SCROLL_MAX) return BROWSER_SCROLL_MAX;
    return pos;
}

int TextureFromPickCode(int n) {
    // Code 1 names slot 0; codes past the filled slots give -1.
    if (n <= 0 || n > TextureCount || n > MAX_TEXTURES) return -1;
    return n - 1;
}

std::string TextureStatusText(int slot) {
    if (slot < 0 || slot >= TextureCount || slot >= MAX_TEXTURES) return "No texture selected";
    // TimFlags & 3 indexes 0..3, and the value 3 gets the unknown-depth label.
    static const char* const depths[4] = {" 4 Bit Image", " 8 Bit Image", " 16 Bit Image",
                                          " - Unknown Colour Depth -"};
    const TextureSlot& tp = Textures[slot];
    char text[256];
    // %.*s with strnlen reads at most the FileName array, even when it has no terminator.
    std::snprintf(text, sizeof text, "Size(%d, %d), pos(%d,%d)%s             Selected texture : %.*s", tp.p.w,
                  tp.p.h, tp.p.x, tp.p.y, depths[tp.TimFlags & 3],
                  static_cast<int>(strnlen(tp.FileName, sizeof tp.FileName)), tp.FileName);
    return text;
}

std::string TextureTooltipText(int slot) {
    if (slot < 0 || slot >= TextureCount || slot >= MAX_TEXTURES) return "";
    const TextureSlot& tp = Textures[slot];
    const TexelDepth depth = DepthOfFlags(tp.TimFlags);
    std::string text = std::string(tp.FileName, strnlen(tp.FileName, sizeof tp.FileName)) + "\n" +
                       DepthName(depth) + ", " + std::to_string(tp.p.w) + " x " + std::to_string(tp.p.h) +
                       " texels\nimage at " + VramRectText(SlotImageRect(tp));
    const VramRect clut = SlotClutRect(tp);
    // A depth without a colour table gives a zero-width rectangle, so the line is left out.
    if (clut.w > 0) text += "\ncolour table at " + VramRectText(clut);
    return text;
}

PopupRect TexturePreviewRect(int screenWidth, int screenHeight, int textureWidth, int textureHeight) {
    // Integer arithmetic truncates exactly where a floating-point quotient such as
    // 1024 / 320 would not be representable.
    PopupRect rect;
    // The products are taken in long long before dividing. For example, on 1024 × 768 a 64 × 64
    // texture gives 204 × 192, placed at left 410, top 288.
    rect.width = static_cast<int>(static_cast<long long>(screenWidth) * textureWidth / 320);
    rect.height = static_cast<int>(static_cast<long long>(screenHeight) * textureHeight / 256);
    rect.left = (screenWidth - rect.width) / 2;
    rect.top = (screenHeight - rect.height) / 2;
    return rect;
}
