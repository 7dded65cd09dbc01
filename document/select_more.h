// select_more.h — selections grown from the selection: polygons of the same texture and
// floor tiles connected without a step.
#pragma once

#include <cstdint>

// Empties the selection and selects every textured floor, then every textured wall,
// whose texture is one of the textured polygons' in the selection, or, when nothing is
// selected, `currentTexture` (a library slot; -1 for none). Polygons whose texture is
// missing count by the name they keep. Returns the number selected, or -1 (the selection
// left as it was) when there is no texture to look for.
int SelectSameTexture(int32_t currentTexture);

// Adds to the selection every floor polygon reached from the selected floors through
// shared edges whose two ends lie at the same heights on both sides (no step), in
// ascending index order after the entries already there. Returns how many were added.
int SelectConnected();

// The first floor polygon whose ground box holds the point (x, z), edges included; -1
// for none.
int32_t FloorUnderPoint(double x, double z);

// A click of the select tool at ground point (x, z): the floor under it becomes the whole
// selection (none: the selection is emptied); with `toggle` it is added to the selection,
// or removed when it was in it (none: nothing changes).
void ClickSelectFloor(double x, double z, bool toggle);
