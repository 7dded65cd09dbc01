// height_commands.cpp — editing height, active edge and "Assign To Selected".
#include "document/height_commands.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "document/map_document.h"

namespace {

// The floor polygon named by selection entry s, or nullptr when it names no floor.
MapPolygon* SelectedFloor(int s) {
    // s is not checked against numSelected, so callers keep it inside the selection; an entry that
    // is a wall, or whose index is outside the floor table, gives nullptr.
    const SelectionEntry& entry = doc.selection[s];
    if (entry.kind != SELECT_FLOOR || entry.index < 0 || entry.index >= doc.numFloors) return nullptr;
    return &doc.floors[entry.index];
}

// Writes only the corner's y and skips a vertex index at or past numVertices, leaving that corner
// as it was.
void SetCornerHeight(const MapPolygon& polygon, int corner) {
    int v = polygon.vertexIndex[corner];
    if (v < doc.numVertices) doc.vertices[v].y = doc.workPlane.y;
}

}  // namespace

bool ParseEditingHeight(const char* text, int16_t* height) {
    if (!text) return false;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    // One sign may come before the digits, with no blank between. So "-12 " passes and gives -12,
    // while "+ 5" and "" are refused before strtol runs.
    const char* digits = text + (*text == '+' || *text == '-');
    if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
    char* end = nullptr;
    // Reset here so that ERANGE can only come from this strtol call.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    // strtol accepts "40000", but it is outside the int16_t range, so the text is refused and
    // *height stays as it was.
    if (*end != '\0' || errno == ERANGE || value < INT16_MIN || value > INT16_MAX) return false;
    *height = static_cast<int16_t>(value);
    return true;
}

bool StepEditingHeight(int step) {
    // Only the height before the step is checked, so 8160 steps up to 8224 and the next step up is
    // refused.
    if (step > 0 && doc.workPlane.y >= EDITING_HEIGHT_LIMIT) return false;
    if (step < 0 && doc.workPlane.y <= -EDITING_HEIGHT_LIMIT) return false;
    doc.workPlane.y = (int16_t)(doc.workPlane.y + step);
    return true;
}

bool MoveActiveEdgeToEditingHeight(int activeEdge) {
    if (doc.numSelected != 1) return false;
    MapPolygon* polygon = SelectedFloor(0);
    if (!polygon) return false;
    // The edge's corners modulo 4, kept non-negative for any counter value.
    int first = ((activeEdge % 4) + 4) % 4;
    SetCornerHeight(*polygon, first);
    SetCornerHeight(*polygon, (first + 1) % 4);
    return true;
}

int AssignEditingHeightToSelected() {
    int assigned = 0;
    // Clamping keeps the loop inside the selection table, and a negative count runs no pass.
    int count = doc.numSelected < MAX_SELECTION ? doc.numSelected : MAX_SELECTION;
    for (int s = 0; s < count; ++s) {
        MapPolygon* polygon = SelectedFloor(s);
        // Triangles and walls are skipped and are not counted in the result.
        if (!polygon || polygon->vertexCount != 4) continue;
        for (int corner = 0; corner < 4; ++corner) SetCornerHeight(*polygon, corner);
        assigned++;
    }
    return assigned;
}
