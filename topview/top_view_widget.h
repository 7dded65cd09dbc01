// top_view_widget.h — the top view (plan) window: an OpenGL widget that turns Qt
// events into the top view's operations (topview/top_view_edit.h, top_view_draw.h).
#pragma once

#include <QOpenGLWidget>

class QMouseEvent;

class TopViewWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit TopViewWidget(QWidget* parent = nullptr);

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    // Paints, then reports a missing surface format or context once.
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The second press of a double-click does nothing: two quick clicks are one click.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Arrows move the selected tiles, Escape cancels a block being placed.
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
