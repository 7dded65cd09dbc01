// sight_levels.h — indoor levels for the visible sets in sight: a building of halls with
// doorways filling the floor table, and mazes, every polygon textured.
#pragma once

// 40 x 50 tiles (2000 floors): halls of 9 x 9 tiles behind walls one tile thick and 256
// high, a doorway in the middle of each wall between two halls.
void BuildHallsLevel();

// A maze of side x side tiles (side odd) carved from a seeded generator: corridors one
// tile wide between wall blocks 256 or 384 high (`mixedHeights`) or all 256 high.
void BuildMazeLevel(int side, unsigned seed = 1, bool mixedHeights = true);
