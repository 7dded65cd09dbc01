// preview_eyedropper.cpp — the preview's eyedropper.
#include "preview/preview_eyedropper.h"

#include <QOpenGLWidget>

#include "preview/preview_pick.h"
#include "ui/eyedropper.h"

bool TakeTextureAt(QOpenGLWidget* preview, int x, int y) {
    // Client pixels to GL window pixels: the frame buffer counts device pixels from the
    // bottom row up.
    const double ratio = preview->devicePixelRatioF();
    const int glX = static_cast<int>(x * ratio);
    const int glY = static_cast<int>(preview->height() * ratio) - 1 - static_cast<int>(y * ratio);
    preview->makeCurrent();
    PickHit hit{0, 0};
    const bool taken = PickPolygonAt(glX, glY, &hit) != 0 && TakeTextureOf(hit.kind, hit.index);
    preview->update(); // the back buffer holds the pick colours until the next paint
    return taken;
}
