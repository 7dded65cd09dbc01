// exported_texels.h — the polygons of an exported PlayStation map read back with their
// corners' positions and texels, and the shared edges whose two sides disagree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// One corner of an exported record: its position and texel.
struct ExportedCorner {
    int x, y, z;
    int u, v;
};
// A record's corners in record order.
using ExportedPolygon = std::vector<ExportedCorner>;

// The polygons of an exported map file (an empty list when the file is cut short).
std::vector<ExportedPolygon> ReadExportedPolygons(const std::vector<uint8_t>& bytes);

// The least and greatest u (or, with v, the v) texel of an exported polygon.
std::pair<int, int> TexelRange(const ExportedPolygon& p, bool v);

// A corner of polygon p at the position of c, or nullptr.
const ExportedCorner* CornerAt(const ExportedPolygon& p, const ExportedCorner& c);

// Counts the shared edges between the records from `first` on (those `only` names, when
// given) whose ends are not given equal texels by both sides; `onlyUpright` looks only
// at edges standing upright (the seams between neighbouring walls of a run). *shared is
// how many shared edges were seen.
int UnequalSharedEdges(const std::vector<ExportedPolygon>& polygons, size_t first, bool onlyUpright,
                       int* shared, const std::vector<bool>& only = {});
