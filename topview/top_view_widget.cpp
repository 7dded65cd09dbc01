// top_view_widget.cpp — the top view window (placeholder).
#include "topview/top_view_widget.h"

#include "shell/app_globals.h"
#include "shell/gl_support.h"

TopViewWidget::TopViewWidget(QWidget* parent) : QOpenGLWidget(parent) { setFormat(SetupPixelFormat()); }

QWidget* CreateTopView(QWidget* parent) {
    hTopWnd = new TopViewWidget(parent);
    return hTopWnd;
}
