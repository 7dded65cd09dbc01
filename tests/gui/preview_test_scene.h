// preview_test_scene.h — small hand-built scenes and mouse helpers for the preview tests.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <cmath>
#include <cstring>

#include "document/map_document.h"
#include "preview/preview_widget.h"
#include "shell/frame_views.h"

namespace scene {

struct P3 {
    int x, y, z;
};

inline MapPolygon MakePolygon(int count, uint8_t r, uint8_t g, uint8_t b) {
    MapPolygon p;
    std::memset(&p, 0, sizeof p);
    p.vertexCount = count;
    for (int k = 0; k < 4; ++k)
        p.edgeFlags[k] = 1;
    p.colour[0] = r;
    p.colour[1] = g;
    p.colour[2] = b;
    p.textureState = TEXTURE_STATE_UNTEXTURED;
    p.TexId = -1;
    p.uv[0] = {0, 0};
    p.uv[1] = {1, 0};
    p.uv[2] = {1, 1};
    p.uv[3] = {0, 1};
    return p;
}

// Appends a floor polygon with the given corners; returns its index.
inline int AddFloor(const P3* c, int count, uint8_t r = 200, uint8_t g = 150, uint8_t b = 100) {
    MapPolygon p = MakePolygon(count, r, g, b);
    for (int k = 0; k < count; ++k) {
        doc.vertices[doc.numVertices] = MapVertex{int16_t(c[k].x), int16_t(c[k].y), int16_t(c[k].z), 0};
        p.vertexIndex[k] = uint16_t(doc.numVertices++);
    }
    doc.floors[doc.numFloors] = p;
    return doc.numFloors++;
}

// Appends a wall to the active bank; returns its index.
inline int AddWall(const P3* c, int count, uint8_t r = 100, uint8_t g = 180, uint8_t b = 220) {
    MapPolygon p = MakePolygon(count, r, g, b);
    for (int k = 0; k < count; ++k) {
        ActiveSideVertices()[doc.numSideVertices] =
            MapVertex{int16_t(c[k].x), int16_t(c[k].y), int16_t(c[k].z), 0};
        p.vertexIndex[k] = uint16_t(doc.numSideVertices++);
    }
    ActiveWalls()[doc.numWalls] = p;
    return doc.numWalls++;
}

// Corners of an upright rectangle x0..x1, y0..y1 in the plane z, facing a camera
// that looks towards -z (front face) or away from it (back face).
inline void Upright(P3* c, int x0, int x1, int y0, int y1, int z, bool front = true) {
    if (front) {
        c[0] = {x0, y0, z};
        c[1] = {x1, y0, z};
        c[2] = {x1, y1, z};
        c[3] = {x0, y1, z};
    } else {
        c[0] = {x0, y0, z};
        c[1] = {x0, y1, z};
        c[2] = {x1, y1, z};
        c[3] = {x1, y0, z};
    }
}

// A 600 x 600 floor tile at height y with corner (x, z), corners in tile order.
inline void Tile(P3* c, int x, int y, int z) {
    c[0] = {x, y, z};
    c[1] = {x + 600, y, z};
    c[2] = {x + 600, y, z + 600};
    c[3] = {x, y, z + 600};
}

// Client position of a world point for an unturned camera (pitch 0, yaw 0, CamY 0)
// in a w x h view.
inline QPoint Project(double x, double y, double z, int w, int h) {
    double f = 1.0 / std::tan(22.5 * M_PI / 180.0);
    double aspect = double(w) / double(h);
    double ex = -(x + doc.previewX), ey = -(y + doc.previewY), ez = z + doc.previewZ;
    double nx = f / aspect * ex / -ez, ny = f * ey / -ez;
    return QPoint(int((nx + 1) / 2 * w), int((1 - ny) / 2 * h));
}

// A standalone preview made by its factory, resized and shown.
inline PreviewWidget* ShowPreview(int w, int h) {
    auto* view = static_cast<PreviewWidget*>(CreatePreview(nullptr));
    view->resize(w, h);
    view->show();
    return view;
}

// Sends one mouse event with exactly these buttons and keys.
inline void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, keys);
    QApplication::sendEvent(w, &event);
}

// A Shift + left click: press and release.
inline void ShiftClick(QWidget* w, QPoint pos) {
    Mouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    Mouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
}

} // namespace scene
