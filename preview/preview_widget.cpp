// preview_widget.cpp — the 3D preview window (placeholder).
#include "preview/preview_widget.h"

#include "shell/app_globals.h"
#include "shell/gl_support.h"

PreviewWidget::PreviewWidget(QWidget* parent) : QOpenGLWidget(parent) { setFormat(SetupPixelFormat()); }

QWidget* CreatePreview(QWidget* parent) {
    hPreviewWnd = new PreviewWidget(parent);
    return hPreviewWnd;
}

void ResetPreviewCamera() {}
void UploadTextures() {}
