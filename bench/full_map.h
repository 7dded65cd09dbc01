// full_map.h — the deterministic map the benchmarks run on: floors, walls and lights
// close to the editor's capacities, every polygon textured.
#pragma once

#include "document/map_document.h"

// Islands of 4 x 4 tiles laid on an 11 x 11 grid, 5900 units apart so that every
// potentially visible set stays within its island and the whole map exports.
constexpr int FULL_MAP_ISLANDS = 121;

// Builds the map of `islands` islands (the first ones in row order) into `doc`:
// terraced tiles with steps of 128 and 256 and sloped tiles, their walls, 16 lights
// and 8 marker entities, 4 textures in the library and every polygon textured.
void BuildFullMap(int islands = FULL_MAP_ISLANDS);

// A copy of the whole document to start each measured run from.
void SaveDocument(MapDocument& copy);
void RestoreDocument(const MapDocument& copy);

// The full map, built once on first use and kept as a copy to restore from.
const MapDocument& BuiltFullMap();
