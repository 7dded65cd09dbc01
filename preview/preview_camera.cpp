// preview_camera.cpp — the preview's projection, camera transform, turning, height
// drags, flying steps and the camera reset.
#include "preview/preview_camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>

#include "document/map_document.h"
#include "ui/gl_support.h"
#include "ui/view_host.h"

int PreviewLastMouseX = 0;
int PreviewLastMouseY = 0;

namespace {
// The flying and heading maths use this rounded value of pi on purpose: stored
// cameras and the top view's marker agree with it.
constexpr double CAMERA_PI = 3.142;
constexpr double TURN_STEP = 5.0;        // degrees per drag message
constexpr double HEIGHT_STEP_UNIT = 5.0; // height change per drag message, times moveSpeed
constexpr double FLY_STEP = 10.0;        // distance per flying step, times moveSpeed

// Writes a "Camera at (...)" text with the given format into the status line.
void ShowCameraStatus(const char* format, double a, double b, double c) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c);
    SetStatusText(text);
}

// Moves the camera one flying step along heading angle a (radians).
void FlyStep(double a) {
    doc.previewX -= std::sin(a) * FLY_STEP * doc.moveSpeed;
    doc.previewZ += std::cos(a) * FLY_STEP * doc.moveSpeed;
}
} // namespace

void SetPreviewProjection(int width, int height) {
    SetPreviewProjectionIn(0, 0, width, height);
}

void SetPreviewProjectionIn(int x, int y, int width, int height) {
    double aspect = height == 0 ? 1.0 : static_cast<double>(width) / static_cast<double>(height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, aspect, 1.0, 5000.0);
    glTranslated(0.0, doc.CamY, 0);
    GL_CHECK(GL_SOURCE_PREVIEW, "glTranslated (0.0, CamY, 0)");
    glRotated(180, 0, 0, 1);
    GL_CHECK(GL_SOURCE_PREVIEW, "glRotated (180, 0,0,1);");
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(x, y, width, height);
    glEnable(GL_DEPTH_TEST);
}

void PushCameraTransform() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glRotatef(static_cast<float>(doc.previewPitch), 1, 0, 0);
    glRotatef(static_cast<float>(doc.previewYaw), 0, 1, 0);
    glTranslated(doc.previewX, doc.previewY, doc.previewZ);
}

void PopCameraTransform() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
}

void PreviewDragStart(int x, int y) {
    PreviewLastMouseX = x;
    PreviewLastMouseY = y;
}

int PreviewDragMove(int x, int y, int flags) {
    if (flags == MK_LBUTTON) {
        if (y < PreviewLastMouseY) doc.previewPitch += TURN_STEP;
        if (y > PreviewLastMouseY) doc.previewPitch -= TURN_STEP;
        if (x < PreviewLastMouseX) doc.previewYaw += TURN_STEP;
        if (x > PreviewLastMouseX) doc.previewYaw -= TURN_STEP;
        PreviewLastMouseY = y;
        PreviewLastMouseX = x;
        ShowCameraStatus("Camera at (%2.0g, %2.0g, %2.0g)", doc.previewPitch, doc.CamY, doc.cameraSpare);
        return 1;
    }
    if (flags == (MK_LBUTTON | MK_CONTROL)) {
        if (y < PreviewLastMouseY) doc.previewY += doc.moveSpeed * HEIGHT_STEP_UNIT;
        if (y > PreviewLastMouseY) doc.previewY -= doc.moveSpeed * HEIGHT_STEP_UNIT;
        PreviewLastMouseY = y;
        PreviewLastMouseX = x;
        ShowCameraStatus("Camera at (%.2g, %.2g, %.2g)", doc.previewPitch, doc.previewY, doc.cameraSpare);
        return 2;
    }
    return 0;
}

void CameraStepForward() {
    FlyStep(doc.previewYaw / 180.0 * CAMERA_PI);
}

void CameraStepBackward() {
    FlyStep((doc.previewYaw + 180.0) / 180.0 * CAMERA_PI);
}

void ResetPreviewCamera() {
    doc.previewPitch = 0;
    doc.CamY = 0;
    doc.cameraSpare = 0;
    doc.previewX = 0;
    doc.previewY = PREVIEW_START_HEIGHT;
    doc.previewZ = 0;
    ShowCameraStatus("Camera at (%2.0f, %2.0f, %2.0f)", doc.previewPitch, doc.CamY, doc.cameraSpare);
    UpdateViews(VIEWS_MAP, VIEWS_LATER_THEN_NOW);
}
