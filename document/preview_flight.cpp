// preview_flight.cpp — key flying and framing for the preview camera.
#include "document/preview_flight.h"

#include <algorithm>
#include <cmath>

#include "document/map_document.h"
#include "document/selection_bounds.h"

namespace {

constexpr double HALF_FIELD_OF_VIEW = 22.5; // degrees: the preview's 45 degree field

// Moves the eye along the ground toward heading angle `degrees` (0 = the camera's
// forward at yaw 0), as the mouse's flying does but with pi itself, so that backward
// and sideways flights do not drift.
void FlyAlong(double degrees, double distance) {
    const double a = degrees / 180.0 * M_PI;
    doc.previewX -= std::sin(a) * distance;
    doc.previewZ += std::cos(a) * distance;
}

// The eye above and behind the box's centre, looking down at it along the heading.
void FrameBox(const WorldBox& b) {
    const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2, cz = (b.z0 + b.z1) / 2;
    const double radius = std::max(0.5 * std::hypot(b.x1 - b.x0, b.y1 - b.y0, b.z1 - b.z0), TILESIZE / 2.0);
    const double fit = 1.15 * radius / std::sin(HALF_FIELD_OF_VIEW / 180.0 * M_PI);
    const double distance = std::min(fit, FRAMING_MAX_DISTANCE);
    const double pitch = FRAMING_PITCH / 180.0 * M_PI;
    const double yaw = doc.previewYaw / 180.0 * M_PI;
    // The forward direction on the ground at this heading is (sin yaw, -cos yaw); up is -y.
    const double ground = distance * std::cos(pitch);
    const double eyeX = cx - ground * std::sin(yaw);
    const double eyeZ = cz + ground * std::cos(yaw);
    const double eyeY = cy - distance * std::sin(pitch);
    doc.previewX = -eyeX;
    doc.previewY = -eyeY;
    doc.previewZ = -eyeZ;
    doc.previewPitch = -FRAMING_PITCH; // negative pitch looks down
}

} // namespace

double KeyFlightPace(float moveSpeed) {
    return KEY_FLIGHT_PACE * std::sqrt(static_cast<double>(std::max(0.0f, moveSpeed)));
}

void FlyPreviewCamera(int directions, bool doubled, double seconds) {
    if (!(seconds > 0)) return;
    const double distance = KeyFlightPace(doc.moveSpeed) * seconds * (doubled ? 2.0 : 1.0);
    const double yaw = doc.previewYaw;
    if (directions & FLY_FORWARD) FlyAlong(yaw, distance);
    if (directions & FLY_BACK) FlyAlong(yaw + 180.0, distance);
    if (directions & FLY_LEFT) FlyAlong(yaw + 90.0, distance);
    if (directions & FLY_RIGHT) FlyAlong(yaw - 90.0, distance);
    // The eye is at -previewY and up is negative y.
    if (directions & FLY_UP) doc.previewY += distance;
    if (directions & FLY_DOWN) doc.previewY -= distance;
}

bool FrameSelectionInPreview() {
    WorldBox b;
    if (!SelectionBox(&b)) return false;
    FrameBox(b);
    return true;
}

bool FrameMapInPreview() {
    WorldBox b;
    if (!FloorsBox(&b)) return false;
    FrameBox(b);
    return true;
}
