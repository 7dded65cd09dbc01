// top_view_widget.h — the top view (plan) window.
#pragma once

#include <QOpenGLWidget>

class TopViewWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit TopViewWidget(QWidget* parent = nullptr);
};
