// psx_gpu.cpp — texel fetching, modulation with dither, and the affine triangle
// rasterizer, with whole-number arithmetic throughout so every frame is exact.
#include "psxlook/psx_gpu.h"

#include <algorithm>
#include <cstdint>
#include <utility>

// The console adds these to the 8-bit channels before keeping their top 5 bits.
const int PSX_DITHER[4][4] = {
    {-4, 0, -3, 1},
    {2, -2, 3, -1},
    {-3, 1, -4, 0},
    {3, -1, 2, -2},
};

namespace {

// floor(n / d) for d > 0.
int64_t FloorDiv(int64_t n, int64_t d) {
    int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// ceil(n / d) for d > 0.
int64_t CeilDiv(int64_t n, int64_t d) {
    return -FloorDiv(-n, d);
}

// One 8-bit channel of the output before it is cut to 5 bits.
int ShadeChannel(int texel5, int colour, int dither) {
    int value = (texel5 << 3) * colour >> 7;
    if (value > 255) value = 255;
    value += dither;
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

// An edge function a -> b: twice the signed area of (a, b, p), growing towards the
// inside of a triangle whose area (so measured) is positive.
struct Edge {
    int64_t stepX, stepY; // change per pixel across and down
    int64_t origin;       // value at (0, 0)
    int64_t bias;         // 0 when pixels on the edge are drawn (top or left edge), else 1

    Edge(const PsxCorner& a, const PsxCorner& b) {
        const int64_t dx = b.x - a.x, dy = b.y - a.y;
        stepX = -dy;
        stepY = dx;
        origin = dy * a.x - dx * a.y;
        // With y growing downwards and this winding, a left edge runs upwards and a
        // top edge runs to the right along a row.
        bias = (dy < 0 || (dy == 0 && dx > 0)) ? 0 : 1;
    }
    int64_t At(int64_t x, int64_t y) const { return origin + stepX * x + stepY * y; }
};

// A value interpolated across the triangle, stepped along a row exactly: the running
// quotient and remainder of (w0 a0 + w1 a1 + w2 a2) / area.
struct Stepper {
    int64_t quotient, remainder, stepQuotient, stepRemainder;
};

} // namespace

uint16_t PsxFetchTexel(const PsxVram& vram, const PsxTexturePage& page, int u, int v) {
    u &= 0xFF;
    v &= 0xFF;
    const uint16_t* row = vram.words[(page.pageY + v) & (VRAM_HEIGHT - 1)];
    const uint16_t* clut = vram.words[page.clutY & (VRAM_HEIGHT - 1)];
    const int clutX = page.clutX & ~(CLUT_X_STEP - 1);
    switch (page.depth) {
    case TIM_MODE_4BIT: {
        const uint16_t word = row[(page.pageX + (u >> 2)) & (VRAM_WIDTH - 1)];
        return clut[(clutX + ((word >> ((u & 3) * 4)) & 0xF)) & (VRAM_WIDTH - 1)];
    }
    case TIM_MODE_8BIT: {
        const uint16_t word = row[(page.pageX + (u >> 1)) & (VRAM_WIDTH - 1)];
        return clut[(clutX + ((word >> ((u & 1) * 8)) & 0xFF)) & (VRAM_WIDTH - 1)];
    }
    default:
        return row[(page.pageX + u) & (VRAM_WIDTH - 1)];
    }
}

uint16_t PsxShadeTexel(uint16_t texel, int r, int g, int b, int x, int y) {
    const int dither = PSX_DITHER[y & 3][x & 3];
    const int red = ShadeChannel(texel & 31, r, dither) >> 3;
    const int green = ShadeChannel((texel >> 5) & 31, g, dither) >> 3;
    const int blue = ShadeChannel((texel >> 10) & 31, b, dither) >> 3;
    return static_cast<uint16_t>(red | green << 5 | blue << 10);
}

void PsxDrawTriangle(uint16_t* frame, const PsxVram& vram, const PsxTexturePage& page, const PsxCorner& a,
                     const PsxCorner& b, const PsxCorner& c) {
    const PsxCorner* p[3] = {&a, &b, &c};
    int64_t area =
        static_cast<int64_t>(b.x - a.x) * (c.y - a.y) - static_cast<int64_t>(b.y - a.y) * (c.x - a.x);
    if (area == 0) return;
    if (area < 0) {
        std::swap(p[1], p[2]);
        area = -area;
    }
    const int minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const int minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    if (maxX - minX > PSX_MAX_SPAN_X || maxY - minY > PSX_MAX_SPAN_Y) return;
    const int x0 = std::max(minX, 0), x1 = std::min(maxX, PSX_SCREEN_WIDTH - 1);
    const int y0 = std::max(minY, 0), y1 = std::min(maxY, PSX_SCREEN_HEIGHT - 1);
    if (x0 > x1 || y0 > y1) return;

    // Edge i lies opposite corner i, so its value is corner i's weight.
    const Edge edges[3] = {Edge(*p[1], *p[2]), Edge(*p[2], *p[0]), Edge(*p[0], *p[1])};
    constexpr int VALUES = 5; // u, v, red, green, blue
    int corner[3][VALUES];
    for (int i = 0; i < 3; i++) {
        const int values[VALUES] = {p[i]->u, p[i]->v, p[i]->r, p[i]->g, p[i]->b};
        std::copy(values, values + VALUES, corner[i]);
    }
    // Each value's numerator sum(w_i a_i) is linear in x and y.
    int64_t numOrigin[VALUES], numStepX[VALUES], numStepY[VALUES];
    for (int k = 0; k < VALUES; k++) {
        numOrigin[k] = numStepX[k] = numStepY[k] = 0;
        for (int i = 0; i < 3; i++) {
            numOrigin[k] += edges[i].origin * corner[i][k];
            numStepX[k] += edges[i].stepX * corner[i][k];
            numStepY[k] += edges[i].stepY * corner[i][k];
        }
    }

    for (int y = y0; y <= y1; y++) {
        // The row's pixels inside all three edges, found from each edge's value at x0.
        int64_t left = x0, right = x1;
        for (const Edge& e : edges) {
            const int64_t w = e.At(x0, y) - e.bias; // inside where w + stepX (x - x0) >= 0
            if (e.stepX > 0)
                left = std::max(left, x0 + CeilDiv(-w, e.stepX));
            else if (e.stepX < 0)
                right = std::min(right, x0 + FloorDiv(w, -e.stepX));
            else if (w < 0)
                right = left - 1;
        }
        if (left > right) continue;

        Stepper s[VALUES];
        for (int k = 0; k < VALUES; k++) {
            const int64_t num = numOrigin[k] + numStepX[k] * left + numStepY[k] * y;
            s[k].quotient = FloorDiv(num, area);
            s[k].remainder = num - s[k].quotient * area;
            s[k].stepQuotient = FloorDiv(numStepX[k], area);
            s[k].stepRemainder = numStepX[k] - s[k].stepQuotient * area;
        }
        uint16_t* out = frame + static_cast<size_t>(y) * PSX_SCREEN_WIDTH;
        for (int64_t x = left; x <= right; x++) {
            const uint16_t texel =
                PsxFetchTexel(vram, page, static_cast<int>(s[0].quotient), static_cast<int>(s[1].quotient));
            if (texel != 0)
                out[x] =
                    PsxShadeTexel(texel, static_cast<int>(s[2].quotient), static_cast<int>(s[3].quotient),
                                  static_cast<int>(s[4].quotient), static_cast<int>(x), y);
            for (Stepper& v : s) {
                v.quotient += v.stepQuotient;
                v.remainder += v.stepRemainder;
                if (v.remainder >= area) {
                    v.quotient++;
                    v.remainder -= area;
                }
            }
        }
    }
}
