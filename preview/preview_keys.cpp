// preview_keys.cpp — which keys fly or frame the preview camera.
#include "preview/preview_keys.h"

#include <Qt>

#include "document/preview_flight.h"
#include "ui/view_host.h"

int FlightDirectionOfKey(int key) {
    switch (key) {
    case Qt::Key_W:
    case Qt::Key_Up:
        return FLY_FORWARD;
    case Qt::Key_S:
    case Qt::Key_Down:
        return FLY_BACK;
    case Qt::Key_A:
    case Qt::Key_Left:
        return FLY_LEFT;
    case Qt::Key_D:
    case Qt::Key_Right:
        return FLY_RIGHT;
    case Qt::Key_Q:
        return FLY_DOWN;
    case Qt::Key_E:
        return FLY_UP;
    default:
        return 0;
    }
}

bool IsPreviewKey(int key, int modifiers) {
    if (modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
    return FlightDirectionOfKey(key) != 0 || key == Qt::Key_F || key == Qt::Key_Home || key == Qt::Key_Shift;
}

bool FrameByKey(int key) {
    bool framed = false;
    if (key == Qt::Key_F) framed = FrameSelectionInPreview();
    if (key == Qt::Key_Home) framed = FrameMapInPreview();
    if (framed) UpdateViews(VIEW_PREVIEW | VIEW_TOP, VIEWS_NOW);
    return framed;
}
