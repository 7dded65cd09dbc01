// preview_keys.cpp — which keys fly or frame the preview camera (the preview's rows of
// the command table, with the designer's changes).
#include "preview/preview_keys.h"

#include <Qt>

#include "document/preview_flight.h"
#include "ui/key_bindings.h"
#include "ui/view_host.h"

namespace {

// The preview's command of a key pressed alone (Shift only speeds the flight).
int PreviewCommandOf(int key) {
    return CommandOfKey(PLACE_PREVIEW, key, Qt::NoModifier);
}

} // namespace

int FlightDirectionOfKey(int key) {
    switch (PreviewCommandOf(key)) {
    case IDK_FLY_FORWARD:
        return FLY_FORWARD;
    case IDK_FLY_BACK:
        return FLY_BACK;
    case IDK_FLY_LEFT:
        return FLY_LEFT;
    case IDK_FLY_RIGHT:
        return FLY_RIGHT;
    case IDK_FLY_DOWN:
        return FLY_DOWN;
    case IDK_FLY_UP:
        return FLY_UP;
    default:
        return 0;
    }
}

bool IsPreviewKey(int key, int modifiers) {
    if (modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
    return PreviewCommandOf(key) != 0 || key == Qt::Key_Shift;
}

bool FrameByKey(int key) {
    bool framed = false;
    const int command = PreviewCommandOf(key);
    if (command == IDK_FRAME_SELECTION) framed = FrameSelectionInPreview();
    if (command == IDK_FRAME_MAP) framed = FrameMapInPreview();
    if (framed) UpdateViews(VIEW_PREVIEW | VIEW_TOP, VIEWS_NOW);
    return framed;
}
