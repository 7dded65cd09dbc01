// light_grid.cpp — filing vertices by ground cell for the lighting.
#include "document/light_grid.h"

#include <cstddef>

void BuildLightGrid(LightGrid& grid, const MapVertex* vertices, int count) {
    constexpr int CELLS = LIGHT_GRID_SIDE * LIGHT_GRID_SIDE;
    static std::vector<int32_t> cellOf;
    cellOf.resize(static_cast<size_t>(count));
    grid.cellStart.assign(CELLS + 1, 0);
    grid.items.resize(static_cast<size_t>(count));
    // Count per cell (each count one place on), turn the counts into starts, then place
    // the indices in order, which moves each start on to the next cell's.
    for (int j = 0; j < count; ++j) {
        cellOf[j] = LightGridCell(vertices[j].x) * LIGHT_GRID_SIDE + LightGridCell(vertices[j].z);
        grid.cellStart[cellOf[j] + 1] += 1;
    }
    for (int c = 0; c < CELLS; ++c)
        grid.cellStart[c + 1] += grid.cellStart[c];
    for (int j = 0; j < count; ++j)
        grid.items[grid.cellStart[cellOf[j]]++] = j;
    for (int c = CELLS; c > 0; --c)
        grid.cellStart[c] = grid.cellStart[c - 1];
    grid.cellStart[0] = 0;
}
