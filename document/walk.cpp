// walk.cpp — the walk index (floors by grid cell, their edges) and the walk step.
#include "document/walk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "document/map_document.h"

namespace {

// Heights below are "up" values, -y, so that greater is higher.

// Grid cells of TILESIZE over the whole 16-bit world: -55 .. 54 on each axis.
constexpr int CELL_ORIGIN = 56;
constexpr int CELLS = 112;
// Floors filed under one cell: a tile touches at most four cells, so four overlapping
// tiles fit; a fifth on the same cell is left out of the walk.
constexpr int FLOORS_PER_CELL = 4;

constexpr double HEIGHT_SLACK = 1e-3; // heights this close count as equal
constexpr double CLEARANCE = 0.01;    // how far beyond the radius a push puts the eye
constexpr double NO_TOP = -std::numeric_limits<double>::infinity();
constexpr double WALL_TOP = std::numeric_limits<double>::infinity();

struct Cell {
    int16_t floors[FLOORS_PER_CELL]; // in table order
    uint8_t count;
};

// A floor as drawn: its record corners (x, z, up) and its two triangles.
struct FloorShape {
    double x[4], z[4], up[4];
    int triangles;         // 2 for a quad (0-1-2 and 1-2-3), 1 for a triangle (0-1-2), 0 unusable
    double x0, z0, x1, z1; // ground box
};

// One ground edge of a floor, from a to b, with the floor's own height and the height
// of the floor across it at both ends; `open` when no floor lies across.
struct Edge {
    double ax, az, bx, bz;
    double ownA, ownB, acrossA, acrossB;
    bool open;
};

Cell cells[CELLS][CELLS];
FloorShape shapes[MAX_FLOORS];
Edge edges[MAX_FLOORS][4];
int indexedFloors = 0;
bool indexBuilt = false;
uint64_t indexKey = 0;
// Marks of the floors already looked at in one search.
uint32_t seenMark[MAX_FLOORS];
uint32_t searchMark = 0;

int CellOf(double v) {
    const int c = static_cast<int>(std::floor(v / TILESIZE)) + CELL_ORIGIN;
    return std::clamp(c, 0, CELLS - 1);
}

// A fingerprint of everything the index is built from: the floors' corners and the
// vertices. Four lanes keep the multiplications independent.
uint64_t TablesKey() {
    uint64_t lane[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                        0x27D4EB2F165667C5ull};
    auto mix = [&](int i, uint64_t v) {
        lane[i] = (lane[i] ^ v) * 0x100000001B3ull;
        lane[i] ^= lane[i] >> 31;
    };
    const int vertices = std::clamp<int>(doc.numVertices, 0, MAX_VERTICES);
    for (int i = 0; i < vertices; ++i) {
        uint64_t v;
        std::memcpy(&v, &doc.vertices[i], sizeof v);
        mix(i & 3, v);
    }
    const int floors = std::clamp<int>(doc.numFloors, 0, MAX_FLOORS);
    for (int f = 0; f < floors; ++f) {
        uint64_t v;
        std::memcpy(&v, doc.floors[f].vertexIndex, sizeof v);
        mix(f & 3, v ^ (static_cast<uint64_t>(static_cast<uint32_t>(doc.floors[f].vertexCount)) << 13));
    }
    mix(0, static_cast<uint64_t>(vertices) << 32 | static_cast<uint32_t>(floors));
    return lane[0] ^ (lane[1] * 3) ^ (lane[2] * 5) ^ (lane[3] * 7);
}

// Barycentric weights of (x, z) in triangle (i, j, k) of a shape; false when the
// triangle has no area on the ground.
bool Weights(const FloorShape& s, int i, int j, int k, double x, double z, double w[3]) {
    const double d = (s.z[j] - s.z[k]) * (s.x[i] - s.x[k]) + (s.x[k] - s.x[j]) * (s.z[i] - s.z[k]);
    if (std::fabs(d) < 1e-9) return false;
    w[0] = ((s.z[j] - s.z[k]) * (x - s.x[k]) + (s.x[k] - s.x[j]) * (z - s.z[k])) / d;
    w[1] = ((s.z[k] - s.z[i]) * (x - s.x[k]) + (s.x[i] - s.x[k]) * (z - s.z[k])) / d;
    w[2] = 1.0 - w[0] - w[1];
    return true;
}

// The height of the shape's surface at (x, z) on the triangle that holds the point (or,
// outside both, the one it lies nearest to, its plane carried on); `inside` tells
// whether a triangle holds it.
double SurfaceAt(const FloorShape& s, double x, double z, bool* inside) {
    static const int TRI[2][3] = {{0, 1, 2}, {1, 2, 3}};
    double best = NO_TOP, bestMin = -std::numeric_limits<double>::infinity();
    for (int t = 0; t < s.triangles; ++t) {
        double w[3];
        if (!Weights(s, TRI[t][0], TRI[t][1], TRI[t][2], x, z, w)) continue;
        const double least = std::min({w[0], w[1], w[2]});
        if (least > bestMin) {
            bestMin = least;
            best = w[0] * s.up[TRI[t][0]] + w[1] * s.up[TRI[t][1]] + w[2] * s.up[TRI[t][2]];
        }
    }
    if (inside) *inside = bestMin >= -1e-9;
    return best;
}

// First floor in table order whose drawn surface holds (x, z), or -1.
int FloorHolding(double x, double z, double* up) {
    const Cell& c = cells[CellOf(x)][CellOf(z)];
    for (int i = 0; i < c.count; ++i) {
        const FloorShape& s = shapes[c.floors[i]];
        if (x < s.x0 - 1e-6 || x > s.x1 + 1e-6 || z < s.z0 - 1e-6 || z > s.z1 + 1e-6) continue;
        bool inside = false;
        const double h = SurfaceAt(s, x, z, &inside);
        if (inside) {
            *up = h;
            return c.floors[i];
        }
    }
    return -1;
}

void BuildShape(int f) {
    FloorShape& s = shapes[f];
    const MapPolygon& p = doc.floors[f];
    static const int QUAD[4] = {3, 2, 0, 1};
    static const int TRIANGLE[3] = {2, 1, 0};
    const int corners = p.vertexCount == 4 ? 4 : p.vertexCount == 3 ? 3 : 0;
    s.triangles = corners == 4 ? 2 : corners == 3 ? 1 : 0;
    s.x0 = s.z0 = 1e9;
    s.x1 = s.z1 = -1e9;
    for (int r = 0; r < corners; ++r) {
        const uint16_t vi = p.vertexIndex[corners == 4 ? QUAD[r] : TRIANGLE[r]];
        if (vi >= MAX_VERTICES) {
            s.triangles = 0;
            return;
        }
        const MapVertex& v = doc.vertices[vi];
        s.x[r] = v.x, s.z[r] = v.z, s.up[r] = -v.y;
        s.x0 = std::min(s.x0, s.x[r]), s.x1 = std::max(s.x1, s.x[r]);
        s.z0 = std::min(s.z0, s.z[r]), s.z1 = std::max(s.z1, s.z[r]);
    }
}

// Floor other than `self` whose surface holds (x, z), searched without the cell lists'
// order mattering beyond the first found; -1 for none.
int FloorAcross(double x, double z, int self) {
    const Cell& c = cells[CellOf(x)][CellOf(z)];
    for (int i = 0; i < c.count; ++i) {
        const int f = c.floors[i];
        if (f == self) continue;
        bool inside = false;
        SurfaceAt(shapes[f], x, z, &inside);
        if (inside) return f;
    }
    return -1;
}

void BuildEdges(int f) {
    const FloorShape& s = shapes[f];
    // The polygon's edges in ground order, as record corners: 2-3, 3-0... for a quad
    // (polygon corners 0-1-2-3 are record corners 2, 3, 1, 0).
    static const int QUAD_RING[4] = {2, 3, 1, 0};
    static const int TRIANGLE_RING[3] = {2, 1, 0};
    const int n = s.triangles == 2 ? 4 : s.triangles == 1 ? 3 : 0;
    const int* ring = n == 4 ? QUAD_RING : TRIANGLE_RING;
    double cx = 0, cz = 0;
    for (int k = 0; k < n; ++k)
        cx += s.x[k] / n, cz += s.z[k] / n;
    for (int k = 0; k < 4; ++k) {
        Edge& e = edges[f][k];
        if (k >= n) {
            e = Edge{0, 0, 0, 0, NO_TOP, NO_TOP, NO_TOP, NO_TOP, false};
            e.ax = e.bx = s.x[0], e.az = e.bz = s.z[0];
            continue;
        }
        const int a = ring[k], b = ring[(k + 1) % n];
        e.ax = s.x[a], e.az = s.z[a], e.bx = s.x[b], e.bz = s.z[b];
        e.ownA = s.up[a], e.ownB = s.up[b];
        // One unit beyond the edge's middle, away from the floor's centre.
        const double mx = (e.ax + e.bx) / 2, mz = (e.az + e.bz) / 2;
        double nx = -(e.bz - e.az), nz = e.bx - e.ax;
        const double len = std::hypot(nx, nz);
        if (len <= 0) {
            e.open = false;
            e.acrossA = e.acrossB = NO_TOP;
            continue;
        }
        nx /= len, nz /= len;
        if (nx * (mx - cx) + nz * (mz - cz) < 0) nx = -nx, nz = -nz;
        const int across = FloorAcross(mx + nx, mz + nz, f);
        e.open = across < 0;
        if (e.open) {
            e.acrossA = e.acrossB = WALL_TOP;
        } else {
            e.acrossA = SurfaceAt(shapes[across], e.ax, e.az, nullptr);
            e.acrossB = SurfaceAt(shapes[across], e.bx, e.bz, nullptr);
        }
    }
}

void BuildIndex() {
    std::memset(cells, 0, sizeof cells);
    indexedFloors = std::clamp<int>(doc.numFloors, 0, MAX_FLOORS);
    for (int f = 0; f < indexedFloors; ++f) {
        BuildShape(f);
        const FloorShape& s = shapes[f];
        if (s.triangles == 0) continue;
        for (int cx = CellOf(s.x0); cx <= CellOf(s.x1); ++cx)
            for (int cz = CellOf(s.z0); cz <= CellOf(s.z1); ++cz) {
                Cell& c = cells[cx][cz];
                if (c.count < FLOORS_PER_CELL) c.floors[c.count++] = static_cast<int16_t>(f);
            }
    }
    for (int f = 0; f < indexedFloors; ++f)
        BuildEdges(f);
}

// The highest top of the edge (the higher of the two floors along it) over the part
// of it nearer than r to (cx, cz); NO_TOP when no part is that near.
double TopWithin(const Edge& e, double cx, double cz, double r) {
    const double dx = e.bx - e.ax, dz = e.bz - e.az;
    const double fx = e.ax - cx, fz = e.az - cz;
    const double a = dx * dx + dz * dz;
    if (a <= 0) return NO_TOP;
    const double b = 2 * (fx * dx + fz * dz), c = fx * fx + fz * fz - r * r;
    const double disc = b * b - 4 * a * c;
    if (disc <= 0) return NO_TOP;
    const double root = std::sqrt(disc);
    const double t0 = std::max(0.0, (-b - root) / (2 * a)), t1 = std::min(1.0, (-b + root) / (2 * a));
    if (t0 >= t1) return NO_TOP;
    if (e.open) return WALL_TOP;
    // Both heights are straight along the edge, so the highest lies at an end.
    auto top = [&](double t) {
        return std::max(e.ownA + (e.ownB - e.ownA) * t, e.acrossA + (e.acrossB - e.acrossA) * t);
    };
    return std::max(top(t0), top(t1));
}

// First edge nearer than the radius to (x, z) that stands more than the step limit
// above `groundUp`, or nullptr.
const Edge* BlockingEdge(double x, double z, double groundUp, const WalkRules& rules) {
    const double r = rules.bodyRadius;
    const double nearer = r - 1e-6; // a body just touching the radius stands clear
    const double limit = groundUp + rules.stepLimit + HEIGHT_SLACK;
    if (++searchMark == 0) {
        std::memset(seenMark, 0, sizeof seenMark);
        searchMark = 1;
    }
    for (int cx = CellOf(x - r); cx <= CellOf(x + r); ++cx)
        for (int cz = CellOf(z - r); cz <= CellOf(z + r); ++cz) {
            const Cell& c = cells[cx][cz];
            for (int i = 0; i < c.count; ++i) {
                const int f = c.floors[i];
                if (seenMark[f] == searchMark) continue;
                seenMark[f] = searchMark;
                for (const Edge& e : edges[f])
                    if (TopWithin(e, x, z, nearer) > limit) return &e;
            }
        }
    return nullptr;
}

struct Spot {
    double x, z, ground;
};

// Moves from `at` (standing clear) by (mx, mz) when the body fits there: a floor under
// it no more than the step limit above, no wall within the radius relative to the lower
// of the two floors. Stepping off a drop pushes the body out from the drop's wall to
// the radius. `blocker` receives the edge that stopped it, if any.
bool TryMove(Spot& at, double mx, double mz, const WalkRules& rules, const Edge** blocker) {
    if (std::fabs(mx) + std::fabs(mz) < 1e-9) return false; // no move: try the next way
    double x = at.x + mx, z = at.z + mz, ground;
    if (FloorHolding(x, z, &ground) < 0) return false;
    if (ground > at.ground + rules.stepLimit + HEIGHT_SLACK) return false;
    const Edge* e = BlockingEdge(x, z, std::min(at.ground, ground), rules);
    if (e && ground < at.ground - rules.stepLimit) {
        // Off a drop: out from each wall in the way to the radius, a few times over.
        for (int tries = 0; tries < 4 && e; ++tries) {
            const double dx = e->bx - e->ax, dz = e->bz - e->az;
            const double t =
                std::clamp(((x - e->ax) * dx + (z - e->az) * dz) / (dx * dx + dz * dz), 0.0, 1.0);
            const double px = e->ax + dx * t, pz = e->az + dz * t;
            double ox = x - px, oz = z - pz;
            const double d = std::hypot(ox, oz);
            if (d < 1e-9) break;
            const double push = rules.bodyRadius + CLEARANCE - d;
            x += ox / d * push, z += oz / d * push;
            if (FloorHolding(x, z, &ground) < 0) return false;
            e = BlockingEdge(x, z, std::min(at.ground, ground), rules);
        }
        if (ground > at.ground + rules.stepLimit + HEIGHT_SLACK) return false;
    }
    if (e) {
        if (blocker) *blocker = e;
        return false;
    }
    at = Spot{x, z, ground};
    return true;
}

// One short move: whole, else as far as the body fits and the rest along the wall that
// stopped it, else along either axis.
void MoveBit(Spot& at, double mx, double mz, const WalkRules& rules) {
    if (TryMove(at, mx, mz, rules, nullptr)) return;
    double fits = 0, fails = 1;
    for (int i = 0; i < 12; ++i) {
        const double part = (fits + fails) / 2;
        Spot trial = at;
        (TryMove(trial, mx * part, mz * part, rules, nullptr) ? fits : fails) = part;
    }
    if (fits > 0) TryMove(at, mx * fits, mz * fits, rules, nullptr);
    mx *= 1 - fits, mz *= 1 - fits;
    const Edge* blocker = nullptr;
    if (TryMove(at, mx, mz, rules, &blocker)) return;
    if (blocker) {
        const double dx = blocker->bx - blocker->ax, dz = blocker->bz - blocker->az;
        const double along = (mx * dx + mz * dz) / (dx * dx + dz * dz);
        if (TryMove(at, dx * along, dz * along, rules, nullptr)) return;
    }
    if (std::fabs(mx) >= std::fabs(mz)) {
        if (!TryMove(at, mx, 0, rules, nullptr)) TryMove(at, 0, mz, rules, nullptr);
    } else {
        if (!TryMove(at, 0, mz, rules, nullptr)) TryMove(at, mx, 0, rules, nullptr);
    }
}

} // namespace

void RefreshWalkIndex() {
    const uint64_t key = TablesKey();
    if (indexBuilt && key == indexKey) return;
    BuildIndex();
    indexKey = key;
    indexBuilt = true;
}

int WalkFloorUnder(double x, double z, double* y) {
    RefreshWalkIndex();
    double up;
    const int f = FloorHolding(x, z, &up);
    if (f >= 0 && y) *y = 0.0 - up; // never -0
    return f;
}

bool WalkPlaceIsClear(const WalkPlace& place, const WalkRules& rules) {
    RefreshWalkIndex();
    double ground;
    if (FloorHolding(place.x, place.z, &ground) < 0) return false;
    return BlockingEdge(place.x, place.z, ground, rules) == nullptr;
}

WalkResult WalkStep(const WalkPlace& from, double dx, double dz, double seconds, const WalkRules& rules) {
    RefreshWalkIndex();
    WalkResult result{from, -1, false};
    WalkPlace& p = result.place;
    const double radius = std::max(rules.bodyRadius, 1.0);
    const double distance = std::hypot(dx, dz);
    const int bits = std::max(1, static_cast<int>(std::ceil(distance / (radius / 4))));
    const double bx = dx / bits, bz = dz / bits;

    double ground;
    bool clear = FloorHolding(p.x, p.z, &ground) >= 0 && !BlockingEdge(p.x, p.z, ground, rules);
    for (int i = 0; i < bits; ++i) {
        if (!clear) {
            // Not standing clear (flown into a wall or off the map): move freely until clear.
            p.x += bx, p.z += bz;
            clear = FloorHolding(p.x, p.z, &ground) >= 0 && !BlockingEdge(p.x, p.z, ground, rules);
            continue;
        }
        Spot at{p.x, p.z, ground};
        MoveBit(at, bx, bz, rules);
        p.x = at.x, p.z = at.z, ground = at.ground;
    }

    const int floor = FloorHolding(p.x, p.z, &ground);
    result.floor = floor;
    if (floor < 0) return result; // off the map the height stays
    double feet = -p.eyeY - rules.eyeHeight;
    if (feet < ground) {
        feet = ground; // never below the floor: a step up, or a floor above the eye
    } else if (feet > ground) {
        feet = std::max(ground, feet - rules.fallPace * std::max(0.0, seconds));
        result.settling = feet > ground + HEIGHT_SLACK;
    }
    p.eyeY = -(feet + rules.eyeHeight);
    return result;
}
