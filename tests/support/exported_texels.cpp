// exported_texels.cpp — an exported map's polygons read back for their texels.
#include "tests/support/exported_texels.h"

#include <algorithm>

#include "base/byte_io.h"
#include "document/map_document.h"

// The polygons of an exported map file, each with its corners' positions and texels.
std::vector<ExportedPolygon> ReadExportedPolygons(const std::vector<uint8_t>& bytes) {
    ByteReader in(bytes.data(), bytes.size());
    uint32_t n = 0;
    in.U32(n);
    struct Raw {
        uint16_t corners[4];
        uint16_t flags;
        uint16_t uv[4][2];
    };
    if (n > bytes.size() / 60) return {};
    std::vector<Raw> raw(n);
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t skip[16];
        in.Bytes(skip, 16);
        for (auto& c : raw[i].corners)
            in.U16(c);
        uint16_t entry = 0;
        in.U16(raw[i].flags), in.U16(entry);
        for (auto& uv : raw[i].uv)
            in.U16(uv[0]), in.U16(uv[1]);
        uint8_t rest[16];
        in.Bytes(rest, 16);
    }
    uint32_t v = 0;
    in.U32(v);
    std::vector<MapVertex> vertices(v);
    for (auto& vertex : vertices)
        in.I16(vertex.x), in.I16(vertex.y), in.I16(vertex.z), in.I16(vertex.reserved);
    if (in.Failed()) return {};
    std::vector<ExportedPolygon> out;
    for (const Raw& r : raw) {
        ExportedPolygon p;
        const int corners = (r.flags & 0x02) ? 4 : 3;
        for (int k = 0; k < corners; ++k) {
            if (r.corners[k] >= vertices.size()) return {};
            const MapVertex& at = vertices[r.corners[k]];
            p.push_back({at.x, at.y, at.z, r.uv[k][0], r.uv[k][1]});
        }
        out.push_back(p);
    }
    return out;
}

// The least and greatest u (or v) texel of an exported polygon.
std::pair<int, int> TexelRange(const ExportedPolygon& p, bool v) {
    int lo = 1 << 30, hi = -1;
    for (const ExportedCorner& c : p) {
        const int t = v ? c.v : c.u;
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    return {lo, hi};
}

// A corner of polygon p at the position of c, or nullptr.
const ExportedCorner* CornerAt(const ExportedPolygon& p, const ExportedCorner& c) {
    for (const ExportedCorner& k : p)
        if (k.x == c.x && k.y == c.y && k.z == c.z) return &k;
    return nullptr;
}

// Counts the shared edges between the records from `first` on (those `only` names, when
// given) whose ends are not given equal texels by both sides; `onlyUpright` looks only
// at edges standing upright (the seams between neighbouring walls of a run). *shared is
// how many shared edges were seen.
int UnequalSharedEdges(const std::vector<ExportedPolygon>& polygons, size_t first, bool onlyUpright,
                       int* shared, const std::vector<bool>& only) {
    int unequal = 0;
    *shared = 0;
    auto included = [&](size_t i) { return i >= first && (only.empty() || only[i]); };
    for (size_t a = first; a < polygons.size(); ++a) {
        if (!included(a)) continue;
        for (size_t b = a + 1; b < polygons.size(); ++b) {
            if (!included(b)) continue;
            const ExportedPolygon& p = polygons[a];
            // A quad's record corners are its corners 3, 2, 0, 1: its edges join record
            // corners 2-3, 3-1, 1-0 and 0-2. A triangle's go round in order.
            static const int QUAD_EDGES[4][2] = {{2, 3}, {3, 1}, {1, 0}, {0, 2}};
            static const int TRIANGLE_EDGES[3][2] = {{0, 1}, {1, 2}, {2, 0}};
            for (size_t i = 0; i < p.size(); ++i) {
                const int* ends = p.size() == 4 ? QUAD_EDGES[i] : TRIANGLE_EDGES[i];
                const ExportedCorner& c0 = p[ends[0]];
                const ExportedCorner& c1 = p[ends[1]];
                if (c0.x == c1.x && c0.y == c1.y && c0.z == c1.z) continue;
                if (onlyUpright && !(c0.x == c1.x && c0.z == c1.z)) continue;
                const ExportedCorner* d0 = CornerAt(polygons[b], c0);
                const ExportedCorner* d1 = CornerAt(polygons[b], c1);
                if (!d0 || !d1) continue;
                ++*shared;
                if (d0->u != c0.u || d0->v != c0.v || d1->u != c1.u || d1->v != c1.v) ++unequal;
            }
        }
    }
    return unequal;
}
