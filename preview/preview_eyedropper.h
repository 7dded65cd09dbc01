// preview_eyedropper.h — Alt + click in the preview: the texture of the polygon under
// the pointer becomes the current texture.
#pragma once

class QOpenGLWidget;

// Picks the polygon at client position (x, y) of `preview` (origin at the top left) and
// makes its texture the current one (ui/eyedropper.h). False when the pointer is over
// no polygon or the polygon has no texture of the library.
bool TakeTextureAt(QOpenGLWidget* preview, int x, int y);
