// walls_on_edge.h — a new wall that lies nowhere exactly where a previous wall lay takes
// after the previous wall on the same floor edge, facing the same way, whose height band
// overlaps its own the most: its texture, colour and uv, laid so that the texture stays
// where it was on the wall.
#pragma once

#include <cstdint>

#include "document/map_document.h"

// Where a wall stands: the two ends of the floor edge under it (the end with the smaller
// ground key first), the side of the edge it faces and the heights it spans.
struct WallPlace {
    int16_t x0, z0, x1, z1;
    int side;        // 1 or -1 by the turn of its corners about the edge, 0 for a wall without area
    int top, bottom; // the smallest and the largest y of its corners
};

// The place of a wall whose corners stand on exactly two ground points; false for any
// other wall (and for corner indices outside the side-vertex table). A wall of fewer
// than three corners has no area.
bool PlaceOfWall(const MapPolygon& wall, const SideVertex* side, WallPlace* place);

// How far the height bands of two walls overlap: negative for the gap between bands that
// do not meet.
int BandOverlap(const WallPlace& a, const WallPlace& b);

// Gives `wall` (corners in `side`, standing at `place`) the texture state, texture and
// colour of `old` (corners in `oldSide`, at `oldPlace` on the same edge), and texture
// coordinates that keep old's texture where it was: a wall of the same shape and height
// as old, only moved up or down, keeps old's uv corner for corner; any other wall shows
// the part of old's texture at its own heights (its u by the end of the edge, its v by
// its height within old's band; heights beyond old's band take the texture at old's
// nearest top or bottom).
void TakeTextureAlongEdge(MapPolygon& wall, const SideVertex* side, const WallPlace& place,
                          const MapPolygon& old, const SideVertex* oldSide, const WallPlace& oldPlace);

// After a regeneration: every current wall w with unmatched[w] set takes after the best
// previous wall on its edge (TakeTextureAlongEdge). The candidates are the previous
// walls on the same edge facing the same way (a wall without area takes walls facing
// either way). Candidates that are the new wall moved straight up or down come before
// the others. Of those that come first: when any meets the new wall's band (bands that
// only touch overlap by 0), the ones overlapping it the most, else all of them; of
// these, the first holding the new wall's place in its stack (counted from the top,
// among the walls on the same edge facing the same way), else the first in table order
// of those overlapping the most (or nearest). A wall with no candidate stays as it was
// made. The plain version scans the tables; both give the same walls.
void InheritAlongEdges(const uint8_t* unmatched);
void InheritAlongEdgesLiteral(const uint8_t* unmatched);
