// screen_to_world.cpp — mapping from top-view pointer positions to world positions
// and snapping to the tile grid. The exact inverse of the top view's projection.
#include "topview/screen_to_world.h"

#include <algorithm>
#include <cmath>

#include "document/map_document.h"

namespace {
// Truncates toward zero into the signed 16-bit range; out-of-range values (and NaN)
// stick to the nearest end instead of wrapping around.
int32_t ToWorld16(double v) {
    if (!(v > -32768.0)) return -32768;
    if (v > 32767.0) return 32767;
    return static_cast<int32_t>(std::trunc(v));
}
}  // namespace

void TopViewExtent(int width, int height, double* across, double* down) {
    const double extent = 2.0 * GRIDSIZE * doc.zoom;
    *across = *down = extent;
    if (!TopSquareTiles || width <= 0 || height <= 0) return;
    if (width > height)
        *across = extent * width / height;
    else
        *down = extent * height / width;
}

// The view shows TopViewExtent's world units across its width and its height,
// centred on (TopX, -TopZ); screen y grows downward while world z grows upward.
void ScreenToWorld(int mx, int my, int width, int height, int32_t* wx, int32_t* wz) {
    const double w = width > 0 ? width : 1;
    const double h = height > 0 ? height : 1;
    double across, down;
    TopViewExtent(width, height, &across, &down);
    *wx = ToWorld16((mx - w / 2.0) * (across / w) + doc.TopX);
    *wz = -ToWorld16((my - h / 2.0) * (down / h) + doc.TopZ);
}

void WorldToScreen(double x, double z, int width, int height, double* mx, double* my) {
    const double w = width > 0 ? width : 1;
    const double h = height > 0 ? height : 1;
    double across, down;
    TopViewExtent(width, height, &across, &down);
    *mx = w / 2.0 + (x - doc.TopX) * (w / across);
    *my = h / 2.0 - (z + doc.TopZ) * (h / down);
}

void ZoomTopViewAbout(int mx, int my, int width, int height, double notches) {
    const double w = width > 0 ? width : 1;
    const double h = height > 0 ? height : 1;
    double across, down;
    TopViewExtent(width, height, &across, &down);
    // The world point under the pointer, unrounded.
    const double x = (mx - w / 2.0) * (across / w) + doc.TopX;
    const double negZ = (my - h / 2.0) * (down / h) + doc.TopZ;
    const double wanted = doc.zoom * std::pow(WHEEL_ZOOM_STEP, notches);
    const double lowest = std::min(doc.zoom, MIN_TOP_ZOOM), highest = std::max(doc.zoom, MAX_WHEEL_ZOOM);
    if (!(wanted == wanted)) return; // NaN from a broken map zoom
    doc.zoom = std::min(std::max(wanted, lowest), highest);
    TopViewExtent(width, height, &across, &down);
    doc.TopX = static_cast<int32_t>(std::lround(x - (mx - w / 2.0) * (across / w)));
    doc.TopZ = static_cast<int32_t>(std::lround(negZ - (my - h / 2.0) * (down / h)));
}

int32_t SnapToCell(int32_t w) {
    int32_t cell = (w / TILESIZE) * TILESIZE;  // C++ division truncates toward zero
    if (w <= 0) cell -= TILESIZE;
    return cell;
}
