// top_view_widget.cpp — the top view window: its GL context, size and paint, and the
// conversion of mouse events into the top view's editing operations.
#include "topview/top_view_widget.h"

#include <GL/gl.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "document/map_document.h"
#include "topview/screen_to_world.h"
#include "topview/top_view_draw.h"
#include "topview/top_view_edit.h"
#include "topview/top_view_labels.h"
#include "topview/top_view_select.h"
#include "ui/gl_support.h"
#include "ui/key_bindings.h"
#include "ui/pointer_flags.h"
#include "ui/select_tool.h"
#include "ui/view_host.h"

namespace {
// The event's client position (negative or beyond the size while a drag holds the
// mouse), key and button state, and the view's size.
TopPointer PointerOf(const QWidget* view, const QMouseEvent* event) {
    TopPointer p;
    p.x = static_cast<int>(std::floor(event->position().x()));
    p.y = static_cast<int>(std::floor(event->position().y()));
    p.keys = PointerFlags(event) | ((event->modifiers() & Qt::AltModifier) ? TOP_ALT : 0);
    p.width = view->width();
    p.height = view->height();
    return p;
}
}  // namespace

// Creating the view resets the editing plane; the GL context follows on first show.
TopViewWidget::TopViewWidget(QWidget* parent) : QOpenGLWidget(parent) {
    setFormat(SetupPixelFormat());
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);  // plain pointer moves update the status line
    setFocusPolicy(Qt::ClickFocus);  // a click gives the plan the keys (arrows, Escape)
    doc.workPlane.x = 0;
    doc.workPlane.y = 0;
    doc.workPlane.z = 0;
}

void TopViewWidget::initializeGL() {
    const qreal ratio = devicePixelRatioF();
    InitTopProjection(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
}

void TopViewWidget::resizeGL(int width, int height) {
    const qreal ratio = devicePixelRatioF();
    glViewport(0, 0, static_cast<int>(width * ratio), static_cast<int>(height * ratio));
    update();
}

void TopViewWidget::paintGL() {
    PaintTopView();
    RefreshPointerField(); // the selection or its active edge may have changed
    if (!TopShowHeights) return;
    QPainter painter(this);
    PaintHeightLabels(painter, width(), height());
}

// The wheel zooms about the pointer: each notch (120) forward magnifies.
void TopViewWidget::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) return;
    const QPointF at = event->position();
    ZoomTopViewAbout(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())), width(),
                     height(), notches);
    UpdateViews(VIEW_TOP, VIEWS_LATER);
    event->accept();
}

// The select tool and a block being placed see each event first; with the select
// tool on, a left press that starts a rectangle selects as Shift + press does.
void TopViewWidget::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    TopPointer p = PointerOf(this, event);
    if (event->button() == Qt::LeftButton && !SelectToolLeftDown(p)) {
        if (SelectToolOn) p.keys |= MK_SHIFT;
        TopLeftButtonDown(p);
    } else if (event->button() == Qt::RightButton && !SelectToolRightDown(p)) {
        TopRightButtonDown(p);
    }
}

void TopViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    const TopPointer p = PointerOf(this, event);
    if (event->button() == Qt::LeftButton && !SelectToolLeftUp(p)) TopLeftButtonUp(p);
}

// Qt sends a double-click in place of the second press; the release that follows
// finds no drag begun and does nothing either.
void TopViewWidget::mouseDoubleClickEvent(QMouseEvent*) {}

void TopViewWidget::mouseMoveEvent(QMouseEvent* event) {
    const TopPointer p = PointerOf(this, event);
    TopMouseMove(p);
    SelectToolMove(p);
}

void TopViewWidget::keyPressEvent(QKeyEvent* event) {
    static const std::pair<int, TopKey> KEYS[] = {{IDK_MOVE_LEFT, TOP_KEY_LEFT},
                                                  {IDK_MOVE_RIGHT, TOP_KEY_RIGHT},
                                                  {IDK_MOVE_UP, TOP_KEY_UP},
                                                  {IDK_MOVE_DOWN, TOP_KEY_DOWN},
                                                  {IDK_CANCEL_PLACING, TOP_KEY_ESCAPE}};
    const int command = CommandOfKey(PLACE_TOP_VIEW, event->key(), event->modifiers());
    for (const auto& [id, key] : KEYS)
        if (command == id && TopViewKey(key)) return;
    QOpenGLWidget::keyPressEvent(event);
}

void TopViewWidget::paintEvent(QPaintEvent* event) {
    QOpenGLWidget::paintEvent(event);
    ReportGlViewFault(this);
}
