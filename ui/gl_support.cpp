// gl_support.cpp — the OpenGL error report and the GL views' surface format.
#include "ui/gl_support.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdio>

#include "document/host.h"

void GlErrorCheck(const char* source, int line, const char* callText) {
    GLenum code = glGetError();
    if (code == GL_NO_ERROR) return;
    const GLubyte* meaning = gluErrorString(code);
    char text[2048];
    std::snprintf(text, sizeof text, "Error in WM_CREATE\nglGetError (%d, 0x%x)\n %s %d\n%s\n%s",
                  static_cast<int>(code), static_cast<unsigned>(code), source, line, callText,
                  meaning ? reinterpret_cast<const char*>(meaning) : "");
    HostMessageBox(text, nullptr, false, ICON_NONE, BUTTONS_OK);
}

QSurfaceFormat SetupPixelFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(1, 1);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(0);
    format.setSamples(0);
    return format;
}
