// walls_on_edge.cpp — new walls taking the texture of the previous wall on their edge.
//
// A height edit moves the corners of the walls beside it, so that most of them no longer
// lie exactly where a previous wall lay. Those walls still stand on the same floor edge,
// facing the same way, and take after the previous wall there whose heights they share
// the most.
#include "document/walls_on_edge.h"

#include "base/key_index.h"
#include "document/floor_edges.h"

namespace {

int32_t Clamped(int32_t count) {
    return count < 0 ? 0 : (count > MAX_WALLS ? MAX_WALLS : count);
}

bool SameEdge(const WallPlace& a, const WallPlace& b) {
    return a.x0 == b.x0 && a.z0 == b.z0 && a.x1 == b.x1 && a.z1 == b.z1;
}

// True when a previous wall at `old` may hand its texture to a new wall at `now`.
bool Candidate(const WallPlace& now, const WallPlace& old) {
    return SameEdge(now, old) && (now.side == 0 || now.side == old.side);
}

// True when the wall at `a` (table index ia) stands above the wall at `b` (index ib) in
// their stack: a higher top, or the same top and earlier in the table.
bool Above(const WallPlace& a, int32_t ia, const WallPlace& b, int32_t ib) {
    return a.top < b.top || (a.top == b.top && ia < ib);
}

uint64_t EdgeKey(const WallPlace& p) {
    return SegmentKey(GroundKey(p.x0, p.z0), GroundKey(p.x1, p.z1));
}

// The position of a corner along the edge: 0 at its first end, 1 at the other.
double Along(const WallPlace& place, const SideVertex& v) {
    return v.x == place.x0 && v.z == place.z0 ? 0.0 : 1.0;
}

int Clamp(int y, int lo, int hi) {
    return y < lo ? lo : (y > hi ? hi : y);
}

// True when the wall is old moved straight up or down: as many corners, each at old's
// corner at its end of the edge and its height less one shift; order[k] names the old
// corner of corner k.
bool MovedCopy(const MapPolygon& wall, const SideVertex* side, const WallPlace& place, const MapPolygon& old,
               const SideVertex* oldSide, const WallPlace& oldPlace, int* order) {
    const int n = PolygonCornerCount(wall);
    if (n != PolygonCornerCount(old) || place.bottom - place.top != oldPlace.bottom - oldPlace.top)
        return false;
    const int shift = place.top - oldPlace.top;
    unsigned taken = 0;
    for (int k = 0; k < n; ++k) {
        const SideVertex& v = side[wall.vertexIndex[k]];
        int found = -1;
        for (int j = 0; j < n && found < 0; ++j) {
            const SideVertex& o = oldSide[old.vertexIndex[j]];
            if (!(taken & (1u << j)) && o.x == v.x && o.z == v.z && o.y + shift == v.y) found = j;
        }
        if (found < 0) return false;
        taken |= 1u << found;
        order[k] = found;
    }
    return true;
}

// Any other wall: the texture of old is a plane over the wall (position along the edge
// and height), fixed by three of old's corners that do not lie on one line; each corner
// of the new wall reads it at its own end of the edge and height, the height held within
// old's band. An old wall without area hands over its uv as it stands.
void TakeUvAtHeights(MapPolygon& wall, const SideVertex* side, const MapPolygon& old,
                     const SideVertex* oldSide, const WallPlace& place, const WallPlace& oldPlace) {
    const int m = PolygonCornerCount(old);
    double s[4], y[4];
    for (int j = 0; j < m; ++j) {
        const SideVertex& o = oldSide[old.vertexIndex[j]];
        s[j] = Along(oldPlace, o);
        y[j] = o.y;
    }
    for (int i = 0; i < m; ++i)
        for (int j = i + 1; j < m; ++j)
            for (int k = j + 1; k < m; ++k) {
                const double sj = s[j] - s[i], yj = y[j] - y[i], sk = s[k] - s[i], yk = y[k] - y[i];
                const double det = sj * yk - sk * yj;
                if (det == 0.0) continue;
                const TexCoord& ti = old.uv[i];
                const TexCoord& tj = old.uv[j];
                const TexCoord& tk = old.uv[k];
                // f(s, y) = f_i + a (s - s_i) + b (y - y_i) for u and for v.
                const double au = ((tj.u - ti.u) * yk - (tk.u - ti.u) * yj) / det;
                const double bu = (sj * (tk.u - ti.u) - sk * (tj.u - ti.u)) / det;
                const double av = ((tj.v - ti.v) * yk - (tk.v - ti.v) * yj) / det;
                const double bv = (sj * (tk.v - ti.v) - sk * (tj.v - ti.v)) / det;
                const int n = PolygonCornerCount(wall);
                for (int c = 0; c < n; ++c) {
                    const SideVertex& v = side[wall.vertexIndex[c]];
                    const double ds = Along(place, v) - s[i];
                    const double dy = Clamp(v.y, oldPlace.top, oldPlace.bottom) - y[i];
                    wall.uv[c] = {ti.u + au * ds + bu * dy, ti.v + av * ds + bv * dy};
                }
                return;
            }
    for (int c = 0; c < 4; ++c)
        wall.uv[c] = old.uv[c];
}

// The places of one bank's walls, which of them have one, and (RankStacks) their places
// in their stacks.
struct BankPlaces {
    WallPlace place[MAX_WALLS];
    bool known[MAX_WALLS];
    int rank[MAX_WALLS];
    int32_t count = 0;

    void Fill(const MapPolygon* walls, const SideVertex* side, int32_t n) {
        count = Clamped(n);
        for (int32_t w = 0; w < count; ++w)
            known[w] = PlaceOfWall(walls[w], side, &place[w]);
    }
};

// The place of wall w in its stack (walls on the same edge facing the same way), counted
// from the top, over the plain tables.
int RankLiteral(const MapPolygon* walls, const SideVertex* side, int32_t count, int32_t w,
                const WallPlace& at) {
    int rank = 0;
    for (int32_t o = 0; o < count; ++o) {
        WallPlace p;
        if (o != w && PlaceOfWall(walls[o], side, &p) && SameEdge(p, at) && p.side == at.side &&
            Above(p, o, at, w))
            ++rank;
    }
    return rank;
}

// The same over a bank's places and their edge index.
int RankIndexed(const BankPlaces& bank, const KeyIndex& edges, int32_t w) {
    const WallPlace& at = bank.place[w];
    int rank = 0;
    for (int32_t e = edges.First(EdgeKey(at)); e != -1; e = edges.Next(e)) {
        const int32_t o = edges.Value(e);
        const WallPlace& p = bank.place[o];
        if (o != w && SameEdge(p, at) && p.side == at.side && Above(p, o, at, w)) ++rank;
    }
    return rank;
}

void IndexEdges(const BankPlaces& bank, KeyIndex& edges) {
    edges.Reset(bank.count);
    for (int32_t w = 0; w < bank.count; ++w)
        if (bank.known[w]) edges.Add(EdgeKey(bank.place[w]), w);
}

// Every wall's place in its stack, once, so that a tall stack costs its size squared
// once rather than for every wall of it.
void RankStacks(BankPlaces& bank, const KeyIndex& edges) {
    for (int32_t w = 0; w < bank.count; ++w)
        bank.rank[w] = bank.known[w] ? RankIndexed(bank, edges, w) : 0;
}

// Picks the previous wall a new wall takes after (the rule of InheritAlongEdges).
// `visit(f)` calls f(o, place of o) for each previous wall o on the new wall's edge, in
// table order; rankOfPrevious(o, place) and rankOfNew() give places in stacks. -1 when
// there is no candidate.
template <class Visit, class RankOfPrevious, class RankOfNew>
int32_t Choose(const MapPolygon& wall, const SideVertex* side, const WallPlace& at,
               const MapPolygon* previous, const SideVertex* previousSide, Visit visit,
               RankOfPrevious rankOfPrevious, RankOfNew rankOfNew) {
    int order[4];
    bool anyMoved = false;
    visit([&](int32_t o, const WallPlace& p) {
        if (!anyMoved && Candidate(at, p) && MovedCopy(wall, side, at, previous[o], previousSide, p, order))
            anyMoved = true;
    });
    const auto inPool = [&](int32_t o, const WallPlace& p) {
        return Candidate(at, p) &&
               (!anyMoved || MovedCopy(wall, side, at, previous[o], previousSide, p, order));
    };
    int32_t best = -1;
    int bestOverlap = 0;
    visit([&](int32_t o, const WallPlace& p) {
        if (!inPool(o, p)) return;
        const int overlap = BandOverlap(at, p);
        if (best < 0 || overlap > bestOverlap) best = o, bestOverlap = overlap;
    });
    if (best < 0) return -1;
    const int rank = rankOfNew();
    int32_t sameRank = -1;
    visit([&](int32_t o, const WallPlace& p) {
        if (sameRank >= 0 || !inPool(o, p) || (bestOverlap >= 0 && BandOverlap(at, p) != bestOverlap)) return;
        if (rankOfPrevious(o, p) == rank) sameRank = o;
    });
    return sameRank >= 0 ? sameRank : best;
}

bool AnyUnmatched(const uint8_t* unmatched) {
    const int32_t count = Clamped(doc.numWalls);
    for (int32_t w = 0; w < count; ++w)
        if (unmatched[w]) return true;
    return false;
}

} // namespace

bool PlaceOfWall(const MapPolygon& wall, const SideVertex* side, WallPlace* place) {
    const int n = PolygonCornerCount(wall);
    int16_t px[2] = {0, 0}, pz[2] = {0, 0};
    int points = 0, top = 0, bottom = 0;
    int64_t normalX = 0, normalZ = 0; // Newell's normal, its ground part
    for (int k = 0; k < n; ++k) {
        if (wall.vertexIndex[k] >= MAX_SIDE_VERTICES || wall.vertexIndex[(k + 1) % n] >= MAX_SIDE_VERTICES)
            return false;
        const SideVertex& v = side[wall.vertexIndex[k]];
        const SideVertex& w = side[wall.vertexIndex[(k + 1) % n]];
        normalX += int64_t(v.y - w.y) * (v.z + w.z);
        normalZ += int64_t(v.x - w.x) * (v.y + w.y);
        if (k == 0 || v.y < top) top = v.y;
        if (k == 0 || v.y > bottom) bottom = v.y;
        bool known = false;
        for (int p = 0; p < points; ++p)
            known = known || (px[p] == v.x && pz[p] == v.z);
        if (known) continue;
        if (points == 2) return false;
        px[points] = v.x, pz[points] = v.z, ++points;
    }
    if (points != 2) return false;
    const int first = GroundKey(px[0], pz[0]) < GroundKey(px[1], pz[1]) ? 0 : 1;
    place->x0 = px[first], place->z0 = pz[first];
    place->x1 = px[1 - first], place->z1 = pz[1 - first];
    const int64_t dx = place->x1 - place->x0, dz = place->z1 - place->z0;
    const int64_t turn = dx * normalZ - dz * normalX;
    place->side = (turn > 0) - (turn < 0);
    place->top = top;
    place->bottom = bottom;
    return true;
}

int BandOverlap(const WallPlace& a, const WallPlace& b) {
    const int bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    const int top = a.top > b.top ? a.top : b.top;
    return bottom - top;
}

void TakeTextureAlongEdge(MapPolygon& wall, const SideVertex* side, const WallPlace& place,
                          const MapPolygon& old, const SideVertex* oldSide, const WallPlace& oldPlace) {
    wall.textureState = old.textureState;
    wall.TexId = old.TexId;
    wall.keptName = old.keptName;
    for (int c = 0; c < 3; ++c)
        wall.colour[c] = old.colour[c];
    int order[4];
    if (MovedCopy(wall, side, place, old, oldSide, oldPlace, order)) {
        TexCoord uv[4];
        for (int k = 0; k < PolygonCornerCount(wall); ++k)
            uv[k] = old.uv[order[k]];
        for (int k = 0; k < PolygonCornerCount(wall); ++k)
            wall.uv[k] = uv[k];
    } else {
        TakeUvAtHeights(wall, side, old, oldSide, place, oldPlace);
    }
    // A triangle's fourth pair means nothing; it comes with the rest, as from a wall at
    // the same corners.
    if (PolygonCornerCount(wall) == 3) wall.uv[3] = old.uv[3];
}

void InheritAlongEdgesLiteral(const uint8_t* unmatched) {
    const MapPolygon* previous = PreviousWalls();
    const SideVertex* previousSide = PreviousSideVertices();
    const int32_t previousCount = Clamped(doc.previousNumWalls);
    MapPolygon* walls = ActiveWalls();
    const SideVertex* side = ActiveSideVertices();
    const int32_t count = Clamped(doc.numWalls);
    for (int32_t w = 0; w < count; ++w) {
        WallPlace at;
        if (!unmatched[w] || !PlaceOfWall(walls[w], side, &at)) continue;
        const auto visit = [&](const auto& f) {
            for (int32_t o = 0; o < previousCount; ++o) {
                WallPlace p;
                if (PlaceOfWall(previous[o], previousSide, &p) && SameEdge(p, at)) f(o, p);
            }
        };
        const int32_t best = Choose(
            walls[w], side, at, previous, previousSide, visit,
            [&](int32_t o, const WallPlace& p) {
                return RankLiteral(previous, previousSide, previousCount, o, p);
            },
            [&] { return RankLiteral(walls, side, count, w, at); });
        if (best < 0) continue;
        WallPlace from;
        PlaceOfWall(previous[best], previousSide, &from);
        TakeTextureAlongEdge(walls[w], side, at, previous[best], previousSide, from);
    }
}

void InheritAlongEdges(const uint8_t* unmatched) {
    // An unchanged map lies exactly where its previous walls lay: nothing to do.
    if (!AnyUnmatched(unmatched)) return;
    static BankPlaces previousPlaces, currentPlaces;
    static KeyIndex previousEdges, currentEdges;
    const MapPolygon* previous = PreviousWalls();
    const SideVertex* previousSide = PreviousSideVertices();
    MapPolygon* walls = ActiveWalls();
    const SideVertex* side = ActiveSideVertices();
    previousPlaces.Fill(previous, previousSide, doc.previousNumWalls);
    currentPlaces.Fill(walls, side, doc.numWalls);
    IndexEdges(previousPlaces, previousEdges);
    IndexEdges(currentPlaces, currentEdges);
    RankStacks(previousPlaces, previousEdges);
    RankStacks(currentPlaces, currentEdges);

    for (int32_t w = 0; w < currentPlaces.count; ++w) {
        if (!unmatched[w] || !currentPlaces.known[w]) continue;
        const WallPlace& at = currentPlaces.place[w];
        const uint64_t key = EdgeKey(at);
        const auto visit = [&](const auto& f) {
            for (int32_t e = previousEdges.First(key); e != -1; e = previousEdges.Next(e)) {
                const int32_t o = previousEdges.Value(e);
                if (SameEdge(previousPlaces.place[o], at)) f(o, previousPlaces.place[o]);
            }
        };
        const int32_t best = Choose(
            walls[w], side, at, previous, previousSide, visit,
            [&](int32_t o, const WallPlace&) { return previousPlaces.rank[o]; },
            [&] { return currentPlaces.rank[w]; });
        if (best >= 0)
            TakeTextureAlongEdge(walls[w], side, at, previous[best], previousSide,
                                 previousPlaces.place[best]);
    }
}
