// top_view_draw.cpp — the top view's projection and drawing: grid, a floor's visible
// set, floor outlines, selected floors, entities, the preview camera and the rectangle
// being dragged.
#include "topview/top_view_draw.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "document/edge_flags.h"
#include "document/map_document.h"
#include "document/walls.h"
#include "textures/texture_library.h"
#include "topview/active_edge.h"
#include "topview/height_tint.h"
#include "topview/screen_to_world.h"
#include "topview/top_view_edit.h"
#include "topview/top_view_select.h"
#include "ui/gl_support.h"
#include "ui/upload_textures.h"
#include "ui/visible_set_overlay.h"

namespace {
// The grid reaches at most this many cells from the centre each way: the whole view
// up to zoom 297, more than the 16-bit world (110 cells across) from anywhere in it.
constexpr double MAX_GRID_REACH = 128.0;
// Entities are drawn as markers 300 world units across.
constexpr int ENTITY_MARK = 150;

// cx +/- 150 truncated toward zero, as the markers' corners are placed.
int MarkCoord(float c, int offset) { return static_cast<int>(c + static_cast<float>(offset)); }

// Vertex at height 0 of the plan.
void PlanVertex(int x, int z) { glVertex3i(x, 0, z); }

// Plus sign through the entity centre.
void DrawPlusSign(float cx, float cz) {
    glBegin(GL_LINES);
    PlanVertex(MarkCoord(cx, -ENTITY_MARK), MarkCoord(cz, 0));
    PlanVertex(MarkCoord(cx, ENTITY_MARK), MarkCoord(cz, 0));
    PlanVertex(MarkCoord(cx, 0), MarkCoord(cz, -ENTITY_MARK));
    PlanVertex(MarkCoord(cx, 0), MarkCoord(cz, ENTITY_MARK));
    glEnd();
}

// A light: black box with a plus, then a diagonal cross in the light's colour.
// Any other entity: a magenta plus and cross.
void DrawEntityMarker(const Entity& e) {
    const float cx = e.x, cz = e.z;
    if (e.lightEnabled == 1) {
        glColor3f(0.0f, 0.0f, 0.0f);
        glBegin(GL_LINE_LOOP);
        PlanVertex(MarkCoord(cx, -ENTITY_MARK), MarkCoord(cz, -ENTITY_MARK));
        PlanVertex(MarkCoord(cx, ENTITY_MARK), MarkCoord(cz, -ENTITY_MARK));
        PlanVertex(MarkCoord(cx, ENTITY_MARK), MarkCoord(cz, ENTITY_MARK));
        PlanVertex(MarkCoord(cx, -ENTITY_MARK), MarkCoord(cz, ENTITY_MARK));
        glEnd();
        DrawPlusSign(cx, cz);
        glColor3f(e.red, e.green, e.blue);
    } else {
        glColor3ub(200, 0, 120);
        DrawPlusSign(cx, cz);
    }
    glBegin(GL_LINES);
    PlanVertex(MarkCoord(cx, -ENTITY_MARK), MarkCoord(cz, -ENTITY_MARK));
    PlanVertex(MarkCoord(cx, ENTITY_MARK), MarkCoord(cz, ENTITY_MARK));
    PlanVertex(MarkCoord(cx, -ENTITY_MARK), MarkCoord(cz, ENTITY_MARK));
    PlanVertex(MarkCoord(cx, ENTITY_MARK), MarkCoord(cz, -ENTITY_MARK));
    glEnd();
}

// Corner j of a floor quad, flat on the plan.
void FloorCorner(const MapPolygon& p, int j) {
    const MapVertex& v = doc.vertices[p.vertexIndex[j]];
    PlanVertex(v.x, v.z);
}

// The floors of `floors` filled, then the walls of `walls` as lines along their ground
// (a wall stands upright, so from above it is its base), in the current colour.
void ShadeSetPart(const std::vector<int>& floors, const std::vector<int>& walls) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (int f : floors) {
        if (f < 0 || f >= doc.numFloors) continue;
        const MapPolygon& p = doc.floors[f];
        if (p.vertexCount != 4) continue;
        glBegin(GL_QUADS);
        for (int j = 0; j < 4; j++) FloorCorner(p, j);
        glEnd();
    }
    const MapPolygon* wallTable = ActiveWalls();
    const SideVertex* corners = ActiveSideVertices();
    glLineWidth(3.0f);
    for (int w : walls) {
        if (w < 0 || w >= doc.numWalls) continue;
        const MapPolygon& p = wallTable[w];
        if (p.vertexCount != 3 && p.vertexCount != 4) continue;
        glBegin(GL_LINE_LOOP);
        for (int j = 0; j < p.vertexCount; j++) {
            const MapVertex& v = corners[p.vertexIndex[j]];
            PlanVertex(v.x, v.z);
        }
        glEnd();
    }
    glLineWidth(1.0f);
}

// The visible set the Level Check window shows: kept polygons light blue, those
// beyond the cap orange; floors filled, walls along their base.
void DrawVisibleSet() {
    const ShadedVisibleSet& set = TopViewVisibleSet;
    if (set.floor < 0) return;
    glColor3ub(150, 200, 255);
    ShadeSetPart(set.keptFloors, {});
    glColor3ub(255, 180, 110);
    ShadeSetPart(set.cutFloors, {});
    glColor3ub(40, 110, 220);
    ShadeSetPart({}, set.keptWalls);
    glColor3ub(225, 105, 20);
    ShadeSetPart({}, set.cutWalls);
}

// True when every textured floor's slot has a GL texture in this context's share
// group (a top view made on its own shares with no view that uploaded them).
bool FloorTexturesUploaded() {
    for (int i = 0; i < doc.numFloors; i++) {
        const MapPolygon& p = doc.floors[i];
        if (p.vertexCount == 4 && p.textureState == TEXTURE_STATE_TEXTURED && p.TexId >= 0 &&
            p.TexId < TextureCount && SlotTextureName(p.TexId) == 0)
            return false;
    }
    return true;
}

// Issues floor quad p's corners filled: texture coordinates, and the tint of each
// corner's height when heights are shown (white otherwise, leaving the texture as is).
void FillCorners(const MapPolygon& p, const HeightSpan& span) {
    for (int j = 0; j < 4; j++) {
        const MapVertex& v = doc.vertices[p.vertexIndex[j]];
        unsigned char tint[3] = {255, 255, 255};
        if (TopShowHeights) HeightTint(v.y, span, tint);
        glColor3ub(tint[0], tint[1], tint[2]);
        glTexCoord2d(p.uv[j].u, p.uv[j].v);
        PlanVertex(v.x, v.z);
    }
}

// "Show Textures" and "Show Heights": floor quads filled with their textures (an
// untextured floor stays white), tinted by the height of each corner when heights
// are shown too, or filled with the tints alone. The quads go by texture, one
// glBegin for each, so a full map binds a few textures instead of thousands.
void DrawFloorFills() {
    const HeightSpan span = FloorHeightSpan();
    if (TopShowTextures && !FloorTexturesUploaded()) UploadTextures();
    static std::vector<int> bySlot[MAX_TEXTURES + 1]; // the last: drawn without a texture
    for (std::vector<int>& quads : bySlot) quads.clear();
    for (int i = 0; i < doc.numFloors; i++) {
        const MapPolygon& p = doc.floors[i];
        if (p.vertexCount != 4) continue;
        const bool textured = TopShowTextures && p.textureState == TEXTURE_STATE_TEXTURED && p.TexId >= 0 &&
                              p.TexId < TextureCount && p.TexId < MAX_TEXTURES;
        if (textured)
            bySlot[p.TexId].push_back(i);
        else if (TopShowHeights)
            bySlot[MAX_TEXTURES].push_back(i);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    for (int slot = 0; slot <= MAX_TEXTURES; slot++) {
        if (bySlot[slot].empty()) continue;
        if (slot < MAX_TEXTURES) {
            glBindTexture(GL_TEXTURE_2D, SlotTextureName(slot));
            glEnable(GL_TEXTURE_2D);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        glBegin(GL_QUADS);
        for (int i : bySlot[slot]) FillCorners(doc.floors[i], span);
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
}

// The state every paint relies on: no depth test, textures, lighting or blending.
void ResetTopState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_SCISSOR_TEST); // the height labels' painter may have used it
    glShadeModel(GL_FLAT);
}
}  // namespace

void InitTopProjection(int width, int height) {
    glMatrixMode(GL_PROJECTION);
    GL_CHECK(GL_SOURCE_TOPVIEW, "glMatrixMode (GL_PROJECTION)");
    glLoadIdentity();
    GL_CHECK(GL_SOURCE_TOPVIEW, "glLoadIdentity()");
    glOrtho(-GRIDSIZE, GRIDSIZE, -GRIDSIZE, GRIDSIZE, TOP_DEPTH_NEAR, TOP_DEPTH_FAR);
    GL_CHECK(GL_SOURCE_TOPVIEW, "glOrtho (-GRIDSIZE, GRIDSIZE, -GRIDSIZE, GRIDSIZE, -5000, 5000)");
    glRotatef(-90, 1, 0, 0);
    GL_CHECK(GL_SOURCE_TOPVIEW, "glRotatef (-90, 1, 0, 0)");
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, width, height);
    GL_CHECK(GL_SOURCE_TOPVIEW, "glViewport (0, 0, r.right, r.bottom)");
}

// World (x, 0, z) lands at ((x - TopX) / (256 zoom), (z + TopZ) / (256 zoom)) in
// normalised device coordinates; the square area is stretched over the whole view.
void PaintTopView() {
    ResetTopState();
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // 512 x zoom units each way, or more along the longer side with square tiles.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    double across, down;
    TopViewExtent(viewport[2], viewport[3], &across, &down);
    glMatrixMode(GL_PROJECTION);
    GL_CHECK(GL_SOURCE_TOPVIEW, "glMatrixMode (GL_PROJECTION)");
    glLoadIdentity();
    GL_CHECK(GL_SOURCE_TOPVIEW, "glLoadIdentity()");
    glOrtho(-across / 2, across / 2, -down / 2, down / 2, TOP_DEPTH_NEAR, TOP_DEPTH_FAR);
    GL_CHECK(GL_SOURCE_TOPVIEW,
             "glOrtho (-GRIDSIZE*zoom, GRIDSIZE*zoom, -GRIDSIZE*zoom, GRIDSIZE*zoom, -5000, 5000)");
    glRotatef(-90, 1, 0, 0);
    GL_CHECK(GL_SOURCE_TOPVIEW, "glRotatef (-90, 1, 0, 0)");
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    DrawTopGrid(std::max(across, down) / (2.0 * GRIDSIZE * doc.zoom));
    DrawTopMap();
    DrawActiveEdgeInPlan();
    DrawCameraMarker();
    if (AddingTiles || SelectingArea) DrawDragRect();
    DrawPlacingOutline();
}

// Points at every world position whose X and Z are multiples of 600 over the view,
// then the two world axes. `widen` is how many times the longer side of the view
// shows more than 512 x zoom (1 unless tiles are kept square).
void DrawTopGrid(double widen) {
    glPushMatrix();
    glTranslated(0.0, doc.TopY, 0.0);
    glColor3f(0.3f, 0.3f, 0.3f);
    const int offX = -(doc.TopX % TILESIZE);  // % keeps the dividend's sign
    const int offZ = doc.TopZ % TILESIZE;
    // zoom + 1 cells each way cover the view; past MAX_GRID_REACH the points are
    // only a few pixels apart and a map with an enormous zoom would ask for billions.
    double reach = doc.zoom * widen + 1.0;
    if (!(reach <= MAX_GRID_REACH)) reach = MAX_GRID_REACH;
    const int first = static_cast<int>(-reach);
    glBegin(GL_POINTS);
    for (int i = first; i < reach; i++)
        for (int j = first; j < reach; j++) PlanVertex(i * TILESIZE + offX, j * TILESIZE + offZ);
    glEnd();
    glPopMatrix();

    glPushMatrix();
    glTranslated(-static_cast<double>(doc.TopX), doc.TopY, doc.TopZ);
    glColor3f(0.5f, 0.8f, 0.9f);
    glBegin(GL_LINES);
    PlanVertex(0, -30000000);
    PlanVertex(0, 30000000);
    PlanVertex(-30000000, 0);
    PlanVertex(30000000, 0);
    glEnd();
    glPopMatrix();
}

// The visible set shown by the Level Check window, floor quads as outlines (only the
// edges flagged 1), selected floors filled, entities.
void DrawTopMap() {
    glPushMatrix();
    glTranslated(-static_cast<double>(doc.TopX), doc.TopY, doc.TopZ);
    if (TopShowTextures || TopShowHeights) DrawFloorFills();
    DrawVisibleSet();
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    if (doc.edgeFlagsDirty) RefreshEdgeFlags();

    glColor3f(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < doc.numFloors; i++) {
        const MapPolygon& p = doc.floors[i];
        if (p.vertexCount != 4) continue;
        glBegin(GL_QUADS);
        for (int j = 0; j < 4; j++) {
            glEdgeFlag(p.edgeFlags[j] ? GL_TRUE : GL_FALSE);
            FloorCorner(p, j);
        }
        glEnd();
        glEdgeFlag(GL_TRUE);
    }

    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor3ub(120, 196, 34);
    for (int k = 0; k < doc.numSelected; k++) {
        const SelectionEntry& entry = doc.selection[k];
        if (entry.kind != SELECT_FLOOR || entry.index < 0 || entry.index >= doc.numFloors) continue;
        const MapPolygon& p = doc.floors[entry.index];
        if (p.vertexCount != 4) continue;
        glBegin(GL_QUADS);
        for (int j = 0; j < 4; j++) FloorCorner(p, j);
        glEnd();
    }

    for (int i = 0; i < doc.numEntities; i++) DrawEntityMarker(doc.entities[i]);
    glPopMatrix();
}

// A square of constant screen size at the preview eye, with a line toward its heading.
void DrawCameraMarker() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LINE_STIPPLE);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(-static_cast<double>(doc.TopX) - doc.previewX, 0.0, doc.TopZ - doc.previewZ);
    glRotated(360.0 - doc.previewYaw, 0.0, 1.0, 0.0);
    glColor3f(0.0f, 0.0f, 0.7f);
    const double half = 20.0 * doc.zoom;
    glBegin(GL_LINE_LOOP);
    glVertex3d(-half, 0.0, -half);
    glVertex3d(half, 0.0, -half);
    glVertex3d(half, 0.0, half);
    glVertex3d(-half, 0.0, half);
    glEnd();
    glBegin(GL_LINES);
    glVertex3d(0.0, 0.0, 0.0);
    glVertex3d(0.0, 0.0, -half);
    glEnd();
    glPopMatrix();
}

// Outline of DragRect: violet while adding tiles, dark red while selecting.
void DrawDragRect() {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(-static_cast<double>(doc.TopX), doc.TopY, doc.TopZ);
    glDisable(GL_LINE_STIPPLE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    if (AddingTiles)
        glColor3ub(127, 0, 255);
    else if (SelectingArea)
        glColor3ub(127, 0, 0);
    glBegin(GL_QUADS);
    PlanVertex(DragRect.x0, DragRect.z0);
    PlanVertex(DragRect.x1, DragRect.z0);
    PlanVertex(DragRect.x1, DragRect.z1);
    PlanVertex(DragRect.x0, DragRect.z1);
    glEnd();
    glPopMatrix();
}
