// gl_support.cpp — the OpenGL error report and the GL views' surface format.
#include "ui/gl_support.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPointer>
#include <cstdio>

#include "base/host.h"

void GlErrorCheck(const char* source, int line, const char* callText) {
    // glGetError returns one pending code per call, so any further errors stay queued for the next
    // check.
    GLenum code = glGetError();
    if (code == GL_NO_ERROR) return;
    const GLubyte* meaning = gluErrorString(code);
    char text[2048];
    // snprintf truncates the message to the 2048-byte buffer. The code appears in both decimal and
    // hex.
    std::snprintf(text, sizeof text, "Error in WM_CREATE\nglGetError (%d, 0x%x)\n %s %d\n%s\n%s",
                  static_cast<int>(code), static_cast<unsigned>(code), source, line, callText,
                  meaning ? reinterpret_cast<const char*>(meaning) : "");
    HostMessageBox(text, nullptr, false, ICON_NONE, BUTTONS_OK);
}

QSurfaceFormat SetupPixelFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    // Requests a 1.1 compatibility context, so fixed-function calls such as glShadeModel and
    // glTexParameterf remain available.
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

namespace {
// A test override; while it is GL_VIEW_OK, CheckGlView inspects the real context.
GlViewFault injectedFault = GL_VIEW_OK;
// The flag is stored as a property on each widget, so each view reports its fault at most once,
// independently of the others.
constexpr const char* FAULT_REPORTED = "glViewFaultReported"; // property set once reported

// Known and below what exact colour picking needs.
bool TooFewBits(int bits) {
    // A negative size, as an unset QSurfaceFormat reports (-1), counts as unknown and is not
    // rejected.
    return bits >= 0 && bits < 8;
}
} // namespace

void InjectGlViewFault(GlViewFault fault) {
    injectedFault = fault;
}

GlViewFault CheckGlView(QOpenGLWidget* view) {
    // The injected fault is returned before the view's context is touched.
    if (injectedFault != GL_VIEW_OK) return injectedFault;
    QOpenGLContext* context = view->context();
    if (!context || !context->isValid() || !view->isValid()) return GL_VIEW_NO_CONTEXT;
    QSurfaceFormat format = context->format();
    if (TooFewBits(format.redBufferSize()) || TooFewBits(format.greenBufferSize()) ||
        TooFewBits(format.blueBufferSize()) || format.depthBufferSize() == 0)
        return GL_VIEW_NO_FORMAT;
    return GL_VIEW_OK;
}

void ReportGlViewFault(QOpenGLWidget* view) {
    // The flag is set only once a fault is found, so a healthy view is checked again on every
    // paint.
    if (view->property(FAULT_REPORTED).toBool()) return;
    GlViewFault fault = CheckGlView(view);
    if (fault == GL_VIEW_OK) return;
    // The flag is set before the message is queued, so a repaint that comes before the box appears
    // cannot queue a second message.
    view->setProperty(FAULT_REPORTED, true);
    // Every fault other than GL_VIEW_NO_FORMAT uses the second text. Both texts are string
    // literals, so the captured pointer is still valid when the queued lambda runs.
    const char* text = fault == GL_VIEW_NO_FORMAT ? "ChoosePixelFormat failed" : "SetPixelFormat failed";
    // A message box must not run inside a paint event: it follows from the event loop.
    QMetaObject::invokeMethod(
        view, [text] { HostMessageBox(text, "Error", false, ICON_NONE, BUTTONS_OK); }, Qt::QueuedConnection);
}
