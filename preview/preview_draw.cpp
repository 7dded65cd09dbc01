// preview_draw.cpp — the preview frame: floors by render mode, walls, selection
// outlines and the active-edge markers, in OpenGL immediate mode.
#include "preview/preview_draw.h"

#include <GL/gl.h>

#include "preview/preview_camera.h"
#include "ui/editing_state.h"
#include "ui/gl_support.h"
#include "ui/upload_textures.h"

namespace {
constexpr int32_t TEXTURE_STATE_OUTLINE = 2; // drawn as an outline in every mode
constexpr float MARKER_HALF = 25.0f;         // half the edge of an active-edge marker

// Binds the polygon's texture and turns texturing on, with the checks each step gets.
void BeginTextured(const MapPolygon* p) {
    glPolygonMode(GL_FRONT, GL_FILL);
    GL_CHECK(GL_SOURCE_PREVIEW, "glPolygonMode (GL_FRONT, GL_FILL)");
    glBindTexture(GL_TEXTURE_2D, SlotTextureName(p->TexId));
    GL_CHECK(GL_SOURCE_PREVIEW, "glBindTexture(GL_TEXTURE_2D, p->TexId)");
    glEnable(GL_TEXTURE_2D);
    GL_CHECK(GL_SOURCE_PREVIEW, "glEnable(GL_TEXTURE_2D)");
}

// Issues corners 0..count-1 with lighting colour, edge flag and texture coordinate.
void TexturedCorners(const MapPolygon* p, int count, const MapVertex* corners, const VertexColour* colours) {
    for (int k = 0; k < count; ++k) {
        const VertexColour& c = colours[p->vertexIndex[k]];
        glColor3f(c.r, c.g, c.b);
        glEdgeFlag(p->edgeFlags[k]);
        glTexCoord2d(p->uv[k].u, p->uv[k].v);
        const MapVertex& v = corners[p->vertexIndex[k]];
        glVertex3i(v.x, v.y, v.z);
    }
}

// Issues corners 0..count-1 with their edge flags, in the current flat colour.
void FlatCorners(const MapPolygon* p, int count, const MapVertex* corners) {
    for (int k = 0; k < count; ++k) {
        glEdgeFlag(p->edgeFlags[k]);
        const MapVertex& v = corners[p->vertexIndex[k]];
        glVertex3i(v.x, v.y, v.z);
    }
}

// Draws a polygon flat in its own colour with the given front mode, untextured.
void DrawFlat(const MapPolygon* p, const MapVertex* corners, GLenum frontMode, GLenum primitive, int count) {
    glPolygonMode(GL_FRONT, frontMode);
    glDisable(GL_TEXTURE_2D);
    glColor3ub(p->colour[0], p->colour[1], p->colour[2]);
    glBegin(primitive);
    FlatCorners(p, count, corners);
    glEnd();
}

// Outlines one polygon: quads as GL_QUADS, anything else as a triangle.
void OutlinePolygon(const MapPolygon* p, const MapVertex* corners) {
    int count = p->vertexCount == 4 ? 4 : 3;
    glBegin(count == 4 ? GL_QUADS : GL_TRIANGLES);
    for (int k = 0; k < count; ++k) {
        const MapVertex& v = corners[p->vertexIndex[k]];
        glVertex3i(v.x, v.y, v.z);
    }
    glEnd();
}

// A 50 x 50 square standing in the X-Y plane, centred on the corner.
void DrawCornerMarker(const MapVertex& v) {
    float x = v.x, y = v.y, z = v.z;
    glBegin(GL_QUADS);
    glVertex3f(x - MARKER_HALF, y - MARKER_HALF, z);
    glVertex3f(x + MARKER_HALF, y - MARKER_HALF, z);
    glVertex3f(x + MARKER_HALF, y + MARKER_HALF, z);
    glVertex3f(x - MARKER_HALF, y + MARKER_HALF, z);
    glEnd();
}

// Floor polygon by texture state and render mode; floors with other than four
// corners are not drawn.
void DrawFloor(const MapPolygon* p) {
    glColor3ub(p->colour[0], p->colour[1], p->colour[2]);
    if (p->vertexCount != 4) return;
    if (doc.RenderMode == RENDER_WIREFRAME || p->textureState == TEXTURE_STATE_OUTLINE) {
        DrawWireQuad(p, doc.vertices);
    } else if (p->textureState == TEXTURE_STATE_TEXTURED && doc.RenderMode == RENDER_TEXTURED) {
        DrawTexturedQuad(p, doc.vertices, doc.vertexColours);
    } else {
        DrawSolidQuad(p, doc.vertices);
    }
}

// Wall polygon by texture state alone; the render mode does not apply to walls.
void DrawWall(const MapPolygon* p) {
    const MapVertex* corners = ActiveSideVertices();
    glColor3ub(p->colour[0], p->colour[1], p->colour[2]);
    bool quad = p->vertexCount == 4;
    if (p->textureState == TEXTURE_STATE_TEXTURED) {
        if (quad)
            DrawTexturedQuad(p, corners, doc.sideVertexColours);
        else
            DrawTexturedTriangle(p, corners, doc.sideVertexColours);
    } else if (p->textureState == TEXTURE_STATE_OUTLINE) {
        if (quad) DrawWireQuad(p, corners);
    } else {
        if (quad)
            DrawSolidQuad(p, corners);
        else
            DrawSolidTriangle(p, corners);
    }
}

// Red outlines of every selected polygon, through everything. Entries that name
// no polygon in use (another kind, or an index past the table's count) draw nothing.
void DrawSelectionOutlines() {
    glEdgeFlag(GL_TRUE);
    glPolygonMode(GL_FRONT, GL_LINE);
    glLineWidth(3);
    glDepthFunc(GL_ALWAYS);
    glColor3ub(255, 0, 0);
    for (int i = 0; i < doc.numSelected; ++i) {
        const SelectionEntry& e = doc.selection[i];
        if (e.kind == SELECT_FLOOR && e.index >= 0 && e.index < doc.numFloors) {
            OutlinePolygon(&doc.floors[e.index], doc.vertices);
        } else if (e.kind == SELECT_WALL && e.index >= 0 && e.index < doc.numWalls) {
            OutlinePolygon(&ActiveWalls()[e.index], ActiveSideVertices());
        }
    }
}

// Marks corner k of floor p, unless it names no vertex in use (the fourth corner
// of a triangle read from a map file holds whatever the file stored there).
void MarkFloorCorner(const MapPolygon& p, int k) {
    int v = p.vertexIndex[k];
    if (v < doc.numVertices) DrawCornerMarker(doc.vertices[v]);
}

// Marks the two corners the toolbox moves when one floor polygon is selected alone.
void DrawActiveEdgeMarkers() {
    if (doc.numSelected != 1 || doc.selection[0].kind != SELECT_FLOOR) return;
    int index = doc.selection[0].index;
    if (index < 0 || index >= doc.numFloors) return;
    const MapPolygon& p = doc.floors[index];
    int first = ((ActiveEdge % 4) + 4) % 4; // a negative count still names a corner
    MarkFloorCorner(p, first);
    MarkFloorCorner(p, (first + 1) % 4);
}
} // namespace

void DrawTexturedQuad(const MapPolygon* p, const MapVertex* corners, const VertexColour* colours) {
    BeginTextured(p);
    glBegin(GL_QUADS);
    TexturedCorners(p, 4, corners, colours);
    glEnd();
}

void DrawTexturedTriangle(const MapPolygon* p, const MapVertex* corners, const VertexColour* colours) {
    if (p->vertexCount != 3) return;
    BeginTextured(p);
    glColor3f(1, 1, 1);
    GL_CHECK(GL_SOURCE_PREVIEW, "glColor3f(1,1,1)");
    glBegin(GL_TRIANGLES);
    TexturedCorners(p, 3, corners, colours);
    glEnd();
}

void DrawSolidQuad(const MapPolygon* p, const MapVertex* corners) {
    DrawFlat(p, corners, GL_FILL, GL_QUADS, 4);
}

void DrawSolidTriangle(const MapPolygon* p, const MapVertex* corners) {
    DrawFlat(p, corners, GL_FILL, GL_TRIANGLES, 3);
}

void DrawWireQuad(const MapPolygon* p, const MapVertex* corners) {
    DrawFlat(p, corners, GL_LINE, GL_QUADS, 4);
}

void DrawPreview() {
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LESS);
    glShadeModel(GL_SMOOTH); // lighting colours blend across each textured polygon
    PushCameraTransform();

    glLineWidth(2);
    glPolygonMode(GL_BACK, GL_LINE);
    glPolygonMode(GL_FRONT, doc.RenderMode == RENDER_WIREFRAME ? GL_LINE : GL_FILL);

    for (int i = 0; i < doc.numFloors; ++i)
        DrawFloor(&doc.floors[i]);
    for (int i = 0; i < doc.numWalls; ++i)
        DrawWall(&ActiveWalls()[i]);

    glDisable(GL_TEXTURE_2D);
    GL_CHECK(GL_SOURCE_PREVIEW, "glDisable (GL_TEXTURE_2D)");

    DrawSelectionOutlines();
    DrawActiveEdgeMarkers();
    PopCameraTransform();
}
