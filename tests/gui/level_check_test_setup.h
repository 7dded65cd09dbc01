// level_check_test_setup.h — what the Level Check window's tests share: a texture placed
// where a test wants it in video memory, textures put on polygons by name, and the
// window opened through the Tools menu as the user opens it.
#pragma once

#include <QByteArray>
#include <QtTest>

#include "base/byte_io.h"
#include "base/command_table.h"
#include "document/map_document.h"
#include "levelcheck/level_check_window.h"
#include "shell/level_check_views.h"
#include "tests/gui/frame_input_helpers.h"
#include "textures/texture_library.h"

// A 16-bit TIM of 16 x 16 texels at (x, y) in video memory.
inline QByteArray TimAt(int16_t x, int16_t y) {
    ByteWriter out;
    out.U32(0x10), out.U32(TIM_MODE_16BIT), out.U32(12 + 16 * 16 * 2);
    out.I16(x), out.I16(y), out.I16(16), out.I16(16);
    for (int i = 0; i < 16 * 16; ++i)
        out.U16(0x7C00);
    return QByteArray(reinterpret_cast<const char*>(out.bytes.data()), int(out.bytes.size()));
}

// The library's texture `name` on polygon p.
inline void Texture(MapPolygon& p, const char* name) {
    p.textureState = TEXTURE_STATE_TEXTURED;
    p.TexId = FindTexture(name);
}

// Tools > Check Level… chosen with the mouse; the window once it is on screen, or
// nullptr.
inline LevelCheckWindow* OpenLevelCheck() {
    ClickMenuItem("&Tools", IDM_CHECK_LEVEL);
    LevelCheckWindow* window = LevelCheckWindowOfFrame();
    if (window && !QTest::qWaitForWindowExposed(window)) return nullptr;
    return window;
}
