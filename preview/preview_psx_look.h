// preview_psx_look.h — the preview in the console look: the console-look frame of the
// open map, scaled to the preview with square-edged pixels.
#pragma once

#include <cstdint>

// Where the 320 x 240 frame lies in a view of viewWidth x viewHeight device pixels:
// the largest 4:3 rectangle that fits, centred; x and y from the bottom left, as GL
// counts window pixels. Empty (width or height 0) for an empty view.
struct PsxLookPlace {
    int x, y, width, height;
};
PsxLookPlace PsxLookPlacement(int viewWidth, int viewHeight);

// Draws one frame of the console look into the current context: the view cleared to
// black, then the frame RenderPsxLook makes now, each console pixel a block of whole
// view pixels (nearest), in PsxLookPlacement. Only what the console draws is shown:
// no selection outlines, no active-edge markers. Leaves matrices, viewport and the
// enabled states as it found them.
void DrawPreviewPsxLook(int viewWidth, int viewHeight);

// What the last frame DrawPreviewPsxLook drew considered and drew (the floor under the
// camera, the size of its visible set, ...).
struct PsxLookStats;
const PsxLookStats& LastPreviewPsxLookStats();

// The last frame DrawPreviewPsxLook drew: PSX_LOOK_WIDTH x PSX_LOOK_HEIGHT 15-bit colours,
// rows top to bottom, as RenderPsxLook made it (all black before the first).
const uint16_t* LastPreviewPsxLookFrame();
