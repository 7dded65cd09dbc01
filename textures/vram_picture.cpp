// vram_picture.cpp — the library's rectangles in video memory, their overlaps and the
// picture drawn from them.
#include "textures/vram_picture.h"

#include <algorithm>
#include <cstring>

#include "textures/texture_library.h"
#include "textures/tim_reader.h"

namespace {

// Every unit starts as BACKGROUND; HATCH marks only some units of a display area, so the textures
// drawn later cover both.
constexpr uint8_t BACKGROUND = 24; // grey of free units
constexpr uint8_t HATCH = 110;     // grey of a display area's hatching

// Writes one opaque RGBA pixel into a buffer of VRAM_WIDTH x VRAM_HEIGHT x 4 bytes. Points outside
// 1024 x 512 are dropped, so callers may pass rectangles that reach past the edge.
void Put(std::vector<uint8_t>& picture, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= VRAM_WIDTH || y >= VRAM_HEIGHT) return;
    uint8_t* p = &picture[(static_cast<size_t>(y) * VRAM_WIDTH + x) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
}

// Draws only the outline: the top and bottom rows, then the left and right columns. Corner pixels
// are written twice with the same grey.
void Frame(std::vector<uint8_t>& picture, const VramRect& r, uint8_t grey) {
    for (int x = r.x; x < r.x + r.w; x++)
        Put(picture, x, r.y, grey, grey, grey), Put(picture, x, r.y + r.h - 1, grey, grey, grey);
    for (int y = r.y; y < r.y + r.h; y++)
        Put(picture, r.x, y, grey, grey, grey), Put(picture, r.x + r.w - 1, y, grey, grey, grey);
}

// The slot's image and colour table rectangles, at its new places when it was moved.
void PlacesOf(int slot, const std::vector<ArrangedTexture>& moved, VramRect* image, VramRect* clut) {
    *image = SlotImageRect(Textures[slot]);
    *clut = SlotClutRect(Textures[slot]);
    // A slot missing from `moved` keeps the places read from its file. If a slot appears more than
    // once, its last entry wins.
    for (const ArrangedTexture& t : moved)
        if (t.slot == slot) *image = t.image, *clut = t.clut;
}

// One colour table loaded twice: the same place and the same colours.
bool SameTable(const TextureSlot& a, const TextureSlot& b, const VramRect& ra, const VramRect& rb) {
    // Only the colours both depths read are compared. When either slot has no table (16-bit), zero
    // bytes are compared, so equal rectangles alone decide.
    const int entries =
        std::min(ClutEntries(DepthOfFlags(a.TimFlags)), ClutEntries(DepthOfFlags(b.TimFlags)));
    return ra.x == rb.x && ra.y == rb.y && ra.w == rb.w && ra.h == rb.h &&
           std::memcmp(a.Clut, b.Clut, sizeof(uint16_t) * entries) == 0;
}

} // namespace

// Example: a = {0,0,10,10} and b = {5,8,10,10} give x0 5, y0 8, x1 10, y1 10, which is {5,8,5,2}.
VramRect VramIntersection(const VramRect& a, const VramRect& b) {
    if (!VramOverlap(a, b)) return {0, 0, 0, 0};
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Each pair of slots is tested once (j > i) in four pairings, plus each slot's image against its
// own table. One pair can therefore give up to four clashes.
std::vector<VramClash> LibraryClashes(const std::vector<ArrangedTexture>& moved) {
    std::vector<VramClash> clashes;
    const int n = std::min(TextureCount, MAX_TEXTURES);
    std::vector<VramRect> images(static_cast<size_t>(n)), cluts(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        PlacesOf(i, moved, &images[i], &cluts[i]);
    for (int i = 0; i < n; i++) {
        const VramRect imageI = images[i], clutI = cluts[i];
        if (VramOverlap(imageI, clutI))
            clashes.push_back({i, i, "image and colour table", VramIntersection(imageI, clutI)});
        for (int j = i + 1; j < n; j++) {
            const VramRect imageJ = images[j], clutJ = cluts[j];
            if (VramOverlap(imageI, imageJ))
                clashes.push_back({i, j, "images", VramIntersection(imageI, imageJ)});
            if (VramOverlap(imageI, clutJ))
                clashes.push_back({i, j, "image and colour table", VramIntersection(imageI, clutJ)});
            if (VramOverlap(clutI, imageJ))
                clashes.push_back({i, j, "image and colour table", VramIntersection(clutI, imageJ)});
            // Two tables sharing units are no clash when they are one table loaded twice, as
            // Arrange groups them.
            if (VramOverlap(clutI, clutJ) && !SameTable(Textures[i], Textures[j], clutI, clutJ))
                clashes.push_back({i, j, "colour tables", VramIntersection(clutI, clutJ)});
        }
    }
    return clashes;
}

// Layers are drawn in order, each overwriting the last: background, hatching, grid, textures,
// tables, clashes, frames. This keeps clashes visible over textures and frames on top.
std::vector<uint8_t> VramPicture(const VramPictureOptions& options) {
    std::vector<uint8_t> picture(static_cast<size_t>(VRAM_WIDTH) * VRAM_HEIGHT * 4);
    for (size_t i = 0; i < picture.size(); i += 4)
        picture[i] = picture[i + 1] = picture[i + 2] = BACKGROUND, picture[i + 3] = 255;
    for (const VramRect& area : options.displayAreas)
        for (int y = area.y; y < area.y + area.h; y++)
            for (int x = area.x; x < area.x + area.w; x++)
                if ((x + y) % 8 == 0) Put(picture, x, y, HATCH, HATCH, HATCH);
    if (options.pageGrid) {
        // Vertical lines fall at each page base (0, 64 ... 960); the single horizontal line is row
        // 256.
        for (int x = 0; x < VRAM_WIDTH; x += TEXTURE_PAGE_STEP)
            for (int y = 0; y < VRAM_HEIGHT; y++)
                Put(picture, x, y, 60, 60, 90);
        for (int x = 0; x < VRAM_WIDTH; x++)
            Put(picture, x, TEXTURE_PAGE_ROWS, 60, 60, 90);
    }
    const int n = std::min(TextureCount, MAX_TEXTURES);
    for (int i = 0; i < n; i++) {
        const TextureSlot& s = Textures[i];
        const TexelDepth depth = DepthOfFlags(s.TimFlags);
        VramRect image, clut;
        PlacesOf(i, options.moved, &image, &clut);
        // Unit u of row y covers texels u*perUnit to u*perUnit + perUnit - 1 of the
        // 3-byte-per-texel bitmap. In 4-bit, unit 3 averages texels 12 to 15.
        const int perUnit = TexelsPerUnit(depth);
        for (int y = 0; y < image.h; y++)
            for (int u = 0; u < image.w; u++) {
                int sum[3] = {0, 0, 0};
                // For 24-bit, the sum stays zero and perUnit is 1, so its units are drawn black.
                if (depth != TIM_MODE_24BIT)
                    for (int k = 0; k < perUnit; k++) {
                        const uint8_t* texel =
                            &s.bitmap[(static_cast<size_t>(y) * s.p.w + u * perUnit + k) * 3];
                        for (int c = 0; c < 3; c++)
                            sum[c] += texel[c];
                    }
                Put(picture, image.x + u, image.y + y, static_cast<uint8_t>(sum[0] / perUnit),
                    static_cast<uint8_t>(sum[1] / perUnit), static_cast<uint8_t>(sum[2] / perUnit));
            }
        // Bounded by both the table's width and its depth's entry count, so a table with 0 entries
        // draws nothing.
        for (int e = 0; e < clut.w && e < ClutEntries(depth); e++) {
            uint8_t rgb[3];
            PsxColourToRgb(s.Clut[e], rgb);
            Put(picture, clut.x + e, clut.y, rgb[0], rgb[1], rgb[2]);
        }
    }
    // The clash colour is unpacked from the RGBA constant, with red in the top byte.
    for (const VramClash& clash : LibraryClashes(options.moved))
        for (int y = clash.area.y; y < clash.area.y + clash.area.h; y++)
            for (int x = clash.area.x; x < clash.area.x + clash.area.w; x++)
                Put(picture, x, y, VRAM_PICTURE_CLASH >> 24, (VRAM_PICTURE_CLASH >> 16) & 0xFF,
                    (VRAM_PICTURE_CLASH >> 8) & 0xFF);
    // Slots outside the library are skipped; only the image is framed, not its colour table.
    for (int slot : options.outlined) {
        if (slot < 0 || slot >= n) continue;
        VramRect image, clut;
        PlacesOf(slot, options.moved, &image, &clut);
        Frame(picture, image, 255);
    }
    return picture;
}
