// export_indexes.cpp — the export's vertex, floor-box and visible-set indexes.
#include "export/export_indexes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/key_index.h"
#include "export/pvs.h"

namespace {

bool active = false;
KeyIndex vertexIndex;

// Floor boxes by cells of 1024 units; a box covering more cells than BIG_BOX_CELLS goes
// to a list every probe looks at.
constexpr int CELL_SHIFT = 10;
constexpr int BIG_BOX_CELLS = 64;
KeyIndex boxCells;
std::vector<int32_t> bigBoxes;

// First corners by cells of 2048 units. Each cell lists its polygons ascending, with
// the ground position of their first corner.
constexpr int PVS_SHIFT = 11;
constexpr int PVS_SIDE = 65536 >> PVS_SHIFT;
struct CornerItem {
    int32_t number; // floor or wall index
    int16_t x, z;   // its first corner
};
struct CornerGrid {
    std::vector<int32_t> cellStart; // PVS_SIDE x PVS_SIDE cells, then the end
    std::vector<CornerItem> items;
};
CornerGrid floorCorners;
CornerGrid wallCorners;
// One flag per polygon of a grid, set for those in range of the probe, and the
// numbers of the set flags in ascending order.
std::vector<uint8_t> inRange;
std::vector<int32_t> candidates;

// How far along z the range circle reaches at each whole x distance from its centre:
// a point (dx, dz) is in range only when |dz| < ReachAlongZ()[|dx|].
const std::vector<int>& ReachAlongZ() {
    static const std::vector<int> reach = [] {
        const int64_t rangeSquared = static_cast<int64_t>(PVS_RANGE * PVS_RANGE);
        std::vector<int> r;
        for (int64_t dx = 0; dx * dx < rangeSquared; dx++)
            r.push_back(static_cast<int>(std::sqrt(static_cast<double>(rangeSquared - dx * dx))) + 1);
        return r;
    }();
    return reach;
}

int PvsCell(int x) {
    return (x + 32768) >> PVS_SHIFT;
}

uint64_t CellKey(int cx, int cz) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cz);
}

// Files `count` polygons whose first corners corner(i) gives into the grid.
template <class Corner> void BuildCornerGrid(CornerGrid& grid, int count, Corner corner) {
    constexpr int CELLS = PVS_SIDE * PVS_SIDE;
    grid.cellStart.assign(CELLS + 1, 0);
    grid.items.resize(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; i++) {
        const MapVertex& v = corner(i);
        grid.cellStart[PvsCell(v.x) * PVS_SIDE + PvsCell(v.z) + 1] += 1;
    }
    for (int c = 0; c < CELLS; c++)
        grid.cellStart[c + 1] += grid.cellStart[c];
    for (int i = 0; i < count; i++) {
        const MapVertex& v = corner(i);
        int32_t& next = grid.cellStart[PvsCell(v.x) * PVS_SIDE + PvsCell(v.z)];
        grid.items[next++] = {i, v.x, v.z};
    }
    for (int c = CELLS; c > 0; c--)
        grid.cellStart[c] = grid.cellStart[c - 1];
    grid.cellStart[0] = 0;
}

// Calls visit(item) for every polygon of the grid filed in a cell the range circle
// around a meets: a superset of those within PVS_RANGE, each once.
template <class Visit> void VisitCellsInReach(const CornerGrid& grid, const MapVertex& a, Visit visit) {
    const std::vector<int>& reachAlongZ = ReachAlongZ();
    const int reachedColumns = static_cast<int>(reachAlongZ.size());
    const int range = static_cast<int>(PVS_RANGE) + 1;
    const int cx1 = PvsCell(std::min(a.x + range, 32767));
    for (int cx = PvsCell(std::max(a.x - range, -32768)); cx <= cx1; cx++) {
        // The ground distance from a to the column, and how far along z the circle
        // reaches at that distance.
        const int columnLow = (cx << PVS_SHIFT) - 32768, columnHigh = columnLow + (1 << PVS_SHIFT) - 1;
        const int dx = a.x < columnLow ? columnLow - a.x : (a.x > columnHigh ? a.x - columnHigh : 0);
        if (dx >= reachedColumns) continue;
        const int reach = reachAlongZ[dx];
        const int cz0 = PvsCell(std::max(a.z - reach, -32768)), cz1 = PvsCell(std::min(a.z + reach, 32767));
        const int32_t end = grid.cellStart[cx * PVS_SIDE + cz1 + 1];
        for (int32_t k = grid.cellStart[cx * PVS_SIDE + cz0]; k < end; k++)
            visit(grid.items[k]);
    }
}

// The polygons of the grid whose first corner lies within PVS_RANGE of a, ascending,
// into candidates[0 .. count - 1]; returns count. Each polygon looked at stores its
// flag, so the test needs no branch, and reading the flags gives the polygons in table
// order.
int GatherNear(const CornerGrid& grid, const MapVertex& a) {
    const int polygons = static_cast<int>(grid.items.size());
    inRange.resize(static_cast<size_t>(polygons), 0); // all clear between probes
    candidates.resize(static_cast<size_t>(polygons));
    uint8_t* flags = inRange.data();
    int lowest = polygons, highest = -1; // the numbers found in range lie between these
    VisitCellsInReach(grid, a, [&](const CornerItem& item) {
        const bool in = PvsInRange(a.x, a.z, item.x, item.z);
        flags[item.number] = in;
        lowest = std::min(lowest, in ? item.number : polygons);
        highest = std::max(highest, in ? item.number : -1);
    });
    int count = 0;
    for (int n = lowest; n <= highest; n++) {
        candidates[count] = n;
        count += flags[n];
        flags[n] = 0;
    }
    return count;
}

// How many polygons of the grid have their first corner within PVS_RANGE of a.
int CountNear(const CornerGrid& grid, const MapVertex& a) {
    int count = 0;
    VisitCellsInReach(grid, a, [&](const CornerItem& item) { count += PvsInRange(a.x, a.z, item.x, item.z); });
    return count;
}

bool Contains(const PsxPolygon& r, int px, int pz) {
    return r.minX < px && px < r.maxX && r.minZ < pz && pz < r.maxZ;
}

}  // namespace

ExportIndexScope::ExportIndexScope(bool indexed) {
    active = indexed;
    if (!indexed) return;
    vertexIndex.Reset(PSX_MAX_VERTICES);
    BuildPvsCornerIndex();
}

ExportIndexScope::~ExportIndexScope() { active = false; }

bool ExportIndexesActive() { return active; }

int FindPsxVertexIndexed(const MapVertex& vertex) {
    const int32_t e = vertexIndex.First(SpaceKey(vertex.x, vertex.y, vertex.z));
    return e == -1 ? -1 : vertexIndex.Value(e);
}

void FilePsxVertex(int index, const MapVertex& v) {
    vertexIndex.Add(SpaceKey(v.x, v.y, v.z), index);
}

void BuildFloorRecordIndex(const PsxPolygon* records, int count) {
    boxCells.Reset(count * 4);
    bigBoxes.clear();
    for (int i = 0; i < count; i++) {
        const PsxPolygon& r = records[i];
        const int x0 = r.minX >> CELL_SHIFT, x1 = r.maxX >> CELL_SHIFT;
        const int z0 = r.minZ >> CELL_SHIFT, z1 = r.maxZ >> CELL_SHIFT;
        if (x1 < x0 || z1 < z0) continue;  // an empty box contains nothing
        if ((x1 - x0 + 1) * (z1 - z0 + 1) > BIG_BOX_CELLS) {
            bigBoxes.push_back(i);
            continue;
        }
        for (int cx = x0; cx <= x1; cx++)
            for (int cz = z0; cz <= z1; cz++) boxCells.Add(CellKey(cx, cz), i);
    }
}

uint16_t FindFloorRecordContainingIndexed(const PsxPolygon* records, int count, int px, int pz) {
    int best = count;
    for (int32_t e = boxCells.First(CellKey(px >> CELL_SHIFT, pz >> CELL_SHIFT)); e != -1; e = boxCells.Next(e)) {
        const int i = boxCells.Value(e);
        if (Contains(records[i], px, pz)) {
            best = i;
            break;
        }
    }
    for (int32_t i : bigBoxes) {
        if (i >= best) break;
        if (Contains(records[i], px, pz)) best = i;
    }
    return best < count ? static_cast<uint16_t>(best) : PSX_NO_LINK;
}

void BuildPvsCornerIndex() {
    BuildCornerGrid(floorCorners, doc.numFloors,
                    [](int f) -> const MapVertex& { return doc.vertices[doc.floors[f].vertexIndex[0]]; });
    const MapPolygon* walls = ActiveWalls();
    const SideVertex* side = ActiveSideVertices();
    BuildCornerGrid(wallCorners, doc.numWalls,
                    [&](int w) -> const MapVertex& { return side[walls[w].vertexIndex[0]]; });
}

int PvsCountSetIndexed(const MapVertex& a) {
    return CountNear(floorCorners, a) + CountNear(wallCorners, a);
}

int PvsGatherSetIndexed(const MapVertex& a, uint16_t* out, int capacity) {
    int n = 0;
    const int floors = GatherNear(floorCorners, a);
    for (int k = 0; k < floors; k++, n++)
        if (n < capacity) out[n] = static_cast<uint16_t>(candidates[k]);
    const int walls = GatherNear(wallCorners, a);
    for (int k = 0; k < walls; k++, n++)
        if (n < capacity) out[n] = static_cast<uint16_t>(doc.numFloors + candidates[k]);
    return n;
}
