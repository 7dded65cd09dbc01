// ground_shaping.h — ramps, stairs, typed corner heights and smoothing over the selected
// floor tiles (the steps are in ground_edits.h).
//
// Heights are floor corner y values, as the editing height is: smaller is higher. Every
// function here acts on the selected floors only, never moves a corner of an unselected
// floor, and regenerates the walls (and so the lighting) once at its end. Each returns
// false, changing nothing, when no floor is selected or when it refuses its values; a
// refusal is told through the host.
#pragma once

#include <cstdint>

// The direction a ramp or a stair climbs along: from the selection's side named first
// to the opposite side (RAMP_PLUS_X goes from the smallest x to the largest).
enum RampDirection {
    RAMP_PLUS_X,
    RAMP_MINUS_X,
    RAMP_PLUS_Z,
    RAMP_MINUS_Z,
};

// The ground extent of the selected floors in world units and whole tiles.
struct SelectionExtent {
    bool any;           // false when no floor is selected
    int x0, z0, x1, z1; // smallest and largest corner x and z
    int tilesX, tilesZ; // (x1 - x0) / 600 and (z1 - z0) / 600, at least 1
};
SelectionExtent SelectedFloorsExtent();

// The direction a ramp takes when none is chosen: along the selection's longer side,
// from its smaller coordinate to its larger (+x when both sides are as long).
RampDirection DefaultRampDirection();

// A height a tile corner can hold: within the 16-bit range of the corner table.
bool HeightFitsTable(long long height);

// Every corner of the selected floors gets the height of a straight slope from `from`
// at the selection's starting side to `to` at its far side, by its position along
// `direction`, rounded to whole units, or to the nearest multiple of 64 with
// `stepsOf64`. Corners in the same place get the same height, so the ramp has no wall
// inside it.
bool RampSelectedFloors(int from, int to, RampDirection direction, bool stepsOf64);

// The selected floors become `steps` flat rows climbing from `from` to `to` along
// `direction`: the tiles of row r (0 at the starting side) of a selection `length`
// tiles long stand on step s = r × steps / length, at from + (to − from) × (s + 1) /
// steps, rounded. steps must be from 1 to the selection's length; the walls between
// the steps are generated as usual.
bool StairSelectedFloors(int from, int to, RampDirection direction, int steps);

// The four corners of the one selected floor tile get `heights`, in the tile's corner
// order (its corner of smallest x and z first, then +x, then +x +z, then +z). Refused
// unless exactly one floor quad is selected.
bool SetSelectedTileCorners(const int heights[4]);

// Every corner of every selected floor gets `height` (the selection flattened).
bool FlattenSelectedFloors(int height);

// One pass of smoothing: every corner place whose tiles are all selected moves half way
// towards the mean of its neighbours along the tile edges (the corner places of selected
// tiles one tile away in x or z), rounded to whole units; the corners of selected tiles
// there all take that height. A corner place that an unselected floor touches keeps
// every corner as it is, so nothing tears at the selection's border. False when nothing
// would move.
bool SmoothSelectedFloors();
