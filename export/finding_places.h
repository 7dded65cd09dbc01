// finding_places.h — where a level check finding lies, as the designer sees it: a tile
// by its grid cell and world position, a wall by its floor edge and the side it faces,
// an entity by its name and position.
#pragma once

#include <string>
#include <vector>

// "tile (12, -3) at x 7200 z -1800": the grid cell of the floor's smallest ground corner
// (cells of 600 units) and that corner. "floor 7" for a floor without corners or
// outside the table.
std::string TilePlaceText(int floor);

// "wall (x 600 z 0 to x 600 z 600, +x side)": the floor edge the wall stands on (the end
// with the smaller ground key first) and the ground direction its face turns to. "wall
// 7" for a wall that does not stand on one edge or lies outside the active bank.
std::string WallPlaceText(int wall);

// "tile (1, 0) at x 600 z 0", "tiles (1, 0) at x 600 z 0, (2, 0) at x 1200 z 0 and 3
// more"; the same for walls; both lists joined by "; ". At most `listed` of each.
std::string PolygonPlacesText(const std::vector<int>& floors, const std::vector<int>& walls, int listed);

// `word` and the entity's name in quotes ("Light \"lamp\""), or `word` and its number
// ("Entity 4") when its name is empty.
std::string EntityPlaceName(int entity, const char* word);

// A ground point of the finding's first tile, wall or entity, for ordering findings by
// place: false when it concerns none of them.
struct FindingPoint {
    double x, z;
};
bool FindingGroundPoint(const std::vector<int>& floors, const std::vector<int>& walls,
                        const std::vector<int>& entities, FindingPoint* point);
