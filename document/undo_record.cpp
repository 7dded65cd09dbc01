// undo_record.cpp — the byte ranges two document states differ in.
#include "document/undo_record.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Span {
    size_t begin, end;
};

// The skipped spans hold exactly the fields named above; a field added inside one of
// them would go unrecorded, so the layout is checked here.
static_assert(offsetof(MapDocument, misc1) == offsetof(MapDocument, previewZ) + sizeof(double),
              "only view fields between TopX and misc1");
static_assert(offsetof(MapDocument, vertices) == offsetof(MapDocument, previewYaw) + sizeof(double),
              "only view fields between RenderMode and vertices");
static_assert(offsetof(MapDocument, numSelected) ==
                  offsetof(MapDocument, selection) + sizeof(SelectionEntry) * MAX_SELECTION,
              "the selection count follows the selection");
static_assert(offsetof(MapDocument, sideVertexColours) ==
                  offsetof(MapDocument, vertexColours) + sizeof(VertexColour) * MAX_VERTICES,
              "the two colour tables lie together");
static_assert(offsetof(MapDocument, edgeFlagsDirty) ==
                  offsetof(MapDocument, sideVertexColours) + sizeof(VertexColour) * MAX_SIDE_VERTICES,
              "only vertex colours between vertexColours and edgeFlagsDirty");

// The parts of the document that are not recorded, in address order.
const Span kSkipped[] = {
    {offsetof(MapDocument, workPlane) + offsetof(WorkPlane, y),
     offsetof(MapDocument, workPlane) + offsetof(WorkPlane, y) + sizeof(int16_t)},
    {offsetof(MapDocument, TopX), offsetof(MapDocument, misc1)}, // view positions, zoom, camera
    {offsetof(MapDocument, RenderMode), offsetof(MapDocument, previewYaw) + sizeof(double)},
    {offsetof(MapDocument, selection), offsetof(MapDocument, numSelected) + sizeof(int32_t)},
    {offsetof(MapDocument, vertexColours), offsetof(MapDocument, edgeFlagsDirty)},
};

// The recorded parts: everything between the skipped ones.
struct Recorded {
    Span spans[sizeof kSkipped / sizeof kSkipped[0] + 1];
    int count = 0;
    Recorded() {
        size_t at = 0;
        for (const Span& skip : kSkipped) {
            if (skip.begin > at) spans[count++] = {at, skip.begin};
            at = skip.end;
        }
        if (at < sizeof(MapDocument)) spans[count++] = {at, sizeof(MapDocument)};
    }
};
const Recorded kRecorded;

constexpr size_t CHUNK = 512;    // compared at once; equal chunks are skipped whole
constexpr size_t WORD = 8;       // resolution of the ranges
constexpr size_t MERGE_GAP = 16; // ranges closer than this are kept as one

// Collects differing words into ranges, joining those less than MERGE_GAP apart.
class RangeBuilder {
  public:
    explicit RangeBuilder(DocDelta& delta) : delta_(delta) {}
    void Add(size_t begin, size_t end) {
        if (open_ && begin <= end_ + MERGE_GAP) {
            end_ = end;
            return;
        }
        Close();
        open_ = true, begin_ = begin, end_ = end;
    }
    void Close() {
        if (open_)
            delta_.ranges.push_back({static_cast<uint32_t>(begin_), static_cast<uint32_t>(end_ - begin_)});
        open_ = false;
    }

  private:
    DocDelta& delta_;
    bool open_ = false;
    size_t begin_ = 0, end_ = 0;
};

uint64_t Word(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Finds the differing words of one chunk.
void DiffChunk(const uint8_t* a, const uint8_t* b, size_t begin, size_t end, RangeBuilder& out) {
    size_t at = begin;
    for (; at + WORD <= end; at += WORD)
        if (Word(a + at) != Word(b + at)) out.Add(at, at + WORD);
    if (at < end && std::memcmp(a + at, b + at, end - at) != 0) out.Add(at, end);
}

// out = a ^ b over n bytes.
void Xor(const uint8_t* a, const uint8_t* b, uint8_t* out, size_t n) {
    size_t i = 0;
    for (; i + WORD <= n; i += WORD) {
        uint64_t w = Word(a + i) ^ Word(b + i);
        std::memcpy(out + i, &w, sizeof w);
    }
    for (; i < n; ++i)
        out[i] = a[i] ^ b[i];
}

bool Inside(const DocDelta::Range& r, size_t begin, size_t end) {
    return r.offset >= begin && r.offset + r.length <= end;
}

} // namespace

namespace {

// The ranges of recorded bytes in which the two states differ.
DocDelta FindRanges(const uint8_t* a, const uint8_t* b) {
    DocDelta delta;
    RangeBuilder ranges(delta);
    for (int s = 0; s < kRecorded.count; ++s) {
        const Span span = kRecorded.spans[s];
        for (size_t at = span.begin; at < span.end; at += CHUNK) {
            size_t end = span.end - at < CHUNK ? span.end : at + CHUNK;
            if (std::memcmp(a + at, b + at, end - at) != 0) DiffChunk(a, b, at, end, ranges);
        }
        ranges.Close(); // a range never runs over a skipped part
    }
    size_t total = 0;
    for (const DocDelta::Range& r : delta.ranges)
        total += r.length;
    delta.bytes.resize(total);
    delta.ranges.shrink_to_fit();
    return delta;
}

} // namespace

DocDelta TakeChanges(MapDocument& recorded, const MapDocument& now) {
    auto* a = reinterpret_cast<uint8_t*>(&recorded);
    const auto* b = reinterpret_cast<const uint8_t*>(&now);
    DocDelta delta = FindRanges(a, b);
    uint8_t* out = delta.bytes.data();
    for (const DocDelta::Range& r : delta.ranges) {
        Xor(a + r.offset, b + r.offset, out, r.length);
        std::memcpy(a + r.offset, b + r.offset, r.length);
        out += r.length;
    }
    return delta;
}

void ApplyDelta(MapDocument& state, const DocDelta& delta) {
    auto* target = reinterpret_cast<uint8_t*>(&state);
    const uint8_t* in = delta.bytes.data();
    for (const DocDelta::Range& r : delta.ranges) {
        Xor(target + r.offset, in, target + r.offset, r.length);
        in += r.length;
    }
}

void CopyRecordedBytes(const MapDocument& from, MapDocument& to) {
    const auto* source = reinterpret_cast<const uint8_t*>(&from);
    auto* target = reinterpret_cast<uint8_t*>(&to);
    for (int s = 0; s < kRecorded.count; ++s) {
        const Span span = kRecorded.spans[s];
        std::memcpy(target + span.begin, source + span.begin, span.end - span.begin);
    }
}

bool OnlyWallBanksOrDirtyFlag(const DocDelta& delta) {
    const size_t banksBegin = offsetof(MapDocument, wallBanks);
    const size_t banksEnd = offsetof(MapDocument, previousNumWalls) + sizeof(int32_t);
    const size_t dirty = offsetof(MapDocument, edgeFlagsDirty);
    for (const DocDelta::Range& r : delta.ranges)
        if (!Inside(r, banksBegin, banksEnd) && !Inside(r, dirty, dirty + WORD)) return false;
    return true;
}

bool SameVisibleMap(const MapDocument& a, const MapDocument& b, const DocDelta& delta) {
    if (!OnlyWallBanksOrDirtyFlag(delta)) return false;
    if (a.numWalls != b.numWalls || a.numSideVertices != b.numSideVertices) return false;
    if (a.numWalls < 0 || a.numWalls > MAX_WALLS || a.numSideVertices < 0 ||
        a.numSideVertices > MAX_SIDE_VERTICES)
        return false;
    // The word holding the dirty flag also holds the start of the kept names.
    if (a.numKeptNames != b.numKeptNames || std::memcmp(a.keptNames, b.keptNames, sizeof a.keptNames) != 0)
        return false;
    const WallBank& bankA = a.wallBanks[a.activeWallBank & 1];
    const WallBank& bankB = b.wallBanks[b.activeWallBank & 1];
    return std::memcmp(bankA.walls, bankB.walls, sizeof(MapPolygon) * a.numWalls) == 0 &&
           std::memcmp(bankA.sideVertices, bankB.sideVertices, sizeof(SideVertex) * a.numSideVertices) == 0;
}

namespace {

// The file a polygon of `state` names: its library slot's name, else its kept name.
std::string NamedFile(const MapDocument& state, const TextureNameTable& names, const MapPolygon& p) {
    if (p.TexId >= 0 && p.TexId < names.count) return std::string(names.names[p.TexId]);
    if (p.TexId == -1 && p.keptName >= 1 && p.keptName <= state.numKeptNames && p.keptName <= MAX_KEPT_NAMES) {
        const char* kept = state.keptNames[p.keptName - 1];
        return std::string(kept, strnlen(kept, KEPT_NAME_SIZE));
    }
    return p.TexId == -1 ? std::string() : "#" + std::to_string(p.TexId);  // no file: the number itself
}

// Compares the files the first `count` polygons of the two tables name, then clears
// their slots and kept names so that the rest can be compared byte for byte.
bool SameFilesThenClear(const MapDocument& a, const TextureNameTable& namesA, MapPolygon* pa,
                        const MapDocument& b, const TextureNameTable& namesB, MapPolygon* pb, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (NamedFile(a, namesA, pa[i]) != NamedFile(b, namesB, pb[i])) return false;
        pa[i].TexId = pb[i].TexId = 0;
        pa[i].keptName = pb[i].keptName = 0;
    }
    return true;
}

bool CountsFit(const MapDocument& d) {
    return d.numFloors >= 0 && d.numFloors <= MAX_FLOORS && d.numWalls >= 0 && d.numWalls <= MAX_WALLS &&
           (d.activeWallBank & ~1) == 0;
}

// A copy of `d` with its current walls in bank 0 and no previous generation: what is
// compared when walls may have been generated again, unchanged, into the other bank.
std::unique_ptr<MapDocument> CurrentWallsOnly(const MapDocument& d) {
    auto copy = std::make_unique<MapDocument>(d);
    if (d.activeWallBank != 0) copy->wallBanks[0] = d.wallBanks[d.activeWallBank];
    std::memset(&copy->wallBanks[1], 0, sizeof copy->wallBanks[1]);
    copy->activeWallBank = 0;
    copy->previousNumWalls = 0;
    return copy;
}

} // namespace

bool SameMapOtherLibrary(const MapDocument& a, const TextureNameTable& namesA, const MapDocument& b,
                         const TextureNameTable& namesB) {
    if (!CountsFit(a) || !CountsFit(b) || a.numFloors != b.numFloors || a.numWalls != b.numWalls) return false;
    auto ca = CurrentWallsOnly(a);
    auto cb = CurrentWallsOnly(b);
    if (!SameFilesThenClear(a, namesA, ca->floors, b, namesB, cb->floors, a.numFloors) ||
        !SameFilesThenClear(a, namesA, ca->wallBanks[0].walls, b, namesB, cb->wallBanks[0].walls, a.numWalls))
        return false;
    std::memset(ca->keptNames, 0, sizeof ca->keptNames);
    std::memset(cb->keptNames, 0, sizeof cb->keptNames);
    ca->numKeptNames = cb->numKeptNames = 0;
    ca->edgeFlagsDirty = cb->edgeFlagsDirty = 0;  // a recomputation, not a change
    return TakeChanges(*ca, *cb).Empty();
}
