// wall_runs.h — walls grouped by the floor edge they stand on: the stack of bands on
// one side of an edge, and runs of stacks joined end to start round corners.
//
// A wall faces the side its front looks at (the side of the lower floor it belongs
// to). Its edge is directed so that the facing side is on the left, seen from above
// with x to the right and z upward: then the stacks of a run follow one another end to
// start, the end of one edge being the start of the next.
#pragma once

#include <cstdint>

#include "document/map_document.h"

// The edge a wall stands on, directed with its facing side on the left.
struct WallEdge {
    bool valid = false;  // false when the wall's corners lie on fewer than two ground points
    bool facing = false; // false when the wall has no area to face with (then the edge's
                         // direction is that of its two ground points in ascending order)
    int32_t ax = 0, az = 0, bx = 0, bz = 0; // from (ax, az) to (bx, bz)
    int32_t top = 0, bottom = 0;            // least and greatest y of its corners
};

// The edge of wall w of the active bank.
WallEdge WallEdgeOf(int32_t w);

// Capacity of a stack list: one stack per wall at most.
constexpr int MAX_WALL_STACKS = MAX_WALLS;

// A stack: the walls standing on one edge and facing one side, in table order.
struct WallStack {
    WallEdge edge;     // a facing wall's edge (top and bottom over every wall of the stack)
    int32_t firstWall; // its first wall; the others follow through WallStackList::next
    int32_t count;     // walls in it
    int32_t runNext;   // the stack after it in its run, or -1 (filled by OrderWallRuns)
    double runStart;   // distance along its run where it starts (filled by OrderWallRuns)
    int32_t run;       // its run's number, 0.. (filled by OrderWallRuns)
};

// Stacks of a set of walls. Fixed capacity; fill with GroupWallStacks.
struct WallStackList {
    WallStack stacks[MAX_WALL_STACKS];
    int32_t count = 0;
    int32_t next[MAX_WALLS];         // per wall index: the next wall of the same stack, or -1
    int32_t stackOfWall[MAX_WALLS];  // per wall index: its stack, or -1 when not in the list
    int32_t runs = 0;                  // number of runs (OrderWallRuns)
    double runLength[MAX_WALL_STACKS]; // per run: its length along the ground
};

// Groups walls into stacks: the walls whose indices are given (active bank, invalid
// edges skipped). A wall without area joins the stack of the same ground points on
// either side, or makes its own.
void GroupWallStacks(const int32_t* walls, int count, WallStackList& list);

// Orders the stacks of the list into runs: each stack is followed by the stack of the
// list starting where it ends (straight on preferred, round a corner otherwise), never
// by the other side of its own edge; a run ends where no stack follows or closes where
// it comes back to its first stack. Fills runNext, runStart, run and runLength.
void OrderWallRuns(WallStackList& list);

// The stack of the walls at ground point (x, z): the edge carrying walls nearest to it,
// within `reach` world units of the segment, and of that edge the stack whose facing
// side holds the point (the other side's when only that one has walls). Fills `walls`
// (up to MAX_WALLS indices, table order) and returns how many; 0 when no edge is near.
int SelectableWallStackAt(double x, double z, double reach, int32_t* walls);

// Puts the wall stack at (x, z) (SelectableWallStackAt) into the selection, replacing
// it; with `toggle`, adds the stack to the selection or, when all of it is selected
// already, takes it out. Returns whether a stack was found. Not an undo step.
bool SelectWallStackAt(double x, double z, double reach, bool toggle);

// Edit > Select Wall Run: adds to the selection every wall of the runs through the
// selected walls, over every wall of the map: stacks joined end to start with walls
// facing the same way, round corners, until the run ends or closes. Entries already
// selected stay where they are; new ones follow in run order. Returns how many walls
// were added. Not an undo step.
int SelectWallRun();
