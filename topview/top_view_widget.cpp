// top_view_widget.cpp — the top view window: its GL context, size and paint, and the
// conversion of mouse events into the top view's editing operations.
#include "topview/top_view_widget.h"

#include <GL/gl.h>

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "document/map_document.h"
#include "topview/top_view.h"
#include "topview/top_view_labels.h"
#include "ui/gl_support.h"
#include "ui/pointer_flags.h"
#include "ui/view_host.h"

namespace {
// The event's client position (negative or beyond the size while a drag holds the
// mouse), key and button state, and the view's size.
TopPointer PointerOf(const QWidget* view, const QMouseEvent* event) {
    TopPointer p;
    p.x = static_cast<int>(std::floor(event->position().x()));
    p.y = static_cast<int>(std::floor(event->position().y()));
    p.keys = PointerFlags(event);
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

void TopViewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        TopLeftButtonDown(PointerOf(this, event));
    else if (event->button() == Qt::RightButton)
        TopRightButtonDown(PointerOf(this, event));
}

void TopViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) TopLeftButtonUp(PointerOf(this, event));
}

void TopViewWidget::mouseMoveEvent(QMouseEvent* event) { TopMouseMove(PointerOf(this, event)); }

void TopViewWidget::paintEvent(QPaintEvent* event) {
    QOpenGLWidget::paintEvent(event);
    ReportGlViewFault(this);
}
