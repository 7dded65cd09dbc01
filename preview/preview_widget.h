// preview_widget.h — the 3D preview window: a GL view with its own context that
// turns Qt's mouse events into the preview's navigation and picking operations.
#pragma once

#include <QOpenGLWidget>
#include <QTimer>

class PreviewWidget : public QOpenGLWidget {
    Q_OBJECT
  public:
    explicit PreviewWidget(QWidget* parent = nullptr);
    ~PreviewWidget() override;

  protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    // Paints, then reports a missing surface format or context once.
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void FlyTimerStep(bool forward);

    QTimer flyForwardTimer_;  // timer 0: CameraStepForward every 10 ms
    QTimer flyBackwardTimer_; // timer 1: CameraStepBackward every 10 ms
};
