// raise_selection.cpp — moving the selected floors' corners up or down.
#include "document/raise_selection.h"

#include <cstdint>
#include <vector>

#include "base/host.h"
#include "document/map_document.h"
#include "document/walls.h"

namespace {

// The corner records of the selected floors, each once (a loaded map may share one
// between polygons).
std::vector<uint16_t> SelectedFloorCorners() {
    std::vector<bool> seen(doc.numVertices > 0 ? doc.numVertices : 0, false);
    std::vector<uint16_t> corners;
    const int count = doc.numSelected < MAX_SELECTION ? doc.numSelected : MAX_SELECTION;
    for (int s = 0; s < count; ++s) {
        const SelectionEntry& entry = doc.selection[s];
        if (entry.kind != SELECT_FLOOR || entry.index < 0 || entry.index >= doc.numFloors) continue;
        const MapPolygon& p = doc.floors[entry.index];
        const int n = p.vertexCount == 3 ? 3 : (p.vertexCount == 4 ? 4 : 0);
        for (int k = 0; k < n; ++k) {
            const uint16_t v = p.vertexIndex[k];
            if (v >= seen.size() || seen[v]) continue;
            seen[v] = true;
            corners.push_back(v);
        }
    }
    return corners;
}

} // namespace

bool MoveSelectedFloors(int dy) {
    const std::vector<uint16_t> corners = SelectedFloorCorners();
    if (corners.empty()) return false;
    for (uint16_t v : corners) {
        const int y = doc.vertices[v].y + dy;
        if (y < INT16_MIN || y > INT16_MAX) {
            HostBeepSound(BEEP_WARNING);
            return false;
        }
    }
    for (uint16_t v : corners)
        doc.vertices[v].y = static_cast<int16_t>(doc.vertices[v].y + dy);
    RegenerateWalls();
    return true;
}
