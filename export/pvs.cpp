// pvs.cpp — gathering, sorting and capping the potentially visible sets.
#include "export/pvs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

#include "base/host.h"

PvsEntry PvsEntries[PVS_MAX_ENTRIES];
int PvsEntryCount = 0;
int PvsRunPlaces[PVS_MAX_ENTRIES];
uint16_t* PvsList = nullptr;
int PvsTotal = 0;

bool PvsBegin() {
    PvsEntryCount = 0;
    PvsTotal = 0;
    if (!PvsList) PvsList = new (std::nothrow) uint16_t[PVS_LIST_SIZE];
    return PvsList != nullptr;
}

void PvsEnd() {
    delete[] PvsList;
    PvsList = nullptr;
}

bool PvsListFull(const char* file, int line) {
    if (PvsListHasRoom(PvsTotal)) return false;
    char text[600];
    std::snprintf(text, sizeof text, "pvslist %s %d\n started(%d)", file, line, PvsTotal);
    HostMessageBox(text, nullptr, false, ICON_WARNING);
    return true;
}

double PvsDistance(const MapVertex& a, const MapVertex& b) {
    double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
    double dz = static_cast<double>(a.z) - static_cast<double>(b.z);
    return std::sqrt(dx * dx + dz * dz);
}

int PvsGatherSet(const MapVertex& a, uint16_t* out, int capacity) {
    int n = 0;
    for (int f = 0; f < doc.numFloors; f++) {
        if (PvsDistance(a, doc.vertices[doc.floors[f].vertexIndex[0]]) < PVS_RANGE) {
            if (n < capacity) out[n] = static_cast<uint16_t>(f);
            n++;
        }
    }
    const MapPolygon* walls = ActiveWalls();
    const SideVertex* sideVertices = ActiveSideVertices();
    for (int w = 0; w < doc.numWalls; w++) {
        if (PvsDistance(a, sideVertices[walls[w].vertexIndex[0]]) < PVS_RANGE) {
            if (n < capacity) out[n] = static_cast<uint16_t>(doc.numFloors + w);
            n++;
        }
    }
    return n;
}

namespace {

// The warnings of an append to a full entry table; true when the table is full.
bool EntriesFull() {
    if (PvsEntryCount < PVS_MAX_ENTRIES) return false;
    char text[600];
    std::snprintf(text, sizeof text, "pvs dangerously close to overflowing, %s %d", __FILE__, __LINE__);
    HostMessageBox(text, nullptr, false, ICON_WARNING);
    PvsListFull(__FILE__, __LINE__);
    return true; // the entry table holds one entry per floor and no more
}

// Makes the entry of the `n` numbers just written from PvsList[PvsTotal] on.
int MakeEntry(int n) {
    PvsEntries[PvsEntryCount].Count = static_cast<uint16_t>(n);
    PvsEntries[PvsEntryCount].Start = static_cast<uint16_t>(PvsTotal);
    PvsRunPlaces[PvsEntryCount] = n;
    PvsTotal += n;
    return PvsEntryCount++;
}

} // namespace

int PvsAddPolygon(const MapPolygon& floor, PvsGatherFn gather) {
    if (EntriesFull() || !PvsList) return -1;
    const MapVertex& a = doc.vertices[floor.vertexIndex[0]];
    int room = PVS_LIST_SIZE - PvsTotal;
    int n = gather(a, PvsList + PvsTotal, room);
    if (!PvsRunFits(PvsTotal, n)) return -1; // what was written lies past PvsTotal
    return MakeEntry(n);
}

int PvsAddRun(const uint16_t* run, int count) {
    if (EntriesFull() || !PvsList) return -1;
    if (!PvsRunFits(PvsTotal, count)) return -1;
    std::copy(run, run + count, PvsList + PvsTotal);
    return MakeEntry(count);
}

int PvsCompactList() {
    long start = 0;
    bool pastAddressable = false;
    for (int i = 0; i < PvsEntryCount; i++) {
        pastAddressable = pastAddressable || !PvsStartAddressable(static_cast<int>(start));
        start += PvsRunPlaces[i];
    }
    if (!pastAddressable) return -1;
    int from = 0, to = 0, first = -1;
    for (int i = 0; i < PvsEntryCount; i++) {
        PvsEntry& e = PvsEntries[i];
        std::copy(PvsList + from, PvsList + from + e.Count, PvsList + to); // to <= from
        if (first < 0 && !PvsStartAddressable(to)) first = i;
        e.Start = static_cast<uint16_t>(to);
        from += PvsRunPlaces[i];
        PvsRunPlaces[i] = e.Count;
        to += e.Count;
    }
    PvsTotal = to;
    return first;
}

long PvsRunStart(int entry) {
    long start = 0;
    for (int i = 0; i < entry; i++)
        start += PvsRunPlaces[i];
    return start;
}

long PvsListLayout(const std::vector<int>& counts, int* firstUnaddressable, long* start) {
    long total = 0;
    bool pastAddressable = false;
    for (int n : counts) {
        pastAddressable = pastAddressable || total > PVS_MAX_START;
        total += n;
    }
    *firstUnaddressable = -1;
    *start = 0;
    if (!pastAddressable) return total;
    total = 0;
    for (size_t i = 0; i < counts.size(); i++) {
        if (*firstUnaddressable < 0 && total > PVS_MAX_START) {
            *firstUnaddressable = static_cast<int>(i);
            *start = total;
        }
        total += std::min(counts[i], PVS_MAX_VISIBLE);
    }
    return total;
}

namespace {

// Places of the run in sorted order by ranks: each element's rank is the number of
// keys smaller than its own. The keys are all different and found without a branch,
// with the same number of steps for every element, which suits the short runs of a map.
// `keys` holds `padded` keys, a multiple of 8: the count, then keys above all others.
// Ranks four keys in each pass over the keys.
void SortByRank(uint16_t* run, const uint16_t* numbers, const int32_t* keys, int count, int padded) {
    for (int i = 0; i < count; i += 4) {
        const int32_t k0 = keys[i], k1 = keys[i + 1], k2 = keys[i + 2], k3 = keys[i + 3];
        int r0 = 0, r1 = 0, r2 = 0, r3 = 0;
        for (int j = 0; j < padded; j++) {
            r0 += keys[j] < k0;
            r1 += keys[j] < k1;
            r2 += keys[j] < k2;
            r3 += keys[j] < k3;
        }
        run[r0] = numbers[i];
        if (i + 1 < count) run[r1] = numbers[i + 1];
        if (i + 2 < count) run[r2] = numbers[i + 2];
        if (i + 3 < count) run[r3] = numbers[i + 3];
    }
}

// The same order by sorting keys made of the distance and then the place in the run.
void SortByKey(uint16_t* run, const uint16_t* numbers, const int64_t* distance, int count) {
    static std::vector<uint64_t> keys;
    keys.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; i++)
        keys[i] = static_cast<uint64_t>(distance[i]) << 16 | static_cast<uint64_t>(i);
    std::sort(keys.begin(), keys.end());
    for (int i = 0; i < count; i++)
        run[i] = numbers[keys[i] & 0xFFFF];
}

} // namespace

int PvsSortEntry(int entry, const MapVertex& reference, const MapVertex* measuringPoints) {
    PvsEntry& e = PvsEntries[entry];
    PvsSortRun(PvsList + e.Start, e.Count, reference, measuringPoints);
    if (e.Count > PVS_MAX_VISIBLE) e.Count = PVS_MAX_VISIBLE;
    return e.Count;
}

void PvsSortRun(uint16_t* run, int count, const MapVertex& reference, const MapVertex* measuringPoints) {
    // Each polygon's distance once, squared: squared distances are whole numbers below
    // 2^34 whose correctly rounded square roots keep their order and their ties
    // (neighbouring roots lie far more than a rounding step apart), so ordering by them,
    // equal ones in run order, is the stable order by PvsDistance.
    static std::vector<int64_t> distance;
    static std::vector<int32_t> shortKeys;
    static std::vector<uint16_t> numbers;
    distance.resize(static_cast<size_t>(count));
    numbers.assign(run, run + count);
    int64_t largest = 0;
    for (int i = 0; i < count; i++) {
        const MapVertex& p = measuringPoints[run[i]];
        const int64_t dx = static_cast<int64_t>(reference.x) - p.x;
        const int64_t dz = static_cast<int64_t>(reference.z) - p.z;
        distance[i] = dx * dx + dz * dz;
        largest = std::max(largest, distance[i]);
    }
    // A short run of near polygons ranks 32-bit keys: the distance, then the place in
    // the run in the low RANK_PLACE_BITS bits.
    constexpr int RANK_PLACE_BITS = 6;
    constexpr int RANK_SORT_MAX = 1 << RANK_PLACE_BITS;
    if (count <= RANK_SORT_MAX && largest < (int64_t{1} << (31 - RANK_PLACE_BITS))) {
        const int padded = (count + 7) & ~7;
        shortKeys.assign(static_cast<size_t>(padded), INT32_MAX);
        for (int i = 0; i < count; i++)
            shortKeys[i] = static_cast<int32_t>(distance[i] << RANK_PLACE_BITS | i);
        SortByRank(run, numbers.data(), shortKeys.data(), count, padded);
    } else {
        SortByKey(run, numbers.data(), distance.data(), count);
    }
}

int PvsSortEntryLiteral(int entry, const MapVertex& reference, const MapVertex* measuringPoints) {
    PvsEntry& e = PvsEntries[entry];
    uint16_t* run = PvsList + e.Start;
    std::stable_sort(run, run + e.Count, [&](uint16_t a, uint16_t b) {
        return PvsDistance(reference, measuringPoints[a]) < PvsDistance(reference, measuringPoints[b]);
    });
    if (e.Count > PVS_MAX_VISIBLE) e.Count = PVS_MAX_VISIBLE;
    return e.Count;
}
