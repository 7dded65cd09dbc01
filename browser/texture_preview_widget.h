// texture_preview_widget.h — the popup showing the chosen texture enlarged while the
// right mouse button is held in the texture browser. It has its own GL context
// (hTexturePreviewOGL), made when the popup opens and deleted when it closes.
#pragma once

#include <QOpenGLWidget>

class TexturePreviewWidget : public QOpenGLWidget {
    Q_OBJECT
  public:
    // A frameless top-level window owned by owner; the browser places and shows it.
    explicit TexturePreviewWidget(QWidget* owner);
    ~TexturePreviewWidget() override;

  protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
};

// The open popup, or nullptr; there is at most one.
extern TexturePreviewWidget* hTexturePreviewWnd;
