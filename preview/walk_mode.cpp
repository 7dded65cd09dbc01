// walk_mode.cpp — Preview > Walk over the preview camera: key and mouse steps by the
// walk rules, the settling fall and the status line.
#include "preview/walk_mode.h"

#include <QElapsedTimer>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <string>

#include "document/map_document.h"
#include "document/preview_flight.h"
#include "preview/preview_psx_look.h"
#include "psxlook/psx_look.h"
#include "ui/editing_state.h"
#include "ui/view_host.h"

namespace {

constexpr int SETTLE_INTERVAL_MS = 10;
// The mouse's flying distance at move speed 1 (one 10 ms step).
constexpr double MOUSE_STEP = 10.0;

bool walking = false;    // Preview > Walk
QElapsedTimer sinceStep; // time since the last walk step, for the fall

QTimer& SettleTimer();

WalkPlace CameraPlace() {
    return WalkPlace{-doc.previewX, -doc.previewZ, -doc.previewY};
}

// One step of the walk from the camera by (dx, dz) on the ground; the fall takes the
// time since the step before. Keeps the settling timer running while the eye falls.
void StepCamera(double dx, double dz) {
    const double seconds = sinceStep.isValid() ? sinceStep.nsecsElapsed() / 1e9 : 0.0;
    sinceStep.restart();
    const WalkResult r = WalkStep(CameraPlace(), dx, dz, std::min(seconds, 0.1), WalkRulesInUse);
    doc.previewX = -r.place.x;
    doc.previewZ = -r.place.z;
    doc.previewY = -r.place.eyeY;
    if (r.settling)
        SettleTimer().start();
    else
        SettleTimer().stop();
    UpdateViews(VIEW_PREVIEW | VIEW_TOP, VIEWS_LATER);
}

QTimer& SettleTimer() {
    static QTimer* timer = [] {
        auto* t = new QTimer;
        t->setInterval(SETTLE_INTERVAL_MS);
        t->setTimerType(Qt::PreciseTimer);
        QObject::connect(t, &QTimer::timeout, [] {
            if (walking) StepCamera(0, 0);
        });
        return t;
    }();
    return *timer;
}

// The ground move of `distance` toward heading `degrees`, as the flying keys move.
void AddAlong(double degrees, double distance, double* dx, double* dz) {
    const double a = degrees / 180.0 * M_PI;
    *dx += std::sin(a) * distance;
    *dz -= std::cos(a) * distance;
}

} // namespace

bool PreviewWalkOn() {
    return walking;
}

void SetPreviewWalk(bool on) {
    walking = on;
    if (on) {
        sinceStep.invalidate();
        StepCamera(0, 0);
        ShowWalkStatus();
    } else {
        SettleTimer().stop();
    }
    UpdateViews(VIEW_PREVIEW | VIEW_TOP | VIEW_TITLE, VIEWS_LATER);
}

bool WalkPreviewCamera(int directions, bool doubled, double seconds) {
    if (!walking) return false;
    const double distance = KeyFlightPace(doc.moveSpeed) * std::max(0.0, seconds) * (doubled ? 2.0 : 1.0);
    const double yaw = doc.previewYaw;
    double dx = 0, dz = 0;
    if (directions & FLY_FORWARD) AddAlong(yaw, distance, &dx, &dz);
    if (directions & FLY_BACK) AddAlong(yaw + 180.0, distance, &dx, &dz);
    if (directions & FLY_LEFT) AddAlong(yaw + 90.0, distance, &dx, &dz);
    if (directions & FLY_RIGHT) AddAlong(yaw - 90.0, distance, &dx, &dz);
    StepCamera(dx, dz);
    return true;
}

bool WalkPreviewCameraStep(bool forward) {
    if (!walking) return false;
    double dx = 0, dz = 0;
    AddAlong(doc.previewYaw + (forward ? 0.0 : 180.0), MOUSE_STEP * doc.moveSpeed, &dx, &dz);
    StepCamera(dx, dz);
    return true;
}

void ShowWalkStatus() {
    if (!walking) return;
    const WalkPlace p = CameraPlace();
    double y = 0;
    const int floor = WalkFloorUnder(p.x, p.z, &y);
    char text[160];
    int n = floor < 0 ? std::snprintf(text, sizeof text, "Walking: no floor under the camera")
                      : std::snprintf(text, sizeof text, "Walking on floor %d, height %.0f", floor, y);
    if (PreviewPsxLook && n > 0 && n < static_cast<int>(sizeof text)) {
        const PsxLookStats& s = LastPreviewPsxLookStats();
        if (s.considered >= 0)
            std::snprintf(text + n, sizeof text - n,
                          "; PlayStation Look: %d considered, %d drawn, %d dropped", s.considered, s.drawn,
                          s.dropped);
    }
    if (std::string(StatusText()) == text) return;
    SetStatusText(text);
}
