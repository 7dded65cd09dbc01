// active_edge.h — the two corners that the toolbox's Up and Dn move, shown in the plan:
// marked on the tile and named in the pointer field.
#pragma once

#include <string>

#include "document/map_document.h"

// The corners of the active edge of the one floor selected alone; false when the
// selection is not exactly one floor, or a corner names no vertex in use.
bool ActiveEdgeCorners(MapVertex* first, MapVertex* second);

// Draws the active edge over the plan as a thick red line with a square at each end,
// in world coordinates (the caller has set up the plan's transform).
void DrawActiveEdgeInPlan();

// "   Up/Dn move x 600 z 0 and x 600 z 600" for the pointer field, or "" when there is
// no active edge.
std::string ActiveEdgeText();
