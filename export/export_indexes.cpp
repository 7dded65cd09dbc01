// export_indexes.cpp — the export's vertex, floor-box and visible-set indexes.
#include "export/export_indexes.h"

#include <algorithm>
#include <vector>

#include "document/key_index.h"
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

// First corners by cells of 4096 units, larger than the visible range, so a probe looks
// at the 3 x 3 cells around it at most.
constexpr int PVS_SHIFT = 12;
KeyIndex floorCorners;
KeyIndex wallCorners;
std::vector<int32_t> candidates;

uint64_t CellKey(int cx, int cz) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cz);
}

void BuildPvsIndex() {
    floorCorners.Reset(doc.numFloors);
    for (int f = 0; f < doc.numFloors; f++) {
        const MapVertex& v = doc.vertices[doc.floors[f].vertexIndex[0]];
        floorCorners.Add(CellKey(v.x >> PVS_SHIFT, v.z >> PVS_SHIFT), f);
    }
    const MapPolygon* walls = ActiveWalls();
    const SideVertex* side = ActiveSideVertices();
    wallCorners.Reset(doc.numWalls);
    for (int w = 0; w < doc.numWalls; w++) {
        const MapVertex& v = side[walls[w].vertexIndex[0]];
        wallCorners.Add(CellKey(v.x >> PVS_SHIFT, v.z >> PVS_SHIFT), w);
    }
}

// Numbers of the polygons filed in the cells within PVS_RANGE of a, ascending.
void Candidates(const KeyIndex& index, const MapVertex& a) {
    candidates.clear();
    const int range = static_cast<int>(PVS_RANGE) + 1;
    for (int cx = (a.x - range) >> PVS_SHIFT; cx <= (a.x + range) >> PVS_SHIFT; cx++)
        for (int cz = (a.z - range) >> PVS_SHIFT; cz <= (a.z + range) >> PVS_SHIFT; cz++)
            for (int32_t e = index.First(CellKey(cx, cz)); e != -1; e = index.Next(e))
                candidates.push_back(index.Value(e));
    std::sort(candidates.begin(), candidates.end());
}

bool Contains(const PsxPolygon& r, int px, int pz) {
    return r.minX < px && px < r.maxX && r.minZ < pz && pz < r.maxZ;
}

}  // namespace

ExportIndexScope::ExportIndexScope(bool indexed) {
    active = indexed;
    if (!indexed) return;
    vertexIndex.Reset(PSX_MAX_VERTICES);
    BuildPvsIndex();
}

ExportIndexScope::~ExportIndexScope() { active = false; }

bool ExportIndexesActive() { return active; }

int FindPsxVertexIndexed(const MapVertex& vertex) {
    const int32_t e = vertexIndex.First(SpaceKey(vertex.x, vertex.y, vertex.z));
    return e == -1 ? -1 : vertexIndex.Value(e);
}

void FilePsxVertex(int index) {
    const MapVertex& v = PsxVertices[index];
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

int PvsGatherSetIndexed(const MapVertex& a, uint16_t* out, int capacity) {
    int n = 0;
    Candidates(floorCorners, a);
    for (int32_t f : candidates) {
        if (PvsDistance(a, doc.vertices[doc.floors[f].vertexIndex[0]]) < PVS_RANGE) {
            if (n < capacity) out[n] = static_cast<uint16_t>(f);
            n++;
        }
    }
    Candidates(wallCorners, a);
    const MapPolygon* walls = ActiveWalls();
    const SideVertex* side = ActiveSideVertices();
    for (int32_t w : candidates) {
        if (PvsDistance(a, side[walls[w].vertexIndex[0]]) < PVS_RANGE) {
            if (n < capacity) out[n] = static_cast<uint16_t>(doc.numFloors + w);
            n++;
        }
    }
    return n;
}
