// preview_keys.cpp — which keys fly or frame the preview camera (the preview's rows of
// the command table, with the designer's changes).
#include "preview/preview_keys.h"

#include <Qt>

#include "document/preview_flight.h"
#include "ui/key_bindings.h"
#include "ui/view_host.h"

namespace {

// The flying commands and their directions.
const struct {
    int command;
    int direction;
} FLIGHTS[] = {
    {IDK_FLY_FORWARD, FLY_FORWARD}, {IDK_FLY_BACK, FLY_BACK}, {IDK_FLY_LEFT, FLY_LEFT},
    {IDK_FLY_RIGHT, FLY_RIGHT},     {IDK_FLY_DOWN, FLY_DOWN}, {IDK_FLY_UP, FLY_UP},
};

// The preview's command of a key pressed with `modifiers` (Shift only speeds the
// flight, so it does not count).
int PreviewCommandOf(int key, int modifiers) {
    return CommandOfKey(PLACE_PREVIEW, key, Qt::KeyboardModifiers(modifiers) & ~Qt::ShiftModifier);
}

} // namespace

int FlightDirectionOfKey(int key, int modifiers) {
    const int command = PreviewCommandOf(key, modifiers);
    for (const auto& f : FLIGHTS)
        if (f.command == command) return f.direction;
    return 0;
}

int FlightDirectionsOfKeyCode(int key) {
    int directions = 0;
    for (const auto& f : FLIGHTS)
        for (const QKeySequence& k : KeysOf(f.command))
            if (!k.isEmpty() && k[0].key() == key) directions |= f.direction;
    return directions;
}

bool IsPreviewKey(int key, int modifiers) {
    return PreviewCommandOf(key, modifiers) != 0 || key == Qt::Key_Shift;
}

bool FrameByKey(int key, int modifiers) {
    bool framed = false;
    const int command = PreviewCommandOf(key, modifiers);
    if (command == IDK_FRAME_SELECTION) framed = FrameSelectionInPreview();
    if (command == IDK_FRAME_MAP) framed = FrameMapInPreview();
    if (framed) UpdateViews(VIEW_PREVIEW | VIEW_TOP, VIEWS_NOW);
    return framed;
}
