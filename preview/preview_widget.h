// preview_widget.h — the 3D preview window: a GL view with its own context that
// turns Qt's mouse events into the preview's navigation and picking operations.
#pragma once

#include <QElapsedTimer>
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
    // The keys (preview/preview_keys.h): taken before the menus' shortcuts.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void FlyTimerStep(bool forward);
    // Flies the held keys' directions for the time since the last key step.
    void KeyFlightStep();

    int keysHeld_ = 0;           // FLY_ flags of the flying keys held down
    bool shiftHeld_ = false;     // Shift doubles the pace
    QTimer keyFlightTimer_;      // steps the key flight while a flying key is held
    QElapsedTimer sinceKeyStep_; // time since the last key flight step

    QTimer flyForwardTimer_;  // timer 0: CameraStepForward every 10 ms
    QTimer flyBackwardTimer_; // timer 1: CameraStepBackward every 10 ms
};
