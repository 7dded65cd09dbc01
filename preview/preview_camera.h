// preview_camera.h — the preview's projection, camera transform and mouse navigation.
#pragma once

// Mouse and key state of a mouse message, as bits (the classic MK_ values). The
// navigation rules compare the whole set, so only exact combinations act.
constexpr int MK_LBUTTON = 0x0001;
constexpr int MK_RBUTTON = 0x0002;
constexpr int MK_SHIFT = 0x0004;
constexpr int MK_CONTROL = 0x0008;
constexpr int MK_MBUTTON = 0x0010;
constexpr int MK_XBUTTON1 = 0x0020;
constexpr int MK_XBUTTON2 = 0x0040;

// Mouse position at the last left-button press or drag step (client coordinates).
extern int PreviewLastMouseX;
extern int PreviewLastMouseY;

// Rebuilds the projection for a client area of width x height pixels: 45 degree
// perspective (aspect 1 when height is 0), near 1, far 5000, CamY lift, 180 degree
// turn about Z; identity modelview; viewport; depth test on.
void SetPreviewProjection(int width, int height);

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
