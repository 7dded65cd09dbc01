// light_grid.h — vertices filed by ground cell, so that a light visits only the
// vertices that may lie within its reach, and the plain lighting kept as the reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/map_document.h"

// Cells of 2048 x 2048 ground units over the whole 16-bit coordinate range.
constexpr int LIGHT_GRID_SHIFT = 11;
constexpr int LIGHT_GRID_SIDE = 65536 >> LIGHT_GRID_SHIFT; // cells along x and along z

// Vertex indices by cell: those of cell c are items[cellStart[c]] to
// items[cellStart[c + 1] - 1], ascending.
struct LightGrid {
    std::vector<int32_t> cellStart;
    std::vector<int32_t> items;
};

// The cell column (or row) holding world coordinate x.
inline int LightGridCell(int x) {
    return (x + 32768) >> LIGHT_GRID_SHIFT;
}

// Files vertices[0 .. count - 1] by the cell of their (x, z).
void BuildLightGrid(LightGrid& grid, const MapVertex* vertices, int count);

// Calls visit(index) for every filed vertex whose cell meets the ground box from
// (x0, z0) to (x1, z1), bounds included and within -32768 .. 32767. Visits a superset of
// the vertices inside the box.
template <class Visit>
void VisitLightGrid(const LightGrid& grid, int x0, int z0, int x1, int z1, Visit visit) {
    const int cx1 = LightGridCell(x1), cz0 = LightGridCell(z0), cz1 = LightGridCell(z1);
    for (int cx = LightGridCell(x0); cx <= cx1; ++cx) {
        const int32_t begin = grid.cellStart[cx * LIGHT_GRID_SIDE + cz0];
        const int32_t end = grid.cellStart[cx * LIGHT_GRID_SIDE + cz1 + 1];
        for (int32_t k = begin; k < end; ++k)
            visit(grid.items[k]);
    }
}
