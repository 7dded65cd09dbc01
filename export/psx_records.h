// psx_records.h — the PlayStation map's polygon record and the limits of its tables,
// shared by the export and the indexes it builds.
#pragma once

#include <cstdint>

constexpr int PSX_MAX_VERTICES = 8000; // capacity of the exported vertex table
constexpr int PSX_POLYGON_SIZE = 60;   // bytes of one polygon record in the file
constexpr uint16_t PSX_NO_LINK = 0xFFFF;

// Neighbour link slots of a floor record.
enum PsxLink { LINK_PLUS_X = 0, LINK_MINUS_X = 1, LINK_PLUS_Z = 2, LINK_MINUS_Z = 3 };

// One exported polygon, in the field order of its 60-byte file image.
struct PsxPolygon {
    int16_t maxX, minX, maxZ, minZ; // floor bounding box (0 for walls)
    uint16_t link[4];               // floor neighbour links by PsxLink (0 for walls)
    uint16_t corners[4];            // exported vertex indices; the fourth is 0 for a triangle
    uint16_t flags;
    uint16_t pvsEntry;          // the floor's set entry (0 for walls)
    uint16_t uv[4][2];          // texel u, v per record corner
    int16_t textureX, textureY; // image position in video memory
    int16_t clutX, clutY;       // colour look-up table position in video memory
};
