// texture_coords.h — turning and mirroring the texture coordinates of the selected
// polygons.
#pragma once

#include "document/map_document.h"

// The three texture orientation commands.
enum TextureOrientation {
    TEXTURE_ROTATE,  // a quarter turn
    TEXTURE_FLIP_V,  // mirror u (left and right swap)
    TEXTURE_FLIP_H,  // mirror v (top and bottom swap)
};

// Changes one polygon's uv. wallTriangle: corners 0-2 whose (u, v) is exactly a corner
// of the unit square take the mirrored or turned corner, any other pair stays; otherwise
// the four uv pairs are permuted.
void OrientPolygonTexture(MapPolygon& polygon, TextureOrientation how, bool wallTriangle);

// Applies the command to every polygon in the selection, in order (floor entries in
// doc.floors, wall entries in the active bank), whatever their texture state. Entries
// that name no polygon are skipped. Nothing is regenerated.
void OrientSelectedTextures(TextureOrientation how);
