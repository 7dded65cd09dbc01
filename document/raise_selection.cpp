// raise_selection.cpp — moving the selected floors' corners up or down.
#include "document/raise_selection.h"

#include <cstdint>
#include <vector>

#include "base/host.h"
#include "document/map_document.h"
#include "document/selection.h"
#include "document/walls.h"

// Every corner is checked before any is changed, so a refused move leaves all heights as they
// were. For example, a corner at 32760 raised by 10 would reach 32770, above INT16_MAX (32767), so
// the call beeps and nothing moves.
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
