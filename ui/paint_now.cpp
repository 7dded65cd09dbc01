// paint_now.cpp — a window painted before the call returns, GL views included.
#include "ui/paint_now.h"

#include <QEvent>
#include <QObject>
#include <QOpenGLWidget>

namespace {

// Notes whether a paint event reached the widget it watches.
class PaintSeen : public QObject {
  public:
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) seen = true;
        return false;
    }
};

} // namespace

void PaintNow(QWidget* window) {
    auto* gl = qobject_cast<QOpenGLWidget*>(window);
    if (!gl) {
        window->repaint();
        return;
    }
    PaintSeen watch;
    gl->installEventFilter(&watch);
    gl->repaint();
    gl->removeEventFilter(&watch);
    // grabFramebuffer runs paintGL into the view's frame buffer straight away; a view
    // that was never shown has no frame buffer and nothing to draw.
    if (!watch.seen && gl->isVisible() && gl->isValid()) gl->grabFramebuffer();
}
