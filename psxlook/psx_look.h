// psx_look.h — the open map as the console draws it, from the preview's camera, at
// 320 x 240 in 15-bit colour: the export's polygon records, affine textures from video
// memory, modulation and dither, no depth buffer, only the visible set of the floor
// under the camera.
//
// How the preview uses it: keep a uint16_t frame[PSX_LOOK_WIDTH * PSX_LOOK_HEIGHT]; on
// each repaint call RenderPsxLook(frame), then PsxLookToRgb (for glDrawPixels) or
// PsxLookToArgb (for an image) and draw it scaled to the widget with square-edged
// pixels (nearest), aspect kept and the borders black. Nothing here shows messages,
// changes the status line or the document; each frame rebuilds the export's vertex
// table and sets (PsxVertices, PvsEntries) as an export does.
#pragma once

#include <cstdint>

#include "psxlook/psx_gpu.h"

constexpr int PSX_LOOK_WIDTH = PSX_SCREEN_WIDTH;
constexpr int PSX_LOOK_HEIGHT = PSX_SCREEN_HEIGHT;

// The preview's perspective: 45 degrees vertical field of view, near and far planes.
constexpr double PSX_LOOK_FIELD_OF_VIEW = 45.0;
constexpr double PSX_LOOK_NEAR = 1.0;
constexpr double PSX_LOOK_FAR = 5000.0;

// What one frame drew.
struct PsxLookStats {
    int cameraFloor; // floor the camera stands over, or -1 (every polygon was considered)
    int considered;  // polygons of the visible set (or of the whole map)
    int drawn;       // polygons that reached the screen's ordering
    int dropped;     // polygons left out: a corner behind the near plane or beyond the far one
};

// Renders the open map from the preview camera (doc.previewX/Y/Z, previewYaw,
// previewPitch, CamY) into `frame`: PSX_LOOK_WIDTH x PSX_LOOK_HEIGHT 15-bit colours
// (red in bits 0-4, green 5-9, blue 10-14), rows top to bottom. Returns false, with the
// frame black, when the map does not fit the PlayStation map (as the export would
// refuse it). `stats` may be null.
bool RenderPsxLook(uint16_t* frame, PsxLookStats* stats = nullptr);

// Converts a rendered frame to 0xFFRRGGBB pixels (each 5-bit channel times 8, as the
// texture browser shows PlayStation colours).
void PsxLookToArgb(const uint16_t* frame, uint32_t* argb);
// Converts a rendered frame to packed 8-bit RGB bytes (3 a pixel).
void PsxLookToRgb(const uint16_t* frame, uint8_t* rgb);

// The window position of a world point through the preview camera on a 320 x 240 screen,
// before snapping: x across from the left, y down from the top, depth in front of the
// eye. False when the point is not in front of the eye.
bool PsxLookProject(double wx, double wy, double wz, double& x, double& y, double& depth);

// Fills video memory as the game loads the level: every image and colour table of the
// textures in use, in the order of the ".tui" list (later ones overwrite earlier ones
// where they overlap), over a black memory.
void LoadPsxLookVram(PsxVram& vram);

// Index of the first floor whose corners' extent across x and z holds (x, z) (the
// lower edges inside, the upper edges outside), or -1.
int PsxLookFloorUnder(double x, double z);
