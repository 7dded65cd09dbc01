// undo_record.cpp — the byte ranges two document states differ in.
#include "document/undo_record.h"

#include <cstddef>
#include <cstring>

namespace {

struct Span {
    size_t begin, end;
};

// The parts of the document that are not recorded, in address order.
const Span kSkipped[] = {
    {offsetof(MapDocument, workPlane) + offsetof(WorkPlane, y),
     offsetof(MapDocument, workPlane) + offsetof(WorkPlane, y) + sizeof(int16_t)},
    {offsetof(MapDocument, TopX), offsetof(MapDocument, misc1)},  // view positions, zoom, camera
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

constexpr size_t CHUNK = 512;     // compared at once; equal chunks are skipped whole
constexpr size_t WORD = 8;        // resolution of the ranges
constexpr size_t MERGE_GAP = 16;  // ranges closer than this are kept as one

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
        if (open_) delta_.ranges.push_back({static_cast<uint32_t>(begin_), static_cast<uint32_t>(end_ - begin_)});
        open_ = false;
    }

private:
    DocDelta& delta_;
    bool open_ = false;
    size_t begin_ = 0, end_ = 0;
};

// Finds the differing words of one chunk.
void DiffChunk(const uint8_t* a, const uint8_t* b, size_t begin, size_t end, RangeBuilder& out) {
    for (size_t at = begin; at < end; at += WORD) {
        size_t n = end - at < WORD ? end - at : WORD;
        if (std::memcmp(a + at, b + at, n) != 0) out.Add(at, at + n);
    }
}

bool Inside(const DocDelta::Range& r, size_t begin, size_t end) {
    return r.offset >= begin && r.offset + r.length <= end;
}

}  // namespace

DocDelta DiffDocuments(const MapDocument& before, const MapDocument& after) {
    DocDelta delta;
    const auto* a = reinterpret_cast<const uint8_t*>(&before);
    const auto* b = reinterpret_cast<const uint8_t*>(&after);
    RangeBuilder ranges(delta);
    for (int s = 0; s < kRecorded.count; ++s) {
        const Span span = kRecorded.spans[s];
        for (size_t at = span.begin; at < span.end; at += CHUNK) {
            size_t end = span.end - at < CHUNK ? span.end : at + CHUNK;
            if (std::memcmp(a + at, b + at, end - at) != 0) DiffChunk(a, b, at, end, ranges);
        }
        ranges.Close();  // a range never runs over a skipped part
    }
    size_t total = 0;
    for (const DocDelta::Range& r : delta.ranges) total += r.length;
    delta.bytes.resize(total);
    uint8_t* out = delta.bytes.data();
    for (const DocDelta::Range& r : delta.ranges)
        for (uint32_t i = 0; i < r.length; ++i) *out++ = a[r.offset + i] ^ b[r.offset + i];
    delta.ranges.shrink_to_fit();
    return delta;
}

void ApplyDelta(MapDocument& state, const DocDelta& delta) {
    auto* target = reinterpret_cast<uint8_t*>(&state);
    const uint8_t* in = delta.bytes.data();
    for (const DocDelta::Range& r : delta.ranges)
        for (uint32_t i = 0; i < r.length; ++i) target[r.offset + i] ^= *in++;
}

void CopyRecordedBytes(const MapDocument& from, MapDocument& to) {
    const auto* source = reinterpret_cast<const uint8_t*>(&from);
    auto* target = reinterpret_cast<uint8_t*>(&to);
    for (int s = 0; s < kRecorded.count; ++s) {
        const Span span = kRecorded.spans[s];
        std::memcpy(target + span.begin, source + span.begin, span.end - span.begin);
    }
}

bool SameVisibleMap(const MapDocument& a, const MapDocument& b, const DocDelta& delta) {
    const size_t banksBegin = offsetof(MapDocument, wallBanks);
    const size_t banksEnd = offsetof(MapDocument, previousNumWalls) + sizeof(int32_t);
    const size_t dirty = offsetof(MapDocument, edgeFlagsDirty);  // the last field
    for (const DocDelta::Range& r : delta.ranges)
        if (!Inside(r, banksBegin, banksEnd) && !Inside(r, dirty, sizeof(MapDocument))) return false;
    if (a.numWalls != b.numWalls || a.numSideVertices != b.numSideVertices) return false;
    if (a.numWalls < 0 || a.numWalls > MAX_WALLS || a.numSideVertices < 0 || a.numSideVertices > MAX_SIDE_VERTICES)
        return false;
    const WallBank& bankA = a.wallBanks[a.activeWallBank & 1];
    const WallBank& bankB = b.wallBanks[b.activeWallBank & 1];
    return std::memcmp(bankA.walls, bankB.walls, sizeof(MapPolygon) * a.numWalls) == 0 &&
           std::memcmp(bankA.sideVertices, bankB.sideVertices, sizeof(SideVertex) * a.numSideVertices) == 0;
}
