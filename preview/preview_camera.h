// preview_camera.h — the preview's projection, camera transform and mouse navigation.
#pragma once

#include "ui/pointer_flags.h"

// Mouse position at the last left-button press or drag step (client coordinates).
extern int PreviewLastMouseX;
extern int PreviewLastMouseY;

// Rebuilds the projection for a client area of width x height pixels: 45 degree
// perspective (aspect 1 when height is 0), near 1, far 5000, CamY lift, 180 degree
// turn about Z; identity modelview; viewport; depth test on.
void SetPreviewProjection(int width, int height);
// The same for a viewport of width x height pixels at (x, y) from the window's lower
// left corner.
void SetPreviewProjectionIn(int x, int y, int width, int height);

// Pushes the projection matrix and multiplies the camera onto it (pitch about X,
// yaw about Y, then the world translation). End with PopCameraTransform.
void PushCameraTransform();
void PopCameraTransform();

// A left press that is not a pick: records the drag anchor.
void PreviewDragStart(int x, int y);
// A mouse move with the given MK_ flags: turns (left only) or raises/lowers
// (Ctrl + left only); any other combination does nothing. Returns 1 when it turned
// (both views want an immediate repaint), 2 when it changed the height (the preview
// wants a repaint), 0 when nothing changed.
int PreviewDragMove(int x, int y, int flags);

// One flying step forward or backward along the heading (10 ms timer routines).
void CameraStepForward();
void CameraStepBackward();

// Puts the preview camera back to its start (height PREVIEW_START_HEIGHT) and
// repaints the preview and top view.
void ResetPreviewCamera();
