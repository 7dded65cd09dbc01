// selection.cpp — the selection list and the commands that build, clear or delete it.
#include "document/selection.h"

#include <algorithm>

#include "base/host.h"
#include "document/map_document.h"
#include "document/walls.h"

namespace {

// A polygon shows no texture unless its state is "textured".
bool IsUntextured(const MapPolygon& poly) { return poly.textureState != TEXTURE_STATE_TEXTURED; }

// Appends without looking for duplicates; the bulk commands build lists without any.
void Append(int32_t kind, int32_t index) {
    // A full list takes nothing more and gives no sign, so a bulk command on a map with more
    // polygons than MAX_SELECTION keeps only the first ones, floors before walls.
    if (doc.numSelected >= MAX_SELECTION) return;
    doc.selection[doc.numSelected++] = {kind, index};
}

// Both counts are clamped to 0..table size so the loops never index past the tables; for example,
// a numFloors of -3 gives 0 and one above MAX_FLOORS gives MAX_FLOORS.
int FloorCount() { return doc.numFloors < 0 ? 0 : (doc.numFloors > MAX_FLOORS ? MAX_FLOORS : doc.numFloors); }
int WallCount() { return doc.numWalls < 0 ? 0 : (doc.numWalls > MAX_WALLS ? MAX_WALLS : doc.numWalls); }

// Empties the selection and selects every floor, then every wall, that `keep` accepts.
template <typename FloorTest, typename WallTest>
void SelectWhere(FloorTest keepFloor, WallTest keepWall) {
    // The count is reset first, so each command replaces the selection. Each index is then visited
    // once, which is why Append needs no duplicate search.
    doc.numSelected = 0;
    for (int32_t i = 0; i < FloorCount(); ++i)
        if (keepFloor(doc.floors[i])) Append(SELECT_FLOOR, i);
    // Wall entries index the active bank, so walls are read from ActiveWalls() rather than from a
    // fixed table.
    const MapPolygon* walls = ActiveWalls();
    for (int32_t i = 0; i < WallCount(); ++i)
        if (keepWall(walls[i])) Append(SELECT_WALL, i);
}

// These are the predicates the bulk commands hand to SelectWhere; None on one side leaves that
// kind out entirely.
const auto None = [](const MapPolygon&) { return false; };
const auto Any = [](const MapPolygon&) { return true; };
const auto Triangle = [](const MapPolygon& p) { return p.vertexCount == 3; };
const auto Untextured = [](const MapPolygon& p) { return IsUntextured(p); };
const auto UntexturedTriangle = [](const MapPolygon& p) { return IsUntextured(p) && p.vertexCount == 3; };

// Whether every corner lies inside the rectangle (bounds included, heights ignored).
bool CornersInside(const MapPolygon& p, const MapVertex* table, const GridRect& r) {
    // Only the first four corners are tested. The z test takes r.z1 as the lower bound and r.z0 as
    // the upper: with x 0..10 and z0 = 10, z1 = 0, a corner at (5, 12) fails because 12 > z0.
    for (int k = 0; k < p.vertexCount && k < 4; k++) {
        const MapVertex& v = table[p.vertexIndex[k]];
        if (v.x < r.x0 || v.x > r.x1 || v.z < r.z1 || v.z > r.z0) return false;
    }
    return true;
}

// workPlane.y = height of the floor polygon's first corner; `showHeight` shows it.
void FollowFloorHeight(int32_t floorIndex, void (*showHeight)(int height)) {
    // Only the first corner's height is used. A sloped polygon's other corners do not affect the
    // work plane.
    doc.workPlane.y = doc.vertices[doc.floors[floorIndex].vertexIndex[0]].y;
    if (showHeight) showHeight(doc.workPlane.y);
}

}  // namespace

// This is a linear scan that returns the first match's position, so the cost grows with the
// selection.
int FindInSelection(int32_t kind, int32_t index) {
    for (int i = 0; i < doc.numSelected; ++i)
        if (doc.selection[i].kind == kind && doc.selection[i].index == index) return i;
    return -1;
}

int AddToSelection(int32_t kind, int32_t index) {
    // The duplicate check comes first, so adding an entry that is already selected returns its old
    // position and leaves the list untouched.
    const int found = FindInSelection(kind, index);
    if (found != -1) return found;
    // A negative count is refused as well as a full list, so the write below stays inside the
    // array.
    if (doc.numSelected < 0 || doc.numSelected >= MAX_SELECTION) return -1;
    doc.selection[doc.numSelected] = {kind, index};
    // The post-increment returns the new entry's position, which is the old count.
    return doc.numSelected++;
}

// Later entries shift down one place each, keeping their order; for example, removing position 1
// of [a, b, c] leaves [a, c].
void RemoveFromSelection(int position) {
    if (position < 0 || position >= doc.numSelected) return;
    for (int i = position + 1; i < doc.numSelected; ++i) doc.selection[i - 1] = doc.selection[i];
    doc.numSelected -= 1;
}

void SelectAllFloors() { SelectWhere(Any, None); }
void SelectAllWalls() { SelectWhere(None, Any); }
void SelectAllTriangles() { SelectWhere(None, Triangle); }
void SelectAllUntextured() { SelectWhere(Untextured, Untextured); }
void SelectUntexturedFloors() { SelectWhere(Untextured, None); }
void SelectUntexturedWalls() { SelectWhere(None, Untextured); }
void SelectUntexturedTriangles() { SelectWhere(None, UntexturedTriangle); }

void SelectPolygons(const std::vector<int>& floors, const std::vector<int>& walls) {
    doc.numSelected = 0;
    // The taken flags drop repeated indices and the first occurrence decides the order; floors {3,
    // 1, 3, -2} select floor 3, then floor 1. The bounds test comes before the flag lookup, so the
    // lookup stays in range.
    std::vector<bool> floorTaken(MAX_FLOORS), wallTaken(MAX_WALLS);
    for (int f : floors)
        if (f >= 0 && f < FloorCount() && !floorTaken[f]) {
            floorTaken[f] = true;
            Append(SELECT_FLOOR, f);
        }
    for (int w : walls)
        if (w >= 0 && w < WallCount() && !wallTaken[w]) {
            wallTaken[w] = true;
            Append(SELECT_WALL, w);
        }
}

void SelectPolygonsInRect(const GridRect& r) {
    doc.numSelected = 0;
    // AddToSelection searches for an entry before adding it, so each polygon appears at most once
    // even though the scan does not rely on that.
    for (int i = 0; i < doc.numFloors; i++)
        if (CornersInside(doc.floors[i], doc.vertices, r)) AddToSelection(SELECT_FLOOR, i);
    const MapPolygon* walls = ActiveWalls();
    // Wall corners are looked up in the side-vertex table, not in doc.vertices.
    const SideVertex* corners = ActiveSideVertices();
    for (int i = 0; i < doc.numWalls; i++)
        if (CornersInside(walls[i], corners, r)) AddToSelection(SELECT_WALL, i);
}

void TogglePolygonSelection(int32_t kind, int32_t index, void (*showHeight)(int height)) {
    // The height follows the clicked floor before the toggle. With a selection of [floor 2, wall
    // 5, floor 7], a click on floor 7 first moves the height to floor 7. Removing it leaves wall 5
    // last, so the height stays at floor 7's.
    if (kind == SELECT_FLOOR && index >= 0 && index < doc.numFloors) FollowFloorHeight(index, showHeight);
    int position = FindInSelection(kind, index);
    if (position >= 0) {
        RemoveFromSelection(position);
        if (doc.numSelected > 0) {
            const SelectionEntry& last = doc.selection[doc.numSelected - 1];
            if (last.kind == SELECT_FLOOR && last.index >= 0 && last.index < doc.numFloors) {
                FollowFloorHeight(last.index, showHeight);
            }
        }
    } else if (doc.numSelected >= MAX_SELECTION) {
        HostMessageBox("Maximum number of polygons selected", "Error selecting polygon", false, ICON_NONE,
                       BUTTONS_OK);
    } else {
        AddToSelection(kind, index);
    }
}

// Only the count is reset; entries past it are ignored by every reader.
void UnselectAll() { doc.numSelected = 0; }

void InvertSelection() {
    // These arrays are static, so they do not take stack space and are refilled on every call;
    // nothing carries over between calls.
    static bool floorFree[MAX_FLOORS];
    static bool wallFree[MAX_WALLS];
    for (bool& f : floorFree) f = true;
    for (bool& f : wallFree) f = true;
    const int count = doc.numSelected < MAX_SELECTION ? doc.numSelected : MAX_SELECTION;
    for (int i = 0; i < count; ++i) {
        const SelectionEntry& e = doc.selection[i];
        // Negative or out-of-table indices mark nothing, so they cannot block any polygon from the
        // inverted result.
        if (e.index < 0) continue;
        if (e.kind == SELECT_FLOOR && e.index < MAX_FLOORS) floorFree[e.index] = false;
        if (e.kind == SELECT_WALL && e.index < MAX_WALLS) wallFree[e.index] = false;
    }
    // The list is rebuilt as floors and then walls, in ascending order. With three floors and only
    // floor 1 selected, the result starts with floor 0 and floor 2, followed by every wall.
    doc.numSelected = 0;
    for (int32_t i = 0; i < FloorCount(); ++i)
        if (floorFree[i]) Append(SELECT_FLOOR, i);
    for (int32_t i = 0; i < WallCount(); ++i)
        if (wallFree[i]) Append(SELECT_WALL, i);
}

void DeleteSelectedFloors() {
    static bool doomed[MAX_FLOORS];
    for (bool& d : doomed) d = false;
    const int count = doc.numSelected < MAX_SELECTION ? doc.numSelected : MAX_SELECTION;
    for (int i = 0; i < count; ++i) {
        const SelectionEntry& e = doc.selection[i];
        if (e.kind == SELECT_FLOOR && e.index >= 0 && e.index < MAX_FLOORS) doomed[e.index] = true;
    }
    int32_t kept = 0;
    // This compacts the table in place and keeps order. Deleting floors 1 and 3 of 0..4 moves
    // floors 2 and 4 to slots 1 and 2, and kept ends at 3.
    for (int32_t i = 0; i < FloorCount(); ++i) {
        if (doomed[i]) continue;
        if (kept != i) doc.floors[kept] = doc.floors[i];
        ++kept;
    }
    // The selection is emptied because the surviving floors have moved to new indices and the
    // walls are regenerated, so any old entry could name the wrong polygon.
    doc.numSelected = 0;
    doc.numFloors = kept;
    RegenerateWalls();
}

void NewMap() {
    // Only the counts are zeroed; the table contents stay but lie beyond every count.
    doc.numVertices = 0;
    doc.numFloors = 0;
    doc.numSelected = 0;
    doc.numWalls = 0;
    doc.numSideVertices = 0;
}

std::vector<int> SelectedFloors() {
    // The range test below comes before the seen lookup, so the vector sized by numFloors is never
    // indexed out of range.
    std::vector<bool> seen(doc.numFloors > 0 ? doc.numFloors : 0, false);
    std::vector<int> floors;
    // A negative numSelected gives a negative count, so the loop does not run.
    const int count = std::min<int>(doc.numSelected, MAX_SELECTION);
    for (int s = 0; s < count; ++s) {
        const SelectionEntry& entry = doc.selection[s];
        if (entry.kind != SELECT_FLOOR || entry.index < 0 || entry.index >= doc.numFloors) continue;
        if (seen[entry.index]) continue;
        seen[entry.index] = true;
        floors.push_back(entry.index);
    }
    return floors;
}

std::vector<uint16_t> SelectedFloorCorners() {
    std::vector<bool> seen(doc.numVertices > 0 ? doc.numVertices : 0, false);
    std::vector<uint16_t> corners;
    for (int f : SelectedFloors()) {
        const MapPolygon& p = doc.floors[f];
        // Polygons with any corner count other than 3 or 4 contribute no corners.
        const int n = p.vertexCount == 3 ? 3 : (p.vertexCount == 4 ? 4 : 0);
        for (int k = 0; k < n; ++k) {
            const uint16_t v = p.vertexIndex[k];
            // Vertex indices beyond the vertex table are skipped. A vertex shared by two selected
            // floors is listed once, at its first appearance.
            if (v >= seen.size() || seen[v]) continue;
            seen[v] = true;
            corners.push_back(v);
        }
    }
    return corners;
}
