// vram.cpp — rectangles of video memory, texture pages and the display-area text.
#include "textures/vram.h"

#include <algorithm>
#include <cstdio>

#include "base/format_text.h"

const char* DepthName(TexelDepth depth) {
    static const char* const NAMES[4] = {"4-bit", "8-bit", "16-bit", "24-bit"};
    // Masking with 3 keeps the index inside the table for any value.
    return NAMES[depth & 3];
}

bool VramOverlap(const VramRect& a, const VramRect& b) {
    // An empty rectangle overlaps nothing. Edges are half-open, so x 0..64 and x 64..128 do not
    // overlap.
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
           a.y < b.y + b.h && b.y < a.y + a.h;
}

bool InsideVram(const VramRect& r) {
    // Tested against what is left beside the rectangle, never by a sum that can overflow.
    return r.x >= 0 && r.y >= 0 && r.x <= VRAM_WIDTH - std::max(r.w, 0) &&
           r.y <= VRAM_HEIGHT - std::max(r.h, 0);
}

bool FitsOnePage(const VramRect& image, TexelDepth depth) {
    // Both extents are measured from the page base of the rectangle's start, with width counted in
    // units of the depth.
    return image.x + image.w - PageBaseX(image.x) <= PageWidthUnits(depth) &&
           image.y + image.h - PageBaseY(image.y) <= TEXTURE_PAGE_ROWS;
}

std::string VramRectText(const VramRect& r) {
    return FormatText("(%d, %d) %d x %d", r.x, r.y, r.w, r.h);
}

std::vector<VramRect> DisplayAreas = {{0, 0, 320, 240}, {0, 240, 320, 240}};

bool ParseDisplayAreas(const std::string& text, std::vector<VramRect>* areas, std::string* problem) {
    auto trimmed = [](const std::string& t) {
        size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
        return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
    };
    std::vector<VramRect> parsed;
    // The text "none" gives an empty list, which is what DisplayAreasText writes for one.
    if (trimmed(text) != "none") {
        size_t start = 0;
        // Using <= reads the last part after the final ';'. A trailing ';' or an empty text leaves
        // an empty part, which the parser refuses.
        while (start <= text.size()) {
            size_t end = text.find(';', start);
            if (end == std::string::npos) end = text.size();
            const std::string part = trimmed(text.substr(start, end - start));
            // Read wide, so that a number past the int range is refused rather than wrapped.
            long long x = 0, y = 0, w = 0, h = 0;
            char rest = 0;
            // The %c catches trailing characters; a fifth match counts as a failure.
            if (std::sscanf(part.c_str(), "%lld , %lld , %lld , %lld %c", &x, &y, &w, &h, &rest) != 4) {
                *problem = "\"" + part + "\" is not a rectangle X,Y,W,H";
                return false;
            }
            // Checking against the space left beside the rectangle avoids an overflowing sum.
            if (w <= 0 || h <= 0 || x < 0 || y < 0 || x > VRAM_WIDTH - w || y > VRAM_HEIGHT - h) {
                *problem = "\"" + part +
                           FormatText("\" is empty or reaches outside video memory (%d x %d)", VRAM_WIDTH,
                                      VRAM_HEIGHT);
                return false;
            }
            const VramRect r{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
            parsed.push_back(r);
            start = end + 1;
        }
    }
    *areas = parsed;
    return true;
}

std::string DisplayAreasText(const std::vector<VramRect>& areas) {
    if (areas.empty()) return "none";
    std::string text;
    for (const VramRect& r : areas)
        text += (text.empty() ? "" : ";") + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
                std::to_string(r.w) + "," + std::to_string(r.h);
    return text;
}
