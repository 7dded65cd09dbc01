// vram_picture.h — the library as it lies in video memory: each texture's rectangles,
// the overlaps among them, and a picture of the whole 1024 x 512 units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "textures/vram.h"
#include "textures/vram_arrange.h"

// Two rectangles of the library that share units: images of two slots, an image and a
// colour table, or two colour tables with different colours (one table loaded twice is
// no overlap).
struct VramClash {
    int first, second; // slots; first < second, or equal for an image on its own table
    const char* what;  // "images", "image and colour table", "colour tables"
    VramRect area;     // the shared units
};

// Every clash among the library's slots (24-bit images included, as the file places
// them), the slots named in `moved` taken at their new places.
std::vector<VramClash> LibraryClashes(const std::vector<ArrangedTexture>& moved = {});

// The units both rectangles cover (empty when they do not overlap).
VramRect VramIntersection(const VramRect& a, const VramRect& b);

// What the picture shows besides the textures and colour tables.
struct VramPictureOptions {
    std::vector<VramRect> displayAreas; // hatched
    bool pageGrid = true;               // lines at every texture page's edge
    std::vector<int> outlined;          // slots framed in white (the textures the map uses)
    std::vector<ArrangedTexture> moved; // slots shown at these places instead of their own
};

constexpr uint32_t VRAM_PICTURE_CLASH = 0xFF2020FF; // RGBA of overlapping units

// The picture of video memory, one pixel a unit, rows packed, 4 bytes a pixel (red,
// green, blue, alpha): every library texture decoded through its colour table (a
// unit shows the average of its texels), the colour tables as their rows of colours,
// the display areas hatched, the clashes in red.
std::vector<uint8_t> VramPicture(const VramPictureOptions& options);
