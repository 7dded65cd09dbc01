// eyedropper.h — Alt + click on a polygon (preview or top view): its texture becomes
// the current texture, shown in the browser, without changing the map.
#pragma once

#include <cstdint>

// Makes the texture of floor (kind SELECT_FLOOR) or wall (SELECT_WALL) `index` the
// current texture: the browser scrolls to it and outlines it, the status line describes
// it. False, changing nothing, when the polygon has no texture of the library.
bool TakeTextureOf(int32_t kind, int32_t index);
