// ground_edits.cpp — the undoable steps of shaping the ground.
#include "document/ground_edits.h"

#include "document/map_edits.h"

// Each edit wraps one shaping call between BeginEdit and EndEdit. The shaping call's own result is
// ignored, and EndEdit reports whether a step was recorded. A refusal message from the shaping
// call therefore leaves no step behind.
bool EditRamp(int from, int to, RampDirection direction, bool stepsOf64) {
    BeginEdit("Ramp");
    RampSelectedFloors(from, to, direction, stepsOf64);
    return EndEdit();
}

bool EditStairs(int from, int to, RampDirection direction, int steps) {
    BeginEdit("Stairs");
    StairSelectedFloors(from, to, direction, steps);
    return EndEdit();
}

bool EditSetTileCorners(const int heights[4]) {
    BeginEdit("Set Corner Heights");
    SetSelectedTileCorners(heights);
    return EndEdit();
}

bool EditFlattenSelection(int height) {
    BeginEdit("Set Corner Heights");
    FlattenSelectedFloors(height);
    return EndEdit();
}

bool EditSmooth() {
    BeginEdit("Smooth");
    SmoothSelectedFloors();
    return EndEdit();
}
