// pvs_sight.h — visible sets "in sight": each floor's nearby set without the polygons
// that no eye above the floor can see past the other floors and walls. Sampled: eye
// points over the floor tile at the ends of a camera-height range, target points on each
// polygon, occluders found through a uniform grid over x and z. docs/visible-sets.md
// describes the sampling and what it can miss.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Which sets the export, the level check and the console look use.
enum PvsBuilder {
    PVS_BUILDER_NEARBY, // "Nearby": every polygon near the floor (pvs.h)
    PVS_BUILDER_SIGHT,  // "Nearby and in sight": of those, the ones an eye above the floor can see
};

// The sampling of the sets in sight.
struct PvsSightOptions {
    int eyeLow = 100;      // lowest eye height above the floor's surface
    int eyeHigh = 200;     // highest eye height above the floor's surface
    bool thorough = false; // 5 x 5 eyes at three heights and 3 x 3 inner targets (3 x 3, two heights, one)
};

// The camera-height range the settings accept, in map units above the floor.
constexpr int PVS_EYE_HEIGHT_MIN = 1;
constexpr int PVS_EYE_HEIGHT_MAX = 4000;
// Eye points keep this far inside the floor tile's edges.
constexpr double PVS_EYE_INSET = 10.0;
// Targets on a polygon's outline (corners and edges) are pulled towards its centre by
// this share of the way.
constexpr double PVS_TARGET_PULL = 0.01;
// Steps along each side of a polygon between its outline's targets.
constexpr int PVS_OUTLINE_STEPS = 8;

// The "Visible sets" setting and its sampling, as the editor and the tool set them.
extern PvsBuilder VisibleSetsBuilder;
extern PvsSightOptions VisibleSetsSight;

// The setting's text: "Nearby" or "Nearby and in sight".
const char* PvsBuilderName(PvsBuilder builder);
// The builder whose name (PvsBuilderName) is `text`; false when there is none.
bool PvsBuilderFromName(const char* text, PvsBuilder* builder);
// True when both heights lie in PVS_EYE_HEIGHT_MIN..PVS_EYE_HEIGHT_MAX and low <= high.
bool PvsEyeRangeValid(int eyeLow, int eyeHigh);

// The settings' texts of the builder and its sampling: VisibleSets ("Nearby" or "Nearby
// and in sight"), the lowest and the highest eye above the floor (whole units) and
// thorough ("1" or "0").
struct VisibleSetsTexts {
    std::string builder, eyeLow, eyeHigh, thorough;
};
// Reads the texts into `builder` and `options`. False, with `problem` naming the value
// and what is wrong and nothing changed, when one is not understood or the heights are
// out of PVS_EYE_HEIGHT_MIN..PVS_EYE_HEIGHT_MAX or the wrong way round.
bool ParseVisibleSetsSettings(const VisibleSetsTexts& texts, PvsBuilder* builder, PvsSightOptions* options,
                              std::string* problem);

// Sets VisibleSetsBuilder and VisibleSetsSight from the settings VisibleSets,
// VisibleSetsLowestEye, VisibleSetsHighestEye and VisibleSetsThorough as the first of
// `files` holding each has it (missing ones: their defaults). False, with `problem`
// saying what is wrong and nothing changed, when a value is not understood.
bool ReadVisibleSetsSettings(const std::vector<std::string>& files, std::string* problem);
// The four settings' texts for `builder` and `options`, as ReadVisibleSetsSettings reads them.
VisibleSetsTexts VisibleSetsSettingsTexts(PvsBuilder builder, const PvsSightOptions& options);

// Every floor's set in sight: floor f's polygon numbers (floors as f, walls as numFloors
// + w, in the nearby gathering's order: floors, then walls) are
// numbers[start[f]] .. numbers[start[f + 1] - 1].
struct PvsSightSets {
    std::vector<int> start; // numFloors + 1 offsets
    std::vector<uint16_t> numbers;
    int Count(int floor) const { return start[floor + 1] - start[floor]; }
    const uint16_t* Run(int floor) const { return numbers.data() + start[floor]; }
};

// Told how many of `total` floors are done, on the calling thread, now and then while
// the sets are built; answering false cancels the building.
using PvsProgress = std::function<bool(int done, int total)>;

// Builds every floor's set in sight for the open map on `threads` threads (0: one per
// core). False, with `sets` emptied, when `progress` cancelled it.
bool BuildSightSets(const PvsSightOptions& options, PvsSightSets& sets, const PvsProgress& progress = nullptr,
                    int threads = 0);

// The sets in sight of the open map as it is now: those of the last build when neither
// the floors, the walls nor the options changed since, else built afresh with the
// host's progress report ("Finding the visible sets in sight"), which may cancel it.
// nullptr when cancelled. The answer stays valid until the next call.
const PvsSightSets* CurrentSightSets(const PvsSightOptions& options);
// The sets of the last build when they are those CurrentSightSets would answer now,
// without building anything; otherwise nullptr.
const PvsSightSets* BuiltSightSets(const PvsSightOptions& options);
// Forgets the last build (the next CurrentSightSets builds again).
void ForgetSightSets();

// Keeps of `run` (polygon numbers of floor `floor`'s nearby set, `count` of them) those
// in sight, in their order, and returns how many are kept.
int FilterRunInSight(int floor, uint16_t* run, int count, const PvsSightOptions& options);

// One segment test, for checks: true when the segment from (ex, ey, ez) to (tx, ty, tz)
// passes through no floor or wall polygon of the open map other than polygon numbers
// `skipA` and `skipB` (floors as f, walls as numFloors + w).
bool PvsSegmentClear(double ex, double ey, double ez, double tx, double ty, double tz, int skipA, int skipB);
