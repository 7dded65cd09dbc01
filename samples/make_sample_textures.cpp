// make_sample_textures.cpp — writes the editor's sample TIM textures.
//
// Usage: make_sample_textures OUTDIR
// Writes a set of procedural textures (stone, brick, grass, planks, metal, water, a
// checker for alignment, floor tiles) in all three depths the editor reads: 4-bit and
// 8-bit with colour look-up tables, and 16-bit direct colour. Image and look-up table
// positions in video memory do not overlap each other or the two 320 x 240 display
// buffers at the top left.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/byte_io.h"

namespace {

struct Rgb {
    float r, g, b;  // 0..1
};

Rgb Mix(Rgb a, Rgb b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

// 15-bit PlayStation colour; the semi-transparency bit stays clear. Pure black would
// be transparent on the console, so it is lifted to the darkest blue.
uint16_t ToPsx(Rgb c) {
    auto channel = [](float v) {
        int i = static_cast<int>(std::lround(v * 31.0f));
        return i < 0 ? 0 : (i > 31 ? 31 : i);
    };
    uint16_t v = static_cast<uint16_t>(channel(c.r) | (channel(c.g) << 5) | (channel(c.b) << 10));
    return v == 0 ? static_cast<uint16_t>(1 << 10) : v;
}

// Smooth value noise that tiles with the given period.
float Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float ValueNoise(float x, float y, int period, int seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto at = [&](int ix, int iy) {
        return Hash(((ix % period) + period) % period, ((iy % period) + period) % period, seed);
    };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Fractal noise over a w x h image, tiling.
float Fractal(int px, int py, int w, int cells, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int octave = 0; octave < 4; ++octave) {
        int period = cells << octave;
        float s = static_cast<float>(period) / static_cast<float>(w);
        sum += amp * ValueNoise(px * s, py * s, period, seed + octave);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

using Painter = Rgb (*)(int x, int y, int w, int h);

Rgb Checker(int x, int y, int w, int h) {
    bool dark = ((x / 8) + (y / 8)) % 2;
    Rgb c = dark ? Rgb{0.15f, 0.15f, 0.2f} : Rgb{0.92f, 0.92f, 0.85f};
    if (x < 2 || y < 2) c = {0.9f, 0.1f, 0.1f};            // marks the texture's top-left
    if (x >= w - 2 || y >= h - 2) c = {0.1f, 0.3f, 0.95f};  // and its far edges
    return c;
}

Rgb Stone(int x, int y, int w, int h) {
    float n = Fractal(x, y, w, 4, 11);
    // irregular flagstones: darker joints where the cell noise changes fast
    float cx = ValueNoise(x * 4.0f / w, y * 4.0f / h, 4, 99);
    float joint = std::fabs(std::fmod(cx * 6.0f, 1.0f) - 0.5f) < 0.06f ? 0.55f : 1.0f;
    return Scale(Mix({0.35f, 0.35f, 0.37f}, {0.72f, 0.70f, 0.66f}, n), joint);
}

Rgb Brick(int x, int y, int w, int h) {
    int rowH = h / 4, brickW = w / 4;
    int row = y / rowH;
    int xo = (x + (row % 2) * brickW / 2) % w;
    bool mortar = (y % rowH) < 2 || (xo % brickW) < 2;
    float n = Fractal(x, y, w, 8, 23);
    if (mortar) return Mix({0.55f, 0.53f, 0.48f}, {0.7f, 0.68f, 0.62f}, n);
    float tone = Hash(xo / brickW, row, 5) * 0.25f;
    return Mix({0.45f + tone, 0.16f, 0.10f}, {0.75f + tone * 0.5f, 0.35f, 0.22f}, n);
}

Rgb Grass(int x, int y, int w, int h) {
    float n = Fractal(x, y, w, 8, 37);
    float blade = Hash(x, y / 3, 41) > 0.8f ? 0.2f : 0.0f;
    return Mix({0.12f, 0.32f, 0.08f}, {0.45f, 0.72f, 0.20f}, n + blade);
}

Rgb Planks(int x, int y, int w, int h) {
    int plankH = h / 8;
    int plank = y / plankH;
    float grain = ValueNoise(x * 16.0f / w, (y % plankH) * 2.0f / plankH + plank * 3, 16, 51);
    float rings = 0.5f + 0.5f * std::sin(grain * 18.0f);
    Rgb c = Mix({0.40f, 0.24f, 0.11f}, {0.70f, 0.48f, 0.26f}, rings * 0.7f + Hash(plank, 0, 3) * 0.3f);
    if (y % plankH == 0) c = Scale(c, 0.45f);
    bool nail = (y % plankH == plankH / 2) && ((x + plank * 13) % (w / 2) == 6);
    return nail ? Rgb{0.2f, 0.2f, 0.22f} : c;
}

Rgb Metal(int x, int y, int w, int h) {
    float n = Fractal(x, y, w, 2, 61) * 0.3f + static_cast<float>(y) / h * 0.2f;
    Rgb c = Mix({0.45f, 0.48f, 0.52f}, {0.80f, 0.83f, 0.88f}, n + 0.35f);
    int cx = x % (w / 2), cy = y % (h / 2);
    if ((cx - 4) * (cx - 4) + (cy - 4) * (cy - 4) < 5) c = {0.25f, 0.26f, 0.3f};  // rivets
    if (x == 0 || y == 0) c = Scale(c, 1.2f);
    return c;
}

Rgb Water(int x, int y, int w, int h) {
    float n = Fractal(x, y, w, 4, 71);
    float ripple = 0.5f + 0.5f * std::sin((x + n * 60.0f) * 6.2831853f * 4 / w) *
                              std::cos((y + n * 40.0f) * 6.2831853f * 3 / h);
    return Mix({0.03f, 0.16f, 0.35f}, {0.25f, 0.55f, 0.80f}, n * 0.6f + ripple * 0.4f);
}

Rgb Tiles(int x, int y, int w, int h) {
    int t = w / 4;
    bool grout = (x % t) < 2 || (y % t) < 2;
    if (grout) return {0.3f, 0.28f, 0.25f};
    bool alt = ((x / t) + (y / t)) % 2;
    float n = Fractal(x, y, w, 8, 81) * 0.25f;
    return alt ? Mix({0.62f, 0.50f, 0.30f}, {0.8f, 0.7f, 0.5f}, n) : Mix({0.75f, 0.72f, 0.65f}, {0.9f, 0.9f, 0.85f}, n);
}

struct SampleTexture {
    const char* name;
    Painter paint;
    int depth;  // 4, 8 or 16 bits
    int w, h;   // pixels
    int vramX, vramY;  // image position, 16-bit units
    int clutX, clutY;  // look-up table position (4 and 8 bits)
};

// Sorts a colour by brightness so a look-up table built from a gradient matches it.
float Luma(Rgb c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Builds a palette of n colours from the image's own colours: the image is split into
// n brightness bands and each band's mean colour becomes an entry.
std::vector<Rgb> MakePalette(const std::vector<Rgb>& pixels, int n, std::vector<int>& index) {
    float lo = 1e9f, hi = -1e9f;
    for (const Rgb& c : pixels) {
        lo = std::fmin(lo, Luma(c));
        hi = std::fmax(hi, Luma(c));
    }
    std::vector<Rgb> sum(n, {0, 0, 0});
    std::vector<int> count(n, 0);
    index.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        float t = hi > lo ? (Luma(pixels[i]) - lo) / (hi - lo) : 0;
        int k = static_cast<int>(t * (n - 1) + 0.5f);
        index[i] = k;
        sum[k] = {sum[k].r + pixels[i].r, sum[k].g + pixels[i].g, sum[k].b + pixels[i].b};
        count[k]++;
    }
    std::vector<Rgb> palette(n);
    for (int k = 0; k < n; ++k)
        palette[k] = count[k] ? Scale(sum[k], 1.0f / count[k]) : Mix({0, 0, 0}, {1, 1, 1}, float(k) / n);
    return palette;
}

std::vector<uint8_t> MakeTim(const SampleTexture& t) {
    std::vector<Rgb> pixels(static_cast<size_t>(t.w) * t.h);
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) pixels[static_cast<size_t>(y) * t.w + x] = t.paint(x, y, t.w, t.h);

    ByteWriter out;
    out.U32(0x10);
    uint32_t mode = t.depth == 4 ? 0 : (t.depth == 8 ? 1 : 2);
    bool clut = t.depth != 16;
    out.U32(mode | (clut ? 8u : 0u));
    std::vector<int> index;
    if (clut) {
        int entries = t.depth == 4 ? 16 : 256;
        std::vector<Rgb> palette = MakePalette(pixels, entries, index);
        out.U32(12 + entries * 2);  // block length counts its own word and the rectangle
        out.I16(static_cast<int16_t>(t.clutX));
        out.I16(static_cast<int16_t>(t.clutY));
        out.I16(static_cast<int16_t>(entries));
        out.I16(1);
        for (const Rgb& c : palette) out.U16(ToPsx(c));
    }
    int unitsPerRow = t.depth == 4 ? t.w / 4 : (t.depth == 8 ? t.w / 2 : t.w);
    int bytesPerRow = unitsPerRow * 2;
    out.U32(static_cast<uint32_t>(12 + bytesPerRow * t.h));
    out.I16(static_cast<int16_t>(t.vramX));
    out.I16(static_cast<int16_t>(t.vramY));
    out.I16(static_cast<int16_t>(unitsPerRow));
    out.I16(static_cast<int16_t>(t.h));
    for (int y = 0; y < t.h; ++y) {
        for (int x = 0; x < t.w;) {
            size_t i = static_cast<size_t>(y) * t.w + x;
            if (t.depth == 4) {
                out.U8(static_cast<uint8_t>(index[i] | (index[i + 1] << 4)));  // left pixel in the low nibble
                x += 2;
            } else if (t.depth == 8) {
                out.U8(static_cast<uint8_t>(index[i]));
                x += 1;
            } else {
                out.U16(ToPsx(pixels[i]));
                x += 1;
            }
        }
    }
    return out.bytes;
}

// The sample set. Texture pages are 64 units wide; images stay inside x 640..1023 and
// look-up tables in the rows from 480 down, left of x 272.
const SampleTexture kSamples[] = {
    {"checker.tim", Checker, 16, 64, 64, 640, 0, 0, 0},
    {"stone.tim", Stone, 4, 64, 64, 704, 0, 0, 480},
    {"brick.tim", Brick, 8, 128, 64, 768, 0, 0, 481},
    {"grass.tim", Grass, 8, 64, 64, 832, 0, 0, 482},
    {"planks.tim", Planks, 4, 128, 128, 864, 0, 16, 480},
    {"metal.tim", Metal, 16, 32, 32, 896, 0, 0, 0},
    {"water.tim", Water, 8, 256, 256, 640, 256, 0, 483},
    {"tiles.tim", Tiles, 16, 128, 128, 768, 256, 0, 0},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_textures OUTDIR\n");
        return 2;
    }
    for (const SampleTexture& t : kSamples) {
        std::string path = std::string(argv[1]) + "/" + t.name;
        std::string error;
        if (!WriteFileAtomically(path, MakeTim(t), &error)) {
            std::fprintf(stderr, "make_sample_textures: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
