// entity_move.h — finding an entity on the plan and moving it over the ground.
#pragma once

#include <cstdint>

// Half the width of an entity's marker on the plan, in world units.
constexpr int ENTITY_MARKER_HALF = 150;

// The last entity (drawn on top) whose marker, ENTITY_MARKER_HALF around its x and z,
// holds the ground point (x, z); -1 for none.
int EntityAtGround(double x, double z);

// The centre of the tile cell (on the grid of TILESIZE) holding the ground point.
double TileCentre(double w);

// "Move Entity" (an edit of map_edits.h's kind): moves entity i to ground position
// (x, z), its height kept (with snap: to the centre of the tile cell holding it), and
// recomputes the lighting. A drag in the top view holds an enclosing step (BeginEdit)
// so that the whole drag is one. Returns true when the step was recorded.
bool EditMoveEntity(int i, double x, double z, bool snap);
