// texture_browser_widget.h — the texture browser window.
#pragma once

#include <QOpenGLWidget>

class TextureBrowserWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit TextureBrowserWidget(QWidget* parent = nullptr);
};
