// pvs.h — potentially visible sets: for every floor, the floors and walls whose first
// corner lies near the floor's first corner, nearest first, for the PlayStation map.
#pragma once

#include <cstdint>
#include <vector>

#include "document/map_document.h"

constexpr double PVS_RANGE = 3500.0;  // a polygon is in a set when closer than this (ground plane)
constexpr int PVS_MAX_VISIBLE = 190;  // a sorted set keeps at most this many polygons
constexpr int PVS_MAX_ENTRIES = 2000; // one entry per floor polygon
constexpr int PVS_LIST_SIZE = 180000; // places of the shared set list
constexpr int PVS_MAX_START = 65535;  // the map file stores a set's start in 16 bits

// One floor's set: Count polygon numbers from PvsList[Start] on.
struct PvsEntry {
    uint16_t Count;
    uint16_t Start; // low 16 bits of the position in PvsList
};

extern PvsEntry PvsEntries[PVS_MAX_ENTRIES];
extern int PvsEntryCount; // entries made so far
// Places each entry's run took in PvsList when it was appended (its Count before the cap).
extern int PvsRunPlaces[PVS_MAX_ENTRIES];
// Polygon numbers of all sets, run after run in floor order; floor f is number f and
// wall w is number numFloors + w. Obtained by PvsBegin, released by PvsEnd.
extern uint16_t* PvsList;
extern int PvsTotal; // places of PvsList in use

// Empties the sets and obtains the list storage when not held. False when the
// storage cannot be obtained.
bool PvsBegin();
// Releases the list storage.
void PvsEnd();
// True, with a warning naming the caller's file and line, when the list is full.
bool PvsListFull(const char* file, int line);
// The literal gathering: writes to out[] the numbers of every floor (in floor order),
// then every wall (in wall order), whose first corner is closer than PVS_RANGE to
// `a`. Writes at most `capacity` numbers and returns how many polygons qualify,
// which may be more than were written.
int PvsGatherSet(const MapVertex& a, uint16_t* out, int capacity);
// A search giving what PvsGatherSet gives: the literal one or the export's index.
typedef int (*PvsGatherFn)(const MapVertex& a, uint16_t* out, int capacity);
// Gathers the set of one floor with `gather`, appends it to PvsList and returns its
// entry index. -1 (nothing appended) when the entry table is full or the run would
// not fit in the list.
int PvsAddPolygon(const MapPolygon& floor, PvsGatherFn gather = PvsGatherSet);
// Appends a floor's set that was gathered elsewhere (`count` polygon numbers) as
// PvsAddPolygon appends the set it gathers, with the same warnings and answers.
int PvsAddRun(const uint16_t* run, int count);
// Compaction, after the entries are sorted and capped: when a run starts past
// PVS_MAX_START, the list is rewritten with each run only up to its Count (the places
// past a set's Count are never read) and the Starts and PvsTotal follow; otherwise
// nothing changes. Returns the first entry whose run still starts past PVS_MAX_START,
// or -1 when every start is addressable.
int PvsCompactList();
// The whole position in PvsList of the entry's run (Start holds its low 16 bits).
long PvsRunStart(int entry);
// The same rule over set sizes alone, for the level check: given each floor's gathered
// count, the places the list takes (compacted when compaction applies) and the first
// floor whose set would start past PVS_MAX_START (-1 when none, `*start` its start).
long PvsListLayout(const std::vector<int>& counts, int* firstUnaddressable, long* start);
// Distance between two vertices across the ground plane (x and z; height ignored).
double PvsDistance(const MapVertex& a, const MapVertex& b);
// True when (bx, bz) lies closer than PVS_RANGE to (ax, az): exactly when PvsDistance
// of the two is below PVS_RANGE, found without a square root. The squared distance is
// a whole number below 2^34, exact in a double, and the square root is correctly
// rounded, so sqrt(s) < 3500 exactly when s < 3500 x 3500.
inline bool PvsInRange(int ax, int az, int bx, int bz) {
    const int64_t dx = static_cast<int64_t>(ax) - bx, dz = static_cast<int64_t>(az) - bz;
    return dx * dx + dz * dz < static_cast<int64_t>(PVS_RANGE * PVS_RANGE);
}
// The list rules the export applies to each floor's set in floor order, shared with the
// level check. A set starting at `start` can be stored only while the list has a free
// place there, the start fits the map file's 16 bits, and the whole run fits the list.
inline bool PvsListHasRoom(int start) { return start < PVS_LIST_SIZE; }
inline bool PvsStartAddressable(int start) { return start <= PVS_MAX_START; }
inline bool PvsRunFits(int start, int count) { return count <= PVS_LIST_SIZE - start; }
// Orders the entry's run nearest first, measured from `reference` to the measuring
// point of each polygon number (measuringPoints[number]), equal distances keeping their
// order, and caps Count at PVS_MAX_VISIBLE. Returns the new Count. Each distance is
// worked out once.
int PvsSortEntry(int entry, const MapVertex& reference, const MapVertex* measuringPoints);
// PvsSortEntry's ordering of `count` polygon numbers in place, without the cap.
void PvsSortRun(uint16_t* run, int count, const MapVertex& reference, const MapVertex* measuringPoints);
// The same order through a stable sort comparing PvsDistance afresh at every
// comparison: the reference PvsSortEntry is checked against.
int PvsSortEntryLiteral(int entry, const MapVertex& reference, const MapVertex* measuringPoints);
