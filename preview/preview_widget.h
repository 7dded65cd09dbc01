// preview_widget.h — the 3D preview window.
#pragma once

#include <QOpenGLWidget>

class PreviewWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit PreviewWidget(QWidget* parent = nullptr);
};
