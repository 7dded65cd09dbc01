// psx_gpu.h — the console's drawing rules in software: video memory, texture pages
// and colour tables, affine textured Gouraud triangles, modulation, the 4 x 4 dither
// and 15-bit output.
#pragma once

#include <cstdint>

constexpr int PSX_VRAM_WIDTH = 1024; // 16-bit words across video memory
constexpr int PSX_VRAM_HEIGHT = 512; // rows of video memory
constexpr int PSX_SCREEN_WIDTH = 320;
constexpr int PSX_SCREEN_HEIGHT = 240;
// The GPU leaves out a triangle whose corners lie further apart than this, across or down.
constexpr int PSX_MAX_SPAN_X = 1023;
constexpr int PSX_MAX_SPAN_Y = 511;

// Video memory: rows of 16-bit words. Textures and colour tables are read from here.
struct PsxVram {
    uint16_t words[PSX_VRAM_HEIGHT][PSX_VRAM_WIDTH];
};

// Ordered dither offsets added to each 8-bit channel, by screen row (y & 3) and column
// (x & 3).
extern const int PSX_DITHER[4][4];

// Texel depths of a texture page.
enum PsxTexelDepth { PSX_TEXELS_4BIT = 0, PSX_TEXELS_8BIT = 1, PSX_TEXELS_16BIT = 2 };

// Where a triangle's texels come from: the texture page's base (x a multiple of 64
// words, y 0 or 256), its depth, and the colour table's position (x a multiple of 16).
struct PsxTexturePage {
    int pageX, pageY;
    PsxTexelDepth depth;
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
