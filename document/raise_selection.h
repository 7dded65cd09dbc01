// raise_selection.h — moving every corner of the selected floors up or down, the work
// of Edit > Raise Selection and Lower Selection (the steps are in map_edits.h).
#pragma once

// Adds dy to the height of every corner of the selected floor polygons (each corner
// record once, also when polygons share it) and generates the walls again. Returns
// false, changing nothing, when no floor is selected, or with a beep when a corner
// would leave the 16-bit range.
bool MoveSelectedFloors(int dy);
