// upload_textures.h — the library's textures as GL texture objects.
//
// A texture is known by its slot index everywhere. Qt's GL views in one window share
// their texture names with each other and with Qt's own frame-buffer textures, so
// a slot cannot simply take the GL name equal to its index: that would overwrite
// the views' frame buffers. Each share group instead holds one GL name per slot,
// obtained from glGenTextures, and SlotTextureName translates.
#pragma once

#include <GL/gl.h>

// The GL texture name of slot `texId` in the current context's share group; 0 (the
// default texture, left empty) for a slot never uploaded there or out of range.
GLuint SlotTextureName(int texId);

// Defines every filled texture slot as a GL texture in the current context.
void UploadTextures();
