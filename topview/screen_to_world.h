// screen_to_world.h — the top view's mapping between window pixels and world x, z:
// its extent, zoom and grid cells, and the plan view options that shape it.
#pragma once

#include <cstdint>

#include "base/settings_keys.h"

constexpr int GRIDSIZE = 256;               // half the visible extent at zoom 1
constexpr double TOP_DEPTH_NEAR = -5000.0;  // depth range of the orthographic projection
constexpr double TOP_DEPTH_FAR = 5000.0;
constexpr double MIN_TOP_ZOOM = 0.1;  // zooming in stops here: at 0 the projection degenerates

// Farthest the mouse wheel zooms out: the whole 16-bit world across the view.
constexpr double MAX_WHEEL_ZOOM = 128.0;
// Zoom factor per wheel notch (120 units of angle): forward magnifies.
constexpr double WHEEL_ZOOM_STEP = 0.8;

// --- plan view options (Tools menu; all off by default, the view then draws exactly
// the outlines, selection and markers; they are switch settings, read at start-up) ---
// Floors tinted by height, a legend, corner heights when large.
inline bool& TopShowHeights = SettingSwitches[SETTING_SHOW_HEIGHTS];
// Floors filled with their textures.
inline bool& TopShowTextures = SettingSwitches[SETTING_SHOW_TEXTURES];
// World units square on the screen instead of stretched.
inline bool& TopSquareTiles = SettingSwitches[SETTING_SQUARE_TILES];

// World units the view shows across its width and down its height: 512 x zoom both
// ways, or with TopSquareTiles 512 x zoom along the shorter side and as much more
// along the longer one as keeps the units square.
void TopViewExtent(int width, int height, double* across, double* down);
// The window position of world (x, z) in a view of width x height: the inverse of
// ScreenToWorld, unrounded.
void WorldToScreen(double x, double z, int width, int height, double* mx, double* my);
// The mouse wheel: zooms by WHEEL_ZOOM_STEP per notch (`notches` > 0 magnifies), kept
// between MIN_TOP_ZOOM and MAX_WHEEL_ZOOM (a zoom already beyond stays put), moving the
// view so the world point under the pointer (mx, my) stays under it.
void ZoomTopViewAbout(int mx, int my, int width, int height, double notches);
// World position (wx, wz) under the pointer (mx, my) of a view width x height pixels.
// Each coordinate is clamped to the 16-bit range rather than wrapped.
void ScreenToWorld(int mx, int my, int width, int height, int32_t* wx, int32_t* wz);
// The grid line at or below w (multiple of 600), with points on a line at w <= 0
// belonging to the cell below: 0 -> -600, 685 -> 600, -5 -> -600, 600 -> 600.
int32_t SnapToCell(int32_t w);
