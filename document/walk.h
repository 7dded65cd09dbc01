// walk.h — walking the map at the player's height: the floor under a point as the
// console draws it, and one step of a body that climbs small steps, falls down drops
// and is held off walls and the map's edge.
//
// Heights are world y (smaller is higher, as in MapVertex). A floor quad is the two
// triangles of its export record corners 0-1-2 and 1-2-3 (the polygon's corners 3, 2,
// 0 and 2, 0, 1), so ramps and bent tiles are followed as the console draws them.
// A wall is a floor edge whose top, the higher of the two floors along it, stands
// more than the step limit above the floor the body stands over; an edge with no
// floor across it (the map's edge, a hole) is always a wall.
#pragma once

#include <cstdint>

// What the body may do; the defaults are those of a new settings file.
struct WalkRules {
    double eyeHeight = 150.0;  // the eye above the floor under it
    double stepLimit = 64.0;   // highest step climbed
    double bodyRadius = 100.0; // how far the eye keeps from a wall it cannot climb
    double fallPace = 1500.0;  // world units a second the body falls down a drop
};

// Where the eye is: world x and z, and its height (world y).
struct WalkPlace {
    double x, z;
    double eyeY;
};

// Index of the floor under (x, z), first in table order, with the height of its drawn
// surface there in *y; -1 (with *y untouched) over no floor. Uses the walk index,
// brought up to date first.
int WalkFloorUnder(double x, double z, double* y);

// Rebuilds the walk index (floors by grid cell, their edges with the floor across
// each) when the floors or their corners changed since it was built; a cheap
// fingerprint of the floor and vertex tables decides. Called by the functions here.
void RefreshWalkIndex();

// True when the body at `place` stands over a floor and no wall (relative to that
// floor) comes nearer than the body radius.
bool WalkPlaceIsClear(const WalkPlace& place, const WalkRules& rules);

// The result of one step.
struct WalkResult {
    WalkPlace place;
    int floor;     // floor under the eye after the step, or -1
    bool settling; // still falling toward the floor below
};

// One walk step from `from`: moves by (dx, dz) on the ground as far as walls allow,
// sliding along a wall met at an angle, climbing onto floors up to the step limit
// above the one stood on, then lets the eye fall `seconds` worth of the fall pace
// toward eye height above the floor under it (never below it: a floor above the eye's
// height lifts it at once). A body that does not stand clear to begin with (placed
// off the map or in a wall by flying) moves freely until it does.
WalkResult WalkStep(const WalkPlace& from, double dx, double dz, double seconds, const WalkRules& rules);
