// level_check.h — examines the open map and the texture library for what the
// PlayStation export refuses, what the console would show wrong, and what is likely
// unintended. The export's own rules decide the export limits, so a map without
// errors of those kinds is a map the export takes. docs/level-check.md lists the checks.
#pragma once

#include <string>
#include <vector>

#include "document/map_document.h"
#include "export/pvs_sight.h"
#include "textures/vram.h"

enum LevelCheckSeverity {
    CHECK_ERROR,   // the export refuses the map or the console shows it wrong
    CHECK_WARNING, // likely unintended
};

// What a finding is about. Each kind's name and severity stand in one table in
// level_check.cpp, in this order; the names are part of the command-line tool's JSON
// output.
enum LevelCheckKind {
    CHECK_UNTEXTURED,            // polygons without a texture (export refused)
    CHECK_TEXTURE_MISSING,       // polygons whose texture is not in the library, by the name they
                                 // keep (FindMissingTextures; export refused)
    CHECK_TOO_MANY_VERTICES,     // more exported vertices than the PlayStation map holds (export refused)
    CHECK_SET_UNADDRESSABLE,     // a floor's visible set starts beyond 16 bits (export refused)
    CHECK_SET_LIST_FULL,         // the visible sets need more than the whole list (export refused)
    CHECK_SET_CUT,               // a floor's visible set is cut at PVS_MAX_VISIBLE polygons
    CHECK_TEXTURE_DEPTH,         // a 24-bit texture, which no polygon can be drawn with
    CHECK_IMAGE_OVERLAP,         // two textures' images overlap in video memory
    CHECK_IMAGE_ON_CLUT,         // an image overlaps a colour table
    CHECK_CLUT_OVERLAP,          // two different colour tables overlap
    CHECK_PAGE_CROSSING,         // an image does not fit in one texture page
    CHECK_CLUT_ALIGNMENT,        // a colour table's x is not a multiple of 16
    CHECK_OUTSIDE_VIDEO_MEMORY,  // an image or colour table reaches outside 1024 x 512
    CHECK_IN_DISPLAY_AREA,       // an image or colour table lies in the display area
    CHECK_TABLE_FULL,            // an editor table is at its capacity
    CHECK_ENTITY_OFF_FLOORS,     // an entity stands over no floor
    CHECK_LIGHT_REACHES_NOTHING, // a light reaches no vertex
    CHECK_DUPLICATE_TILE,        // floors lying on the same four ground corners
    CHECK_KIND_COUNT
};

// A number a finding concerns, by name ("used", "limit", "floor", ...).
struct LevelCheckNumber {
    std::string name;
    long long value;
};

struct LevelCheckFinding {
    LevelCheckKind kind;
    LevelCheckSeverity severity;
    std::string message;                   // one line, no trailing newline
    std::vector<int> floors;               // doc.floors indices, ascending
    std::vector<int> walls;                // indices into the active bank's walls, ascending
    std::vector<int> entities;             // doc.entities indices, ascending
    std::vector<std::string> textures;     // texture file names
    std::vector<LevelCheckNumber> numbers; // the numbers involved
};

struct LevelCheckOptions {
    std::vector<VramRect> displayAreas = DisplayAreas;  // no texture may lie in these
    PvsBuilder builder = VisibleSetsBuilder;            // whose visible sets are counted
    PvsSightOptions sight = VisibleSetsSight;           // their sampling, for the sets in sight
};

// Every finding for the open map and library: errors first, then warnings, each in
// the order of LevelCheckKind.
std::vector<LevelCheckFinding> CheckLevel(const LevelCheckOptions& options = LevelCheckOptions());

// The figures of a live summary.
struct LevelBudget {
    int vertices;       // exported vertices the map needs (CountPsxVertices)
    int vertexLimit;    // PSX_MAX_VERTICES
    long setPlaces;     // places all visible sets take in the list
    long setPlaceLimit; // PVS_MAX_START: the last place a set may start at
    bool setsOver;      // a floor's set cannot be stored (the export refuses the sets)
    int errors;         // errors CheckLevel reports
};
// The budget summary: as CheckLevel's error count, without building the warnings. The
// status bar's live summary asks for the nearby sets, which cost no sampling.
LevelBudget LevelCheckBudget(const LevelCheckOptions& options = LevelCheckOptions());

// One floor's visible set as the export stores it: the polygons the console draws
// from that floor (nearest first), and those the cap leaves out.
struct FloorVisibleSet {
    std::vector<int> keptFloors, keptWalls; // within PVS_MAX_VISIBLE
    std::vector<int> cutFloors, cutWalls;   // beyond it
};
// False (the set left empty) when `floor` is no floor of the map. The set is the one the
// options' builder makes.
bool LevelCheckFloorSet(int floor, FloorVisibleSet& set,
                        const LevelCheckOptions& options = LevelCheckOptions());

// "error" or "warning".
const char* LevelCheckSeverityName(LevelCheckSeverity severity);
// The kind's stable name ("untextured", "texture-missing", ...).
const char* LevelCheckKindName(LevelCheckKind kind);
// The severity every finding of the kind has.
LevelCheckSeverity LevelCheckKindSeverity(LevelCheckKind kind);
// The finding as one line: "error untextured: 2 floors have no texture ...".
std::string LevelCheckLine(const LevelCheckFinding& finding);
