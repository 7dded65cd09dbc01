// active_edge.cpp — the active edge of the one selected floor, in the plan.
#include "topview/active_edge.h"

#include <GL/gl.h>

#include "base/format_text.h"
#include "ui/editing_state.h"

// Fails unless the selection is exactly one floor with an index inside the floor table.
bool ActiveEdgeCorners(MapVertex* first, MapVertex* second) {
    if (doc.numSelected != 1 || doc.selection[0].kind != SELECT_FLOOR) return false;
    const int index = doc.selection[0].index;
    if (index < 0 || index >= doc.numFloors) return false;
    const MapPolygon& p = doc.floors[index];
    // For example ActiveEdge -1 gives (-1 + 4) % 4 = 3.
    const int a = ((ActiveEdge % 4) + 4) % 4; // a negative count still names a corner
    // Wraps around, so corner 3 pairs with corner 0.
    const int b = (a + 1) % 4;
    if (p.vertexIndex[a] >= doc.numVertices || p.vertexIndex[b] >= doc.numVertices) return false;
    *first = doc.vertices[p.vertexIndex[a]];
    *second = doc.vertices[p.vertexIndex[b]];
    return true;
}

void DrawActiveEdgeInPlan() {
    MapVertex a, b;
    if (!ActiveEdgeCorners(&a, &b)) return;
    glPushMatrix();
    // Moves the plan the same way DrawTopMap does, so the corners are given in world units.
    glTranslated(-static_cast<double>(doc.TopX), doc.TopY, doc.TopZ);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor3ub(220, 0, 0);
    glLineWidth(3.0f);
    glBegin(GL_LINES);
    glVertex3i(a.x, 0, a.z);
    glVertex3i(b.x, 0, b.z);
    glEnd();
    // Later lines are drawn at the usual width.
    glLineWidth(1.0f);
    // Squares of constant screen size, as the camera's marker is drawn.
    const double half = 8.0 * doc.zoom;
    for (const MapVertex& c : {a, b}) {
        glBegin(GL_QUADS);
        glVertex3d(c.x - half, 0.0, c.z - half);
        glVertex3d(c.x + half, 0.0, c.z - half);
        glVertex3d(c.x + half, 0.0, c.z + half);
        glVertex3d(c.x - half, 0.0, c.z + half);
        glEnd();
    }
    glPopMatrix();
}

std::string ActiveEdgeText() {
    MapVertex a, b;
    // Without an active edge the field shows nothing extra.
    if (!ActiveEdgeCorners(&a, &b)) return "";
    return FormatText("   Up/Dn move x %d z %d and x %d z %d", a.x, a.z, b.x, b.z);
}
