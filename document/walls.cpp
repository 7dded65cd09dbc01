// walls.cpp — wall generation from tile corner heights.
//
// Walls hang from the higher of two neighbouring floor polygons down to the lower one,
// in quads exactly WALL_SLICE high, plus triangles along sloped edges. Each generation
// is written into the other wall bank so that the previous walls can hand their
// texture, uv and colour to new walls at exactly the same corners; a new wall with no
// such predecessor takes after the previous wall on its floor edge (walls_on_edge.h).
#include "document/walls.h"

#include <cstdio>

#include "base/host.h"
#include "document/edge_index.h"
#include "document/light_grid.h"
#include "document/lighting.h"
#include "document/texture_names.h"
#include "document/walls_on_edge.h"

namespace {

// The indexes of the running regeneration; nullptr outside one (and in the plain-scan
// reference run), when the searches scan the tables.
const KeyIndex* neighbourIndex = nullptr;
const KeyIndex* previousWallIndex = nullptr;

// Per wall of the running generation: 1 when it found no previous wall at its corners.
uint8_t unmatchedWalls[MAX_WALLS];

// Set when a wall of the running generation found its bank full.
bool wallBankOverflowed = false;

// While walls are only counted (CountWallsNeeded): the count, and nothing is written.
WallDemand* countedWalls = nullptr;

// v with its height replaced by h (stored as int16, as the wall corner is).
SideVertex At(const MapVertex& v, int h) {
    SideVertex r = v;
    r.y = static_cast<int16_t>(h);
    return r;
}

// Sets the defaults every new wall gets and counts it in.
void FinishNewWall(MapPolygon& wall, int n) {
    wall.vertexCount = n;
    wall.textureState = TEXTURE_STATE_UNTEXTURED;
    // Not those of the wall the bank's slot held before: the same bytes whatever came
    // before.
    wall.reserved1 = 0;
    wall.TexId = NewPolygonTexId();
    wall.reserved2 = 0;
    wall.keptName = 0;
    wall.colour[0] = RandomColourComponent();
    wall.colour[1] = RandomColourComponent();
    wall.colour[2] = RandomColourComponent();
    wall.uv[0] = {0.0, 0.0};
    wall.uv[1] = {1.0, 0.0};
    if (n == 4) {
        wall.uv[2] = {1.0, 1.0};
        wall.uv[3] = {0.0, 1.0};
    } else {
        wall.uv[2] = {0.0, 1.0};
    }
    doc.numWalls += 1;
    doc.numSideVertices += n;
    doc.edgeFlagsDirty = 1;
}

// Appends a wall with n corners; false when the active bank has no room for it.
bool AddWall(const SideVertex* corners, int n) {
    if (doc.numWalls < 0 || doc.numWalls >= MAX_WALLS || doc.numSideVertices < 0 ||
        doc.numSideVertices + n > MAX_SIDE_VERTICES)
        return false;
    SideVertex* side = ActiveSideVertices();
    MapPolygon& wall = ActiveWalls()[doc.numWalls];
    for (int k = 0; k < n; ++k) {
        side[doc.numSideVertices + k] = corners[k];
        wall.vertexIndex[k] = static_cast<uint16_t>(doc.numSideVertices + k);
    }
    FinishNewWall(wall, n);
    return true;
}

void Emit3(const SideVertex& a, const SideVertex& b, const SideVertex& c) {
    const SideVertex corners[3] = {a, b, c};
    EmitWall(corners, 3);
}

void Emit4(const SideVertex& a, const SideVertex& b, const SideVertex& c, const SideVertex& d) {
    const SideVertex corners[4] = {a, b, c, d};
    EmitWall(corners, 4);
}

// The edge rules for the edge from A to B of floor polygon i.
void WallsForEdge(int32_t i, const MapVertex& A, const MapVertex& B) {
    const int32_t n = FindNeighbour(A, B, i);
    if (n == -1) return;
    const MapVertex* HA = HigherCorner(n, A);
    const MapVertex* HB = HigherCorner(n, B);
    if (!HA && !HB) return;

    const bool selfSloped = IsSloped(i);
    const bool neighbourSloped = IsSloped(n);

    // Sloped tile: a triangle where only one end has a higher neighbour corner.
    if (selfSloped) {
        if (!HA) Emit3(B, A, At(B, HB->y));
        if (!HB) Emit3(B, A, At(A, HA->y));
    }

    // Sloped neighbour: the triangle between its slope and this edge.
    if (neighbourSloped) {
        if (!HA) {
            Emit3(B, A, At(B, HB->y));
        } else if (!HB) {
            Emit3(A, At(A, HA->y), B);
        } else if (HB->y < HA->y) {
            Emit3(At(B, HA->y), At(A, HA->y), At(B, HB->y));
        } else if (HA->y < HB->y) {
            Emit3(At(B, HB->y), At(A, HB->y), At(A, HA->y));
        }
    }

    // Stacked quads of WALL_SLICE, the last one reaching past the lower level.
    if (!HA || !HB) return;
    if (selfSloped) {
        const int limit = A.y < B.y ? A.y : B.y;
        const int start = neighbourSloped ? (HA->y > HB->y ? HA->y : HB->y) : HA->y;
        for (int h = start; h < limit; h += WALL_SLICE)
            Emit4(At(*HA, h), At(*HB, h), At(B, h + WALL_SLICE), At(A, h + WALL_SLICE));
        if (A.y < B.y)
            Emit3(At(B, A.y), B, A);
        else
            Emit3(At(A, B.y), B, A);
    } else {
        const int lo = HA->y > HB->y ? HA->y : HB->y;
        const int hi = A.y;  // B's height is not consulted for a flat tile
        if (hi >= lo) {
            for (int h = lo; h < hi; h += WALL_SLICE)
                Emit4(At(*HA, h), At(*HB, h), At(B, h + WALL_SLICE), At(A, h + WALL_SLICE));
        } else {
            for (int h = A.y; h < lo; h += WALL_SLICE)
                Emit4(At(*HB, h), At(*HA, h), At(A, h + WALL_SLICE), At(B, h + WALL_SLICE));
        }
    }
}

}  // namespace

int32_t FindNeighbour(const MapVertex& a, const MapVertex& b, int32_t self) {
    return neighbourIndex ? FindNeighbourIndexed(*neighbourIndex, a, b, self) : FindNeighbourLiteral(a, b, self);
}

int32_t FindNeighbourLiteral(const MapVertex& a, const MapVertex& b, int32_t self) {
    for (int32_t p = 0; p < doc.numFloors; ++p) {
        if (p == self) continue;
        const MapPolygon& poly = doc.floors[p];
        const int count = PolygonCornerCount(poly);
        for (int k = 0; k < count; ++k) {
            const MapVertex *P, *Q;
            if (!FloorEdge(poly, k, &P, &Q)) continue;
            if ((SameXZ(*P, a) && SameXZ(*Q, b)) || (SameXZ(*P, b) && SameXZ(*Q, a))) return p;
        }
    }
    return -1;
}

const MapVertex* HigherCorner(int32_t poly, const MapVertex& v) {
    const MapPolygon& p = doc.floors[poly];
    const int count = PolygonCornerCount(p);
    for (int k = 0; k < count; ++k) {
        const MapVertex* c = FloorCorner(p, k);
        if (c && SameXZ(*c, v) && c->y < v.y) return c;
    }
    return nullptr;
}

bool IsSloped(int32_t poly) {
    const MapVertex* c0 = FloorCorner(doc.floors[poly], 0);
    const MapVertex* c2 = FloorCorner(doc.floors[poly], 2);
    return c0 && c2 && c0->y != c2->y;
}

int32_t FindPreviousWall(const SideVertex* corners, int n) {
    return previousWallIndex ? FindPreviousWallIndexed(*previousWallIndex, corners, n)
                             : FindPreviousWallLiteral(corners, n);
}

int32_t FindPreviousWallLiteral(const SideVertex* corners, int n) {
    const MapPolygon* walls = PreviousWalls();
    const SideVertex* side = PreviousSideVertices();
    const int32_t count = doc.previousNumWalls < MAX_WALLS ? doc.previousNumWalls : MAX_WALLS;
    for (int32_t w = 0; w < count; ++w)
        if (WallHasCorners(walls[w], side, corners, n)) return w;
    return -1;
}

bool AddTriangleWall(const SideVertex& p0, const SideVertex& p1, const SideVertex& p2) {
    const SideVertex corners[3] = {p0, p1, p2};
    return AddWall(corners, 3);
}

bool AddQuadWall(const SideVertex& p0, const SideVertex& p1, const SideVertex& p2, const SideVertex& p3) {
    const SideVertex corners[4] = {p0, p1, p2, p3};
    return AddWall(corners, 4);
}

int32_t EmitWall(const SideVertex* corners, int n) {
    if (countedWalls) {
        countedWalls->walls += 1;
        countedWalls->sideVertices += n;
        return -1;
    }
    if (wallBankOverflowed) return -1;  // once full, no later (smaller) wall slips in
    const int32_t k = FindPreviousWall(corners, n);
    const int32_t w = doc.numWalls;
    const bool added = n == 3 ? AddTriangleWall(corners[0], corners[1], corners[2])
                              : AddQuadWall(corners[0], corners[1], corners[2], corners[3]);
    if (!added) {
        wallBankOverflowed = true;
        return -1;
    }
    unmatchedWalls[w] = k == -1 ? 1 : 0;
    if (k != -1) {
        const MapPolygon& old = PreviousWalls()[k];
        MapPolygon& wall = ActiveWalls()[w];
        wall.textureState = old.textureState;
        wall.TexId = old.TexId;
        wall.keptName = old.keptName;
        for (int c = 0; c < 4; ++c) wall.uv[c] = old.uv[c];
        for (int c = 0; c < 3; ++c) wall.colour[c] = old.colour[c];
    }
    return w;
}

namespace {

// The wall rules for every edge of every floor, stopping when the bank overflowed; the
// searches go through the given indexes (nullptr: scans of the tables).
void WallsForEveryEdge(const KeyIndex* edges, const KeyIndex* previousWalls) {
    neighbourIndex = edges;
    previousWallIndex = previousWalls;
    for (int32_t i = 0; i < doc.numFloors && !wallBankOverflowed; ++i) {
        const MapPolygon& poly = doc.floors[i];
        const int count = PolygonCornerCount(poly);
        for (int k = 0; k < count && !wallBankOverflowed; ++k) {
            const MapVertex *A, *B;
            if (FloorEdge(poly, k, &A, &B)) WallsForEdge(i, *A, *B);
        }
    }
    neighbourIndex = nullptr;
    previousWallIndex = nullptr;
}

// The whole regeneration. With `indexed`, the neighbour and previous-wall searches go
// through hash indexes filled once from the floors and the previous bank (neither
// changes while the walls are generated) and the lighting through its vertex grid;
// without, they scan the tables.
bool Regenerate(bool indexed) {
    doc.previousNumWalls = doc.numWalls;
    doc.activeWallBank = 1 - doc.activeWallBank;
    doc.numWalls = 0;
    doc.numSideVertices = 0;
    wallBankOverflowed = false;

    static KeyIndex edges;
    static KeyIndex previous;
    if (indexed) {
        BuildFloorEdgeIndex(edges);
        BuildPreviousWallIndex(previous);
    }
    WallsForEveryEdge(indexed ? &edges : nullptr, indexed ? &previous : nullptr);
    indexed ? InheritAlongEdges(unmatchedWalls) : InheritAlongEdgesLiteral(unmatchedWalls);

    const bool complete = !wallBankOverflowed;
    if (wallBankOverflowed) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "Too many walls: this map needs more than %d walls or %d wall corners.\n"
                      "The walls beyond that limit were left out.",
                      MAX_WALLS, MAX_SIDE_VERTICES);
        HostMessageBox(text, nullptr, false, ICON_WARNING);
        wallBankOverflowed = false;
    }

    indexed ? ComputeVertexLighting() : ComputeVertexLightingLiteral();
    doc.edgeFlagsDirty = 1;
    return complete;
}

}  // namespace

bool RegenerateWalls() { return Regenerate(true); }

WallDemand CountWallsNeeded() {
    WallDemand demand;
    static KeyIndex edges;
    BuildFloorEdgeIndex(edges);
    countedWalls = &demand;
    WallsForEveryEdge(&edges, nullptr);
    countedWalls = nullptr;
    return demand;
}

bool RegenerateWallsLiteral() { return Regenerate(false); }

void ResetWallBanks() {
    doc.activeWallBank = 0;
    doc.numSideVertices = 0;
}
