// preview_widget.cpp — the 3D preview window: context, resize, paint, and the
// mouse rules for turning, height drags, flying and Shift-click picking.
#include "preview/preview_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <cstdio>

#include "document/preview_flight.h"
#include "preview/preview_camera.h"
#include "preview/preview_draw.h"
#include "preview/preview_eyedropper.h"
#include "preview/preview_keys.h"
#include "preview/preview_pick.h"
#include "preview/preview_psx_look.h"
#include "preview/walk_mode.h"
#include "ui/editing_state.h"
#include "ui/gl_support.h"
#include "ui/pointer_flags.h"
#include "ui/upload_textures.h"
#include "ui/view_host.h"

namespace {
constexpr int FLY_INTERVAL_MS = 10;

// Size of the widget in device pixels, as the frame buffer counts them.
int DevicePixels(int logical, qreal ratio) {
    return static_cast<int>(logical * ratio + 0.5);
}
} // namespace

PreviewWidget::PreviewWidget(QWidget* parent) : QOpenGLWidget(parent) {
    setFormat(SetupPixelFormat());
    setCursor(Qt::SizeAllCursor);
    flyForwardTimer_.setInterval(FLY_INTERVAL_MS);
    flyBackwardTimer_.setInterval(FLY_INTERVAL_MS);
    flyForwardTimer_.setTimerType(Qt::PreciseTimer);
    flyBackwardTimer_.setTimerType(Qt::PreciseTimer);
    connect(&flyForwardTimer_, &QTimer::timeout, this, [this] { FlyTimerStep(true); });
    connect(&flyBackwardTimer_, &QTimer::timeout, this, [this] { FlyTimerStep(false); });
    setFocusPolicy(Qt::ClickFocus); // a click gives the keys to the preview
    keyFlightTimer_.setInterval(FLY_INTERVAL_MS);
    keyFlightTimer_.setTimerType(Qt::PreciseTimer);
    connect(&keyFlightTimer_, &QTimer::timeout, this, [this] { KeyFlightStep(); });
    sinceKeyStep_.start();
    SetPickView(this);
}

PreviewWidget::~PreviewWidget() {
    if (PickView() == this) SetPickView(nullptr);
}

// The context is (re)created: projection and this context's copy of the textures.
// Qt makes a new context when the widget moves to another top-level window.
void PreviewWidget::initializeGL() {
    qreal ratio = devicePixelRatioF();
    SetPreviewProjection(DevicePixels(width(), ratio), DevicePixels(height(), ratio));
    UploadTextures();
}

void PreviewWidget::resizeGL(int width, int height) {
    qreal ratio = devicePixelRatioF();
    SetPreviewProjection(DevicePixels(width, ratio), DevicePixels(height, ratio));
    update();
    char text[64];
    std::snprintf(text, sizeof text, "%d %d", width, height);
    SetStatusText(text);
}

void PreviewWidget::paintGL() {
    if (PreviewPsxLook) {
        qreal ratio = devicePixelRatioF();
        DrawPreviewPsxLook(DevicePixels(width(), ratio), DevicePixels(height(), ratio));
    } else {
        DrawPreview();
    }
    ShowWalkStatus(); // while walking: the floor, and the console look's counts of this frame
}

void PreviewWidget::mousePressEvent(QMouseEvent* event) {
    int x = static_cast<int>(event->position().x());
    int y = static_cast<int>(event->position().y());
    int flags = PointerFlags(event);
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::AltModifier)) {
        TakeTextureAt(this, x, y);
    } else if (event->button() == Qt::LeftButton) {
        if (flags == (MK_LBUTTON | MK_SHIFT)) {
            TogglePickedPolygon(this, x, y);
            UpdateViews(VIEWS_MAP, VIEWS_LATER_THEN_NOW);
            update(); // the back buffer holds the pick colours until the next paint
        } else {
            PreviewDragStart(x, y);
        }
    } else if (event->button() == Qt::RightButton) {
        if (flags & MK_SHIFT)
            flyBackwardTimer_.start();
        else
            flyForwardTimer_.start();
    }
}

void PreviewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        flyForwardTimer_.stop();
        flyBackwardTimer_.stop();
    }
}

void PreviewWidget::mouseMoveEvent(QMouseEvent* event) {
    makeCurrent();
    int changed = PreviewDragMove(static_cast<int>(event->position().x()),
                                  static_cast<int>(event->position().y()), PointerFlags(event));
    if (changed == 1) {
        UpdateViews(VIEW_TOP, VIEWS_NOW);
        repaint();
    } else if (changed == 2) {
        update();
    }
}

// A second press within the double-click time does nothing: no pick, no drag
// anchor, no flying.
void PreviewWidget::mouseDoubleClickEvent(QMouseEvent*) {}

void PreviewWidget::FlyTimerStep(bool forward) {
    if (!WalkPreviewCameraStep(forward)) {
        if (forward)
            CameraStepForward();
        else
            CameraStepBackward();
    }
    update();
    UpdateViews(VIEW_TOP, VIEWS_LATER);
}

bool PreviewWidget::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsPreviewKey(key->key(), key->modifiers())) {
            event->accept();
            return true;
        }
    }
    return QOpenGLWidget::event(event);
}

// The distance flown is the pace times the time the keys were held, however often
// the timer manages to step: each step flies the time since the one before.
void PreviewWidget::KeyFlightStep() {
    const double seconds = sinceKeyStep_.nsecsElapsed() / 1e9;
    sinceKeyStep_.restart();
    if (!keysHeld_) return;
    if (!WalkPreviewCamera(keysHeld_, shiftHeld_, seconds)) FlyPreviewCamera(keysHeld_, shiftHeld_, seconds);
    update();
    UpdateViews(VIEW_TOP, VIEWS_LATER);
}

void PreviewWidget::keyPressEvent(QKeyEvent* event) {
    if (!IsPreviewKey(event->key(), event->modifiers())) return QOpenGLWidget::keyPressEvent(event);
    if (event->isAutoRepeat()) return;
    KeyFlightStep(); // what was held until now, at the old keys
    shiftHeld_ = event->key() == Qt::Key_Shift || (event->modifiers() & Qt::ShiftModifier);
    if (const int direction = FlightDirectionOfKey(event->key(), event->modifiers())) {
        keysHeld_ |= direction;
        keyFlightTimer_.start();
    }
    FrameByKey(event->key(), event->modifiers());
}

void PreviewWidget::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    KeyFlightStep();
    shiftHeld_ = event->key() == Qt::Key_Shift ? false : bool(event->modifiers() & Qt::ShiftModifier);
    keysHeld_ &= ~FlightDirectionsOfKeyCode(event->key());
    if (!keysHeld_) keyFlightTimer_.stop();
}

void PreviewWidget::focusOutEvent(QFocusEvent* event) {
    KeyFlightStep();
    keysHeld_ = 0;
    shiftHeld_ = false;
    keyFlightTimer_.stop();
    QOpenGLWidget::focusOutEvent(event);
}

void PreviewWidget::paintEvent(QPaintEvent* event) {
    QOpenGLWidget::paintEvent(event);
    ReportGlViewFault(this);
}
