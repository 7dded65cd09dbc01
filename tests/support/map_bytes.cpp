// map_bytes.cpp — the map's saved bytes without its view state.
#include "tests/support/map_bytes.h"

#include <cstring>

#include "document/map_file.h"

// The whole struct is zeroed first so its padding bytes are zero too, which operator== needs
// because it compares raw memory; view copies the raw bytes of the document from TopX up to misc1.
ViewState ViewState::Take() {
    ViewState v;
    std::memset(&v, 0, sizeof v);
    v.height = doc.workPlane.y;
    std::memcpy(v.view, &doc.TopX, sizeof v.view);
    v.renderMode = doc.RenderMode, v.moveSpeed = doc.moveSpeed, v.yaw = doc.previewYaw;
    return v;
}

void ViewState::Put() const {
    doc.workPlane.y = height;
    std::memcpy(&doc.TopX, view, sizeof view);
    doc.RenderMode = renderMode, doc.moveSpeed = moveSpeed, doc.previewYaw = yaw;
}

// Byte-wise comparison includes padding, so it is only meaningful for values built by Take or
// zeroed with memset.
bool ViewState::operator==(const ViewState& o) const {
    return std::memcmp(this, &o, sizeof *this) == 0;
}

// The live view state is put aside and a zeroed one put in its place before serializing, so two
// documents that differ only in view or editing height give the same bytes; the kept state is put
// back afterwards.
std::vector<uint8_t> MapBytes() {
    const ViewState kept = ViewState::Take();
    ViewState fixed;
    std::memset(&fixed, 0, sizeof fixed);
    fixed.Put();
    std::vector<uint8_t> bytes = SerializeMap();
    kept.Put();
    return bytes;
}

// Copies the first numSelected entries of the selection table, in table order.
std::vector<SelectionEntry> CurrentSelectionEntries() {
    return {doc.selection, doc.selection + doc.numSelected};
}

bool SameSelection(const std::vector<SelectionEntry>& a, const std::vector<SelectionEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].index != b[i].index) return false;
    return true;
}
