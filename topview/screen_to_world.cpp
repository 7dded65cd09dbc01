// screen_to_world.cpp — mapping from top-view pointer positions to world positions
// and snapping to the tile grid. The exact inverse of the top view's projection.
#include <cmath>

#include "document/map_document.h"
#include "topview/top_view.h"

namespace {
// Truncates toward zero into the signed 16-bit range; out-of-range values (and NaN)
// stick to the nearest end instead of wrapping around.
int32_t ToWorld16(double v) {
    if (!(v > -32768.0)) return -32768;
    if (v > 32767.0) return 32767;
    return static_cast<int32_t>(std::trunc(v));
}
}  // namespace

// The view shows 512 x zoom world units across its width and its height, centred on
// (TopX, -TopZ); screen y grows downward while world z grows upward.
void ScreenToWorld(int mx, int my, int width, int height, int32_t* wx, int32_t* wz) {
    const double w = width > 0 ? width : 1;
    const double h = height > 0 ? height : 1;
    const double extent = 2.0 * GRIDSIZE * doc.zoom;
    *wx = ToWorld16((mx - w / 2.0) * (extent / w) + doc.TopX);
    *wz = -ToWorld16((my - h / 2.0) * (extent / h) + doc.TopZ);
}

int32_t SnapToCell(int32_t w) {
    int32_t cell = (w / TILESIZE) * TILESIZE;  // C++ division truncates toward zero
    if (w <= 0) cell -= TILESIZE;
    return cell;
}
