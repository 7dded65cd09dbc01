// texture_browser_widget.cpp — the texture browser window (placeholder).
#include "textures/texture_browser_widget.h"

#include "shell/app_globals.h"
#include "shell/gl_support.h"

// Starts at 0, which is BrowserScrollOffsetAt(0), the offset at the top scroll position.
int BrowserScrollOffset = 0;

TextureBrowserWidget::TextureBrowserWidget(QWidget* parent) : QOpenGLWidget(parent) {
    setFormat(SetupPixelFormat());
}

QWidget* CreateTextureBrowser(QWidget* parent) {
    // The widget is kept in hTextureWnd as well as returned; a non-null parent owns it under Qt's
    // parenting.
    hTextureWnd = new TextureBrowserWidget(parent);
    return hTextureWnd;
}

void BrowserReinit() {}
