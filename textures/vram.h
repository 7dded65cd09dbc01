// vram.h — the console's video memory as the editor reasons about it: its size,
// texture pages, colour-table places, the depths of a texture's texels, image and
// colour-table rectangles and the display areas no texture may lie in. The TIM
// reader, the export, the level check, the console look and the placement of new
// textures all speak of video memory through these names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Video memory: 1024 x 512 units of 16 bits.
constexpr int VRAM_WIDTH = 1024;
constexpr int VRAM_HEIGHT = 512;

// A texture page's base lies every TEXTURE_PAGE_STEP units across (0 ... 960) and at
// row 0 or TEXTURE_PAGE_ROWS; a page spans TEXTURE_PAGE_TEXELS texels across (which
// is PageWidthUnits units) and TEXTURE_PAGE_ROWS rows.
constexpr int TEXTURE_PAGE_STEP = 64;
constexpr int TEXTURE_PAGE_ROWS = 256;
constexpr int TEXTURE_PAGE_TEXELS = 256;
// A colour table's x must be a multiple of this.
constexpr int CLUT_X_STEP = 16;

// The depth of a texture's texels: a TIM file's pixel mode (its flags & 3), which is
// also the depth code of a texture page.
enum TexelDepth : uint32_t {
    TIM_MODE_4BIT = 0,  // 16-colour look-up table, four texels per unit
    TIM_MODE_8BIT = 1,  // 256-colour look-up table, two texels per unit
    TIM_MODE_16BIT = 2, // direct 15-bit colour, one texel per unit
    TIM_MODE_24BIT = 3, // accepted by the reader, drawn by nothing; its width is kept in units
};

// The depth of a TIM's flags word.
constexpr TexelDepth DepthOfFlags(uint32_t flags) {
    return static_cast<TexelDepth>(flags & 3);
}
// Texels in one 16-bit unit: 4, 2, 1 (and 1 for 24-bit, whose width is kept in units).
constexpr int TexelsPerUnit(TexelDepth depth) {
    return depth == TIM_MODE_4BIT ? 4 : depth == TIM_MODE_8BIT ? 2 : 1;
}
// Units across a page of this depth: 64, 128 or 256.
constexpr int PageWidthUnits(TexelDepth depth) {
    return TEXTURE_PAGE_TEXELS / TexelsPerUnit(depth);
}
// Entries of the colour table a texture of this depth reads: 16, 256, or 0.
constexpr int ClutEntries(TexelDepth depth) {
    return depth == TIM_MODE_4BIT ? 16 : depth == TIM_MODE_8BIT ? 256 : 0;
}
// "4-bit", "8-bit", "16-bit" or "24-bit".
const char* DepthName(TexelDepth depth);

// The base of the texture page holding unit x (0 ... 1023) and row y (0 ... 511).
constexpr int PageBaseX(int x) {
    return x & ~(TEXTURE_PAGE_STEP - 1);
}
constexpr int PageBaseY(int y) {
    return y & TEXTURE_PAGE_ROWS;
}

// A rectangle of video memory in 16-bit units.
struct VramRect {
    int x, y, w, h;
};

// True when both rectangles are non-empty and share a unit.
bool VramOverlap(const VramRect& a, const VramRect& b);
// True when the rectangle lies wholly inside 1024 x 512.
bool InsideVram(const VramRect& r);
// True when an image of this depth lies inside the one texture page whose base is at
// or left of and above its corner (which must be inside video memory).
bool FitsOnePage(const VramRect& image, TexelDepth depth);
// "(x, y) w x h".
std::string VramRectText(const VramRect& r);

// The frame buffers' rectangles, which no texture may lie in, as the editor and the
// command-line tool are set up (the DisplayAreas setting): by default two 320 x 240
// buffers, one above the other.
extern std::vector<VramRect> DisplayAreas;

// Reads display areas written as rectangles "X,Y,W,H" (video-memory units) separated
// by ';', or "none" for no area. False, with `problem` saying what is wrong and `areas`
// untouched, when the text is of another form or a rectangle is empty or reaches
// outside video memory.
bool ParseDisplayAreas(const std::string& text, std::vector<VramRect>* areas, std::string* problem);

// The text ParseDisplayAreas reads back as `areas`.
std::string DisplayAreasText(const std::vector<VramRect>& areas);
