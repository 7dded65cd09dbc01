// gl_support.h — the OpenGL error report, the surface format every GL view asks for,
// and the report of a view that got no usable surface or context.
#pragma once

#include <QSurfaceFormat>

class QOpenGLWidget;

// Source names the OpenGL error reports give for each part of the program.
#define GL_SOURCE_SHELL "Rurozaz"
#define GL_SOURCE_PREVIEW "Preview"
#define GL_SOURCE_TOPVIEW "Topview"
#define GL_SOURCE_TEXTURE "TEXTURE"
#define GL_SOURCE_SAVE "save"
#define GL_SOURCE_PVS "pvs"

// Reads glGetError; a non-zero code is shown in a message box (no owner, default
// caption, OK) naming the code, the source, the line and the checked call's text.
void GlErrorCheck(const char* source, int line, const char* callText);
#define GL_CHECK(source, callText) GlErrorCheck(source, __LINE__, callText)

// The pixel format of the GL views: RGBA 8 bits per channel, double-buffered,
// depth buffer, no stencil, no multisampling (picking reads exact colours back).
QSurfaceFormat SetupPixelFormat();

// What keeps a GL view from drawing.
enum GlViewFault {
    GL_VIEW_OK,
    GL_VIEW_NO_FORMAT,  // no suitable surface format: "ChoosePixelFormat failed"
    GL_VIEW_NO_CONTEXT, // the context cannot be created or made current: "SetPixelFormat failed"
};

// The fault of `view` once Qt has tried to give it its surface and context: none, or
// one that is not valid, is GL_VIEW_NO_CONTEXT; a context with fewer than 8 bits of
// red, green or blue, or without a depth buffer, is GL_VIEW_NO_FORMAT.
GlViewFault CheckGlView(QOpenGLWidget* view);

// Called by each GL view after it painted: the first time CheckGlView finds a fault
// in this view, its message (caption "Error") goes to the host once the paint is over.
void ReportGlViewFault(QOpenGLWidget* view);

// For tests: every view's CheckGlView answers `fault` (GL_VIEW_OK: the real answer).
void InjectGlViewFault(GlViewFault fault);
