// preview_pick.cpp — colour-coded picking in the preview and the Shift-click toggle
// of the picked polygon in the selection list.
#include "preview/preview_pick.h"

#include <GL/gl.h>
#include <QOpenGLWidget>

#include "document/map_document.h"
#include "document/selection.h"
#include "preview/preview_camera.h"
#include "preview/preview_psx_look.h"
#include "ui/after_edit.h"
#include "ui/editing_state.h"
#include "ui/view_host.h"

namespace {
QOpenGLWidget* pickView = nullptr; // the preview picks are made in

// Draws one polygon filled in the colour of `code`: quads as GL_QUADS, anything
// else as a triangle of corners 0..2.
void DrawPickPolygon(const MapPolygon& p, const MapVertex* corners, int32_t code) {
    PickColour c = PickCodeColour(code);
    glColor3ub(c.red, c.green, c.blue);
    int count = p.vertexCount == 4 ? 4 : 3;
    glBegin(count == 4 ? GL_QUADS : GL_TRIANGLES);
    for (int k = 0; k < count; ++k) {
        const MapVertex& v = corners[p.vertexIndex[k]];
        glVertex3i(v.x, v.y, v.z);
    }
    glEnd();
}

// Sets every state the pick pass relies on, so the colour read back is the one drawn;
// the polygons hide each other by depth.
void SetPickState() {
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    BeginPickPass();
}

} // namespace

void SetPickView(QOpenGLWidget* view) {
    pickView = view;
}

QOpenGLWidget* PickView() {
    return pickView;
}

int PickPolygonAt(int x, int y, PickHit* hit) {
    QOpenGLWidget* preview = pickView;
    if (!preview || !preview->isValid()) return 0;
    preview->makeCurrent();
    // In the console look the polygons are picked where its frame shows them: the
    // same camera through the frame's placement, nothing in the black around it.
    // The view's own projection is kept aside and put back after (the camera transform
    // needs the one push the projection stack is sure to have).
    GLdouble viewProjection[16];
    GLint viewport[4];
    if (PreviewPsxLook) {
        glGetDoublev(GL_PROJECTION_MATRIX, viewProjection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        double ratio = preview->devicePixelRatioF();
        PsxLookPlace place = PsxLookPlacement(static_cast<int>(preview->width() * ratio + 0.5),
                                              static_cast<int>(preview->height() * ratio + 0.5));
        SetPreviewProjectionIn(place.x, place.y, place.width, place.height);
    }
    SetPickState();
    PushCameraTransform();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    int32_t code = 1;
    for (int i = 0; i < doc.numFloors; ++i, ++code)
        DrawPickPolygon(doc.floors[i], doc.vertices, code);
    const MapPolygon* walls = ActiveWalls();
    for (int i = 0; i < doc.numWalls; ++i, ++code)
        DrawPickPolygon(walls[i], ActiveSideVertices(), code);
    PopCameraTransform();
    if (PreviewPsxLook) {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(viewProjection);
        glMatrixMode(GL_MODELVIEW);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
    glShadeModel(GL_SMOOTH);

    return DecodePickColour(ReadPickColour(x, y), doc.numFloors, doc.numWalls, hit);
}

int TogglePickedPolygon(QWidget* window, int x, int y) {
    QOpenGLWidget* preview = pickView;
    if (!window || window != preview) return 0;
    // Client pixels to GL window pixels: the frame buffer counts device pixels
    // from the bottom row up.
    double ratio = preview->devicePixelRatioF();
    int glX = static_cast<int>(x * ratio);
    int glY = static_cast<int>(preview->height() * ratio) - 1 - static_cast<int>(y * ratio);
    PickHit hit{0, 0};
    int result = PickPolygonAt(glX, glY, &hit);
    // The toolbox shows each editing height the toggle moves to.
    if (result != 0) TogglePolygonSelection(hit.kind, hit.index, ShowEditingHeight);
    AfterEdit(EDITED_SELECTION);
    return result;
}
