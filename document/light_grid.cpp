// light_grid.cpp — filing vertices by ground cell for the lighting.
#include "document/light_grid.h"

#include <cstddef>

void BuildLightGrid(LightGrid& grid, const MapVertex* vertices, int count) {
    constexpr int CELLS = LIGHT_GRID_SIDE * LIGHT_GRID_SIDE;
    grid.cellStart.assign(CELLS + 1, 0);
    grid.items.resize(static_cast<size_t>(count));
    // Count per cell, turn the counts into starts, then place the indices in order.
    for (int j = 0; j < count; ++j)
        grid.cellStart[LightGridCell(vertices[j].x) * LIGHT_GRID_SIDE + LightGridCell(vertices[j].z) + 1] +=
            1;
    for (int c = 0; c < CELLS; ++c)
        grid.cellStart[c + 1] += grid.cellStart[c];
    for (int j = 0; j < count; ++j) {
        int32_t& next =
            grid.cellStart[LightGridCell(vertices[j].x) * LIGHT_GRID_SIDE + LightGridCell(vertices[j].z)];
        grid.items[next++] = j;
    }
    // Placing moved each start to the next cell's start: shift them back.
    for (int c = CELLS; c > 0; --c)
        grid.cellStart[c] = grid.cellStart[c - 1];
    grid.cellStart[0] = 0;
}
