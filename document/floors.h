// floors.h — adding floor tiles and finding the floor polygon on a cell.
#pragma once

#include <cstdint>

#include "document/map_document.h"

// Adds the 600 x 600 floor quad with corner `origin` (smallest x and z) at height
// origin.y, or flattens and resets the existing tile on the same four (x, z) corners.
// A full vertex or floor table warns; a new tile is then refused and nothing is
// written (an existing tile is still reset), as is a tile whose far corners would not
// fit in 16 bits. Returns the polygon index, or -1 when refused.
int AddFloorTile(MapVertex origin);

// Adds a tile at the editing height on every cell of the normalised rectangle r, x
// outer and z inner, skipping cells whose tile would not fit in 16-bit coordinates.
// Stops at the first tile a full table refuses (it has already warned). The walls
// are not generated again.
void AddTilesInRect(const GridRect& r);

// Index of the first floor polygon whose corners cover the (x, z) of every given
// point; heights are not compared. -1 if none.
int32_t FindFloorAt(const MapVertex* points, int n);

// The ground extent (x and z) of a polygon's corners; x1 < x0 when it has no corner
// that names a vertex.
struct GroundBox {
    int x0, z0, x1, z1;
};
GroundBox FloorGroundBox(const MapPolygon& floor);
