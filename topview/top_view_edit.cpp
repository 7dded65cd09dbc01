// top_view_edit.cpp — editing in the top view with the mouse: adding tiles over a
// dragged rectangle, selecting polygons by area, placing entities, panning, zooming.
#include "topview/top_view_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "document/lighting.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/selection.h"
#include "topview/screen_to_world.h"
#include "ui/after_edit.h"
#include "ui/edit_step.h"
#include "ui/editing_state.h"
#include "ui/view_host.h"

int AddingTiles = 0;
int SelectingArea = 0;
GridRect DragRect = {0, 0, 0, 0};
int32_t TopLastMouseX = 0;
int32_t TopLastMouseY = 0;

namespace {
constexpr double ZOOM_STEP = 0.1;  // zoom change per Ctrl + right drag step
constexpr double PAN_STEP = 5.0;   // pan per right drag step, times zoom

void PointerToWorld(const TopPointer& p, int32_t* wx, int32_t* wz) {
    ScreenToWorld(p.x, p.y, p.width, p.height, wx, wz);
}

// Truncates toward zero, holding at the ends of the 32-bit range instead of
// overflowing (a map may bring an enormous zoom, and with it an enormous step).
int32_t ToViewOffset(double v) {
    if (v <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int32_t>(v);
}

// Moves the view one fixed step per axis in which the pointer moved.
void PanStep(const TopPointer& p) {
    const double step = PAN_STEP * doc.zoom;
    if (p.x > TopLastMouseX) doc.TopX = ToViewOffset(doc.TopX - step);
    if (p.x < TopLastMouseX) doc.TopX = ToViewOffset(doc.TopX + step);
    if (p.y > TopLastMouseY) doc.TopZ = ToViewOffset(doc.TopZ - step);
    if (p.y < TopLastMouseY) doc.TopZ = ToViewOffset(doc.TopZ + step);
    TopLastMouseX = p.x;
    TopLastMouseY = p.y;
    UpdateViews(VIEW_TOP, VIEWS_LATER);
}

// Moving down magnifies, moving up shows more; zooming in stops at MIN_TOP_ZOOM. A
// map may bring a smaller zoom: zooming in then leaves it as it is.
void ZoomStep(const TopPointer& p) {
    if (p.y > TopLastMouseY) doc.zoom = std::max(doc.zoom - ZOOM_STEP, std::min(doc.zoom, MIN_TOP_ZOOM));
    if (p.y < TopLastMouseY) doc.zoom += ZOOM_STEP;
    TopLastMouseX = p.x;
    TopLastMouseY = p.y;
    UpdateViews(VIEW_TOP, VIEWS_LATER);
}

// Status line position, and the far corner of a drag following the pointer.
void TrackPointer(const TopPointer& p) {
    int32_t wx, wz;
    PointerToWorld(p, &wx, &wz);
    char text[32];
    std::snprintf(text, sizeof text, "xy(%3d,%3d)", static_cast<int>(wx), static_cast<int>(wz));
    SetStatusText(text);
    if (!AddingTiles && !SelectingArea) return;
    DragRect.x1 = SnapToCell(wx);
    DragRect.z1 = SnapToCell(wz) + TILESIZE;
    UpdateViews(VIEW_TOP, VIEWS_LATER);
}

// Puts the corners in order: x0 <= x1 and z1 <= z0.
void NormaliseRect(GridRect* r) {
    if (r->x1 < r->x0) std::swap(r->x0, r->x1);
    if (r->z1 > r->z0) std::swap(r->z0, r->z1);
}
}  // namespace

// Starts a tile or selection drag on the cell under the pointer (Shift selects);
// with an entity waiting to be placed, the release does the work instead.
void TopLeftButtonDown(const TopPointer& p) {
    if (PlaceEntityPending) return;
    if (p.keys & MK_SHIFT)
        SelectingArea = 1;
    else
        AddingTiles = 1;
    int32_t wx, wz;
    PointerToWorld(p, &wx, &wz);
    DragRect.x0 = SnapToCell(wx);
    DragRect.x1 = DragRect.x0 + TILESIZE;
    DragRect.z0 = SnapToCell(wz) + TILESIZE;
    DragRect.z1 = DragRect.z0 - TILESIZE;
    UpdateViews(VIEW_TOP, VIEWS_NOW);
}

bool TopCancelDrag() {
    if (!AddingTiles && !SelectingArea) return false;
    AddingTiles = 0;
    SelectingArea = 0;
    UpdateViews(VIEW_TOP, VIEWS_LATER);
    return true;
}

void TopRightButtonDown(const TopPointer& p) {
    TopLastMouseX = p.x;
    TopLastMouseY = p.y;
}

// Right alone pans, Ctrl + right zooms; anything else reports the position and
// drags the rectangle's far corner.
void TopMouseMove(const TopPointer& p) {
    const int buttonsAndKeys = p.keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL);
    if (buttonsAndKeys == MK_RBUTTON)
        PanStep(p);
    else if (buttonsAndKeys == (MK_RBUTTON | MK_CONTROL))
        ZoomStep(p);
    else
        TrackPointer(p);
}

// Places a pending entity at the pointer, or finishes the drag: fills the rectangle
// with tiles (and rebuilds the walls) or selects what lies inside it.
void TopLeftButtonUp(const TopPointer& p) {
    if (PlaceEntityPending) {
        int32_t wx, wz;
        PointerToWorld(p, &wx, &wz);
        {
            EditStep step("Place Entity");
            PlaceEntityAt(wx, wz);
            PlaceEntityPending = 0;
            ComputeVertexLighting();
        }
        AfterEdit(EDITED_MAP);
        return;
    }
    if (!AddingTiles && !SelectingArea) return;
    NormaliseRect(&DragRect);
    if (AddingTiles) {
        AddingTiles = 0;
        EditAddTiles(DragRect);
    }
    if (SelectingArea) {
        SelectPolygonsInRect(DragRect);
        SelectingArea = 0;
    }
    AfterEdit(EDITED_MAP);
}
