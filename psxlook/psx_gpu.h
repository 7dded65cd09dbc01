// psx_gpu.h — the console's drawing rules in software: video memory, texture pages
// and colour tables, affine textured Gouraud triangles, modulation, the 4 x 4 dither
// and 15-bit output.
#pragma once

#include <cstdint>

#include "textures/vram.h"

constexpr int PSX_SCREEN_WIDTH = 320;
constexpr int PSX_SCREEN_HEIGHT = 240;
// The GPU leaves out a triangle whose corners lie further apart than this, across or down.
constexpr int PSX_MAX_SPAN_X = 1023;
constexpr int PSX_MAX_SPAN_Y = 511;

// Video memory: rows of 16-bit words. Textures and colour tables are read from here.
struct PsxVram {
    uint16_t words[VRAM_HEIGHT][VRAM_WIDTH];
};

// Ordered dither offsets added to each 8-bit channel, by screen row (y & 3) and column
// (x & 3).
extern const int PSX_DITHER[4][4];

// Where a triangle's texels come from: the texture page's base (x a multiple of
// TEXTURE_PAGE_STEP units, y 0 or TEXTURE_PAGE_ROWS), its depth (4-, 8- or 16-bit), and
// the colour table's position (x a multiple of CLUT_X_STEP).
struct PsxTexturePage {
    int pageX, pageY;
    TexelDepth depth;
    int clutX, clutY;
};

// One corner of a triangle: whole screen pixel, texel coordinate within the page
// (0..255) and vertex colour (0..255 a channel, 128 leaves the texel unchanged).
struct PsxCorner {
    int x, y;
    int u, v;
    int r, g, b;
};

// The 15-bit texel (direct colour or colour-table entry) at page coordinate (u, v);
// 0 is transparent.
uint16_t PsxFetchTexel(const PsxVram& vram, const PsxTexturePage& page, int u, int v);
// The 15-bit colour drawn at screen (x, y) for `texel` modulated by (r, g, b): each
// channel's texel x colour / 128 (clamped to 255), the dither offset added, clamped to
// 0..255 and reduced to 5 bits. Bit 15 of the result is clear.
uint16_t PsxShadeTexel(uint16_t texel, int r, int g, int b, int x, int y);
// Draws one textured Gouraud triangle into `frame` (PSX_SCREEN_WIDTH x
// PSX_SCREEN_HEIGHT 15-bit pixels, rows top to bottom): the pixels whose whole
// coordinates lie inside (the top and left edges included, the right and bottom edges
// left out, so two triangles sharing an edge meet without gap or overlap), texture
// coordinates and colours interpolated linearly in screen space, the texel sampled
// nearest, transparent texels skipped. Either winding is drawn; a triangle spanning
// more than PSX_MAX_SPAN_X or PSX_MAX_SPAN_Y pixels is not.
void PsxDrawTriangle(uint16_t* frame, const PsxVram& vram, const PsxTexturePage& page, const PsxCorner& a,
                     const PsxCorner& b, const PsxCorner& c);
