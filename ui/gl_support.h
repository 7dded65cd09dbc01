// gl_support.h — the OpenGL error report and the surface format every GL view asks for.
#pragma once

#include <QSurfaceFormat>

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
