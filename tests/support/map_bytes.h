// map_bytes.h — the map as its saved bytes, apart from what undo and redo leave alone
// (the view state and the editing height), for comparing documents in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/map_document.h"

// The view state and the editing height, which undo and redo leave alone.
struct ViewState {
    int16_t height;
    uint8_t view[offsetof(MapDocument, misc1) - offsetof(MapDocument, TopX)];
    int32_t renderMode;
    float moveSpeed;
    double yaw;

    static ViewState Take();
    void Put() const;
    bool operator==(const ViewState& o) const;
};

// The map file bytes, with the view state and the editing height set to fixed values.
std::vector<uint8_t> MapBytes();

// The selection table as it is now.
std::vector<SelectionEntry> CurrentSelectionEntries();
// True when both hold the same entries in the same order.
bool SameSelection(const std::vector<SelectionEntry>& a, const std::vector<SelectionEntry>& b);
