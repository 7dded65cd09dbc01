// wall_runs.cpp — wall stacks on floor edges and runs of them round corners.
#include "document/wall_runs.h"

#include <cmath>

#include "document/floor_edges.h"
#include "document/map_document.h"

namespace {

// Scans only the first numSelected entries, and never past MAX_SELECTION even when the count says
// more.
bool IsSelectedWall(int32_t w) {
    for (int i = 0; i < doc.numSelected && i < MAX_SELECTION; ++i)
        if (doc.selection[i].kind == SELECT_WALL && doc.selection[i].index == w) return true;
    return false;
}

// Equal only in the same direction: the test that puts facing walls, whose direction carries their
// side, into one stack.
bool SameGround(const WallEdge& e, const WallEdge& f) {
    return e.ax == f.ax && e.az == f.az && e.bx == f.bx && e.bz == f.bz;
}

// The same two ground points in either direction.
bool SamePoints(const WallEdge& e, const WallEdge& f) {
    return SameGround(e, f) || (e.ax == f.bx && e.az == f.bz && e.bx == f.ax && e.bz == f.az);
}

double EdgeLength(const WallEdge& e) {
    return std::hypot(double(e.bx - e.ax), double(e.bz - e.az));
}

// Distance of point (x, z) from the segment of an edge.
double DistanceToEdge(const WallEdge& e, double x, double z) {
    const double dx = e.bx - e.ax, dz = e.bz - e.az;
    const double length2 = dx * dx + dz * dz;
    // t is the point's projection onto the edge as a fraction of its length, clamped to 0..1 so
    // the nearest point stays on the segment; a zero-length edge measures from (ax, az). For edge
    // (0,0)-(10,0) and point (15,3), t = 1.5 clamps to 1 and the distance is hypot(5, 3) ≈ 5.83.
    double t = length2 > 0 ? ((x - e.ax) * dx + (z - e.az) * dz) / length2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(x - (e.ax + t * dx), z - (e.az + t * dz));
}

// True when (x, z) lies on the left of the edge, its facing side.
bool OnFacingSide(const WallEdge& e, double x, double z) {
    // Cross product of the edge direction and the point's offset; a point exactly on the line
    // counts as not facing.
    return (e.bx - e.ax) * (z - e.az) - (e.bz - e.az) * (x - e.ax) > 0;
}

// Appends a selection entry when it is not there yet.
bool AddToSelection(int32_t w) {
    // False for a wall already selected or a full selection, so callers can count only real
    // additions.
    if (IsSelectedWall(w) || doc.numSelected >= MAX_SELECTION) return false;
    doc.selection[doc.numSelected++] = SelectionEntry{SELECT_WALL, w};
    return true;
}

// The whole map's stacks, built anew for each command that needs them.
WallStackList mapStacks;

// Lists every wall index up to MAX_WALLS in table order; the buffer is static so the large array
// stays off the stack.
void GroupAllWalls(WallStackList& list) {
    static int32_t all[MAX_WALLS];
    const int n = doc.numWalls < MAX_WALLS ? doc.numWalls : MAX_WALLS;
    for (int w = 0; w < n; ++w)
        all[w] = w;
    GroupWallStacks(all, n, list);
}

} // namespace

WallEdge WallEdgeOf(int32_t w) {
    WallEdge edge;
    // This return and the early returns below all give the default edge, with valid false.
    if (w < 0 || w >= doc.numWalls || w >= MAX_WALLS) return edge;
    const MapPolygon& wall = ActiveWalls()[w];
    const SideVertex* side = ActiveSideVertices();
    const int n = PolygonCornerCount(wall);
    const SideVertex* corner[4] = {};
    for (int c = 0; c < n; ++c) {
        // A corner pointing past the side vertex table makes the edge invalid rather than reading
        // outside the table.
        if (wall.vertexIndex[c] >= doc.numSideVertices) return edge;
        corner[c] = &side[wall.vertexIndex[c]];
    }
    if (n < 3) return edge;
    // The two ground points, in ascending order.
    const SideVertex* p = corner[0];
    const SideVertex* q = nullptr;
    edge.top = edge.bottom = p->y;
    // top keeps the least y and bottom the greatest, since smaller y is higher; meanwhile q
    // collects the one ground point distinct from p, and a third distinct point makes the edge
    // invalid.
    for (int c = 1; c < n; ++c) {
        if (corner[c]->y < edge.top) edge.top = corner[c]->y;
        if (corner[c]->y > edge.bottom) edge.bottom = corner[c]->y;
        if (!SameXZ(*corner[c], *p)) {
            if (q && !SameXZ(*corner[c], *q)) return edge; // not upright over one edge
            q = corner[c];
        }
    }
    // All corners stand over one ground point: no edge.
    if (!q) return edge;
    // Ascending order (x, then z) gives a wall with no facing side a direction that does not
    // depend on its corner order.
    if (q->x < p->x || (q->x == p->x && q->z < p->z)) std::swap(p, q);
    // The front's normal (Newell), seen from above.
    double nx = 0, nz = 0;
    for (int c = 0; c < n; ++c) {
        const SideVertex& i = *corner[c];
        const SideVertex& j = *corner[(c + 1) % n];
        nx += double(i.y - j.y) * double(i.z + j.z);
        nz += double(i.x - j.x) * double(i.y + j.y);
    }
    // Left of p -> q is (-(q.z - p.z), q.x - p.x).
    const double side_ = -nx * (q->z - p->z) + nz * (q->x - p->x);
    // side_ is the dot product of the horizontal normal with the left perpendicular: positive
    // keeps p -> q, negative swaps so the front is on the left, zero keeps the ascending order and
    // marks the wall as facing nothing. Example: p = (0,0), q = (10,0) gives left (0,10), so a
    // normal with nz > 0 keeps the direction.
    edge.valid = true;
    edge.facing = side_ != 0;
    if (side_ < 0) std::swap(p, q);
    edge.ax = p->x, edge.az = p->z, edge.bx = q->x, edge.bz = q->z;
    return edge;
}

void GroupWallStacks(const int32_t* walls, int count, WallStackList& list) {
    // Clears the per-wall links over the whole capacity, not just count, so stackOfWall reads -1
    // for every wall not given.
    list.count = 0;
    list.runs = 0;
    for (int w = 0; w < MAX_WALLS; ++w)
        list.next[w] = list.stackOfWall[w] = -1;
    // Tail of each stack's wall chain, so appending a wall is one store; entries are meaningful
    // only for stacks made in this call.
    static int32_t last[MAX_WALL_STACKS];
    // Walls without a face wait until every facing wall has its stack.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            const int32_t w = walls[i];
            // Skips indices out of range and any index given twice, which is already in a stack.
            if (w < 0 || w >= MAX_WALLS || list.stackOfWall[w] >= 0) continue;
            const WallEdge edge = WallEdgeOf(w);
            if (!edge.valid || edge.facing != (pass == 0)) continue;
            int s = 0;
            for (; s < list.count; ++s) {
                const WallEdge& e = list.stacks[s].edge;
                // A faceless wall joins the first stack in list order on the same two points,
                // whichever side that stack faces.
                if (edge.facing ? SameGround(e, edge) : SamePoints(e, edge)) break;
            }
            if (s == list.count) {
                // With the list full, the wall is left out and keeps stackOfWall -1.
                if (list.count >= MAX_WALL_STACKS) continue;
                list.stacks[s] = WallStack{edge, w, 0, -1, 0, 0};
                ++list.count;
            } else {
                list.next[last[s]] = w;
            }
            WallStack& stack = list.stacks[s];
            // The stack's height range widens to cover each wall added.
            if (edge.top < stack.edge.top) stack.edge.top = edge.top;
            if (edge.bottom > stack.edge.bottom) stack.edge.bottom = edge.bottom;
            ++stack.count;
            last[s] = w;
            list.stackOfWall[w] = s;
        }
    }
}

void OrderWallRuns(WallStackList& list) {
    // previous gives each stack at most one predecessor, as runNext gives it at most one
    // successor, so runs never branch or merge.
    static int32_t previous[MAX_WALL_STACKS];
    static bool placed[MAX_WALL_STACKS];
    for (int s = 0; s < list.count; ++s) {
        list.stacks[s].runNext = -1;
        previous[s] = -1;
        placed[s] = false;
    }
    for (int s = 0; s < list.count; ++s) {
        const WallEdge& e = list.stacks[s].edge;
        int32_t chosen = -1;
        for (int t = 0; t < list.count; ++t) {
            const WallEdge& f = list.stacks[t].edge;
            // A candidate starts where s ends and has no predecessor yet; stacks earlier in the
            // list claim their successors first.
            if (t == s || previous[t] >= 0 || f.ax != e.bx || f.az != e.bz) continue;
            if (f.bx == e.ax && f.bz == e.az) continue; // the other side of the same edge
            // Zero cross product means parallel directions; the products of the int32 differences
            // are taken in long long so they do not overflow.
            const bool straight =
                (long long)(e.bx - e.ax) * (f.bz - f.az) == (long long)(e.bz - e.az) * (f.bx - f.ax);
            // The first candidate found is kept unless a parallel one turns up, which is taken at
            // once.
            if (chosen < 0 || straight) chosen = t;
            if (straight) break;
        }
        if (chosen >= 0) {
            list.stacks[s].runNext = chosen;
            previous[chosen] = s;
        }
    }
    list.runs = 0;
    // Open runs from their first stacks, then the closed ones from their lowest stack.
    for (int pass = 0; pass < 2; ++pass) {
        for (int s = 0; s < list.count; ++s) {
            // Pass 0 starts only at stacks with no predecessor; whatever is still unplaced in pass
            // 1 lies on a loop, entered at its lowest index and walked until the walk meets a
            // placed stack.
            if (placed[s] || (pass == 0 && previous[s] >= 0)) continue;
            double along = 0;
            for (int t = s; t >= 0 && !placed[t]; t = list.stacks[t].runNext) {
                placed[t] = true;
                list.stacks[t].run = list.runs;
                // runStart sums the lengths before it: edges of 10 and 5 start at 0 and 10, and
                // the run's length is 15.
                list.stacks[t].runStart = along;
                along += EdgeLength(list.stacks[t].edge);
            }
            list.runLength[list.runs++] = along;
        }
    }
}

int SelectableWallStackAt(double x, double z, double reach, int32_t* walls) {
    // Stacks are regrouped from the whole map on each call, so they follow the current walls.
    GroupAllWalls(mapStacks);
    int best = -1;
    double bestDistance = reach;
    for (int s = 0; s < mapStacks.count; ++s) {
        const double d = DistanceToEdge(mapStacks.stacks[s].edge, x, z);
        // Only edges within reach are kept, the reach itself included.
        if (d > bestDistance) continue;
        // Between the two sides of one edge, the one facing the point.
        if (best >= 0 && d == bestDistance &&
            SamePoints(mapStacks.stacks[best].edge, mapStacks.stacks[s].edge) &&
            !OnFacingSide(mapStacks.stacks[s].edge, x, z))
            continue;
        // On an exact tie the later stack replaces the best, unless the test above kept the best
        // or the best already has the point on its facing side.
        if (best >= 0 && d == bestDistance && OnFacingSide(mapStacks.stacks[best].edge, x, z)) continue;
        best = s;
        bestDistance = d;
    }
    // No edge within reach leaves walls untouched.
    if (best < 0) return 0;
    int n = 0;
    for (int32_t w = mapStacks.stacks[best].firstWall; w >= 0 && n < MAX_WALLS; w = mapStacks.next[w])
        walls[n++] = w;
    // Walls without a face stand on both sides of their edge.
    const WallStack& chosen = mapStacks.stacks[best];
    for (int s = 0; s < mapStacks.count; ++s) {
        const WallStack& other = mapStacks.stacks[s];
        // Adds the walls of any other stack on the same two points whose first wall has no facing
        // side.
        if (s == best || other.edge.facing || !SamePoints(other.edge, chosen.edge)) continue;
        for (int32_t w = other.firstWall; w >= 0 && n < MAX_WALLS; w = mapStacks.next[w])
            walls[n++] = w;
    }
    return n;
}

bool SelectWallStackAt(double x, double z, double reach, bool toggle) {
    // Static so the MAX_WALLS buffer stays off the stack.
    static int32_t walls[MAX_WALLS];
    const int n = SelectableWallStackAt(x, z, reach, walls);
    if (n == 0) return false;
    if (!toggle) {
        // Replacing drops every entry, whatever its kind, before the stack is added.
        doc.numSelected = 0;
        for (int i = 0; i < n; ++i)
            AddToSelection(walls[i]);
        return true;
    }
    // Toggling adds the whole stack when any wall of it is missing, and removes it only when all
    // of it is selected.
    bool all = true;
    for (int i = 0; i < n && all; ++i)
        all = IsSelectedWall(walls[i]);
    if (!all) {
        for (int i = 0; i < n; ++i)
            AddToSelection(walls[i]);
        return true;
    }
    int kept = 0;
    // Compacts the selection in place and keeps its order, dropping only wall entries whose index
    // is in the stack; entries of other kinds always stay.
    for (int i = 0; i < doc.numSelected && i < MAX_SELECTION; ++i) {
        const SelectionEntry entry = doc.selection[i];
        bool inStack = false;
        for (int k = 0; k < n && !inStack && entry.kind == SELECT_WALL; ++k)
            inStack = entry.index == walls[k];
        if (!inStack) doc.selection[kept++] = entry;
    }
    doc.numSelected = kept;
    return true;
}

int SelectWallRun() {
    GroupAllWalls(mapStacks);
    OrderWallRuns(mapStacks);
    // The runs holding a selected wall.
    static bool runWanted[MAX_WALL_STACKS];
    for (int r = 0; r < mapStacks.runs; ++r)
        runWanted[r] = false;
    for (int i = 0; i < doc.numSelected && i < MAX_SELECTION; ++i) {
        const SelectionEntry& entry = doc.selection[i];
        // Out-of-range entries are ignored; a wall with an invalid edge, or one left out of a full
        // list, has stackOfWall -1 and is skipped below.
        if (entry.kind != SELECT_WALL || entry.index < 0 || entry.index >= doc.numWalls) continue;
        const int32_t s = mapStacks.stackOfWall[entry.index];
        if (s >= 0) runWanted[mapStacks.stacks[s].run] = true;
    }
    int added = 0;
    for (int r = 0; r < mapStacks.runs; ++r) {
        if (!runWanted[r]) continue;
        // The run's first stack: the one starting at 0.
        int first = -1;
        // A valid edge has two distinct ground points and so a nonzero length, so only a run's
        // first stack has runStart exactly 0, which is assigned rather than summed.
        for (int s = 0; s < mapStacks.count && first < 0; ++s)
            if (mapStacks.stacks[s].run == r && mapStacks.stacks[s].runStart == 0) first = s;
        // guard caps the walk at the number of stacks, and the check below stops a closed run when
        // it returns to its first stack, so no stack is visited twice.
        int guard = 0;
        for (int s = first; s >= 0 && guard < mapStacks.count; s = mapStacks.stacks[s].runNext, ++guard) {
            for (int32_t w = mapStacks.stacks[s].firstWall; w >= 0; w = mapStacks.next[w])
                added += AddToSelection(w) ? 1 : 0;
            if (mapStacks.stacks[s].runNext == first) break;
        }
    }
    return added;
}
