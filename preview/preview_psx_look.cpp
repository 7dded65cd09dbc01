// preview_psx_look.cpp — the console-look frame drawn into the preview with
// glDrawPixels, zoomed by the placement's scale.
#include "preview/preview_psx_look.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstring>

#include "psxlook/psx_look.h"
#include "ui/gl_support.h"

PsxLookPlace PsxLookPlacement(int viewWidth, int viewHeight) {
    if (viewWidth <= 0 || viewHeight <= 0) return PsxLookPlace{0, 0, 0, 0};
    int width, height;
    if (static_cast<long>(viewWidth) * PSX_LOOK_HEIGHT <= static_cast<long>(viewHeight) * PSX_LOOK_WIDTH) {
        width = viewWidth; // as wide as the view, black above and below
        height = static_cast<int>((static_cast<long>(viewWidth) * PSX_LOOK_HEIGHT + PSX_LOOK_WIDTH / 2) /
                                  PSX_LOOK_WIDTH);
    } else {
        height = viewHeight; // as high as the view, black left and right
        width = static_cast<int>((static_cast<long>(viewHeight) * PSX_LOOK_WIDTH + PSX_LOOK_HEIGHT / 2) /
                                 PSX_LOOK_HEIGHT);
    }
    return PsxLookPlace{(viewWidth - width) / 2, (viewHeight - height) / 2, width, height};
}

namespace {
PsxLookStats lastStats{-1, 0, 0, 0}; // of the last frame drawn
} // namespace

const PsxLookStats& LastPreviewPsxLookStats() {
    return lastStats;
}

namespace {
uint16_t frame[PSX_LOOK_WIDTH * PSX_LOOK_HEIGHT]; // the last frame drawn
} // namespace

const uint16_t* LastPreviewPsxLookFrame() {
    return frame;
}

void DrawPreviewPsxLook(int viewWidth, int viewHeight) {
    static uint8_t rgb[PSX_LOOK_WIDTH * PSX_LOOK_HEIGHT * 3];
    static uint8_t bottomUp[PSX_LOOK_WIDTH * PSX_LOOK_HEIGHT * 3];
    constexpr int ROW_BYTES = PSX_LOOK_WIDTH * 3;

    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const PsxLookPlace place = PsxLookPlacement(viewWidth, viewHeight);
    if (place.width == 0 || place.height == 0) return;

    RenderPsxLook(frame, &lastStats);
    PsxLookToRgb(frame, rgb);
    // The frame's rows run top to bottom, GL's from the bottom up.
    for (int row = 0; row < PSX_LOOK_HEIGHT; ++row)
        std::memcpy(bottomUp + row * ROW_BYTES, rgb + (PSX_LOOK_HEIGHT - 1 - row) * ROW_BYTES, ROW_BYTES);

    glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_PIXEL_MODE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glDisable(GL_FOG);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // The raster position is set at the placement's centre, where it is surely valid,
    // and moved to its lower left corner by an empty bitmap.
    glViewport(place.x, place.y, place.width, place.height);
    glRasterPos2d(0.0, 0.0);
    glBitmap(0, 0, 0.0f, 0.0f, -place.width / 2.0f, -place.height / 2.0f, nullptr);
    glPixelZoom(static_cast<float>(place.width) / PSX_LOOK_WIDTH,
                static_cast<float>(place.height) / PSX_LOOK_HEIGHT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(PSX_LOOK_WIDTH, PSX_LOOK_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, bottomUp);
    GL_CHECK(GL_SOURCE_PREVIEW, "glDrawPixels (PlayStation Look)");

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopClientAttrib();
    glPopAttrib();
}
