// map_edits.cpp — the undoable edits, each one named step of the undo history.
#include "document/map_edits.h"

#include "document/entities.h"
#include "document/height_commands.h"
#include "document/lighting.h"
#include "document/selection.h"
#include "document/texture_assign.h"
#include "document/undo_history.h"
#include "document/walls.h"

void BeginEdit(const char* name) {
    undoHistory.Begin(name);
}

bool EndEdit() {
    if (doc.edgeFlagsDirty) RefreshEdgeFlags();
    return undoHistory.End();
}

bool EditNew() {
    BeginEdit("New");
    NewMap();
    return EndEdit();
}

bool EditOpen(const char* path, LoadProgressFn progress, void* context, bool* loaded) {
    BeginEdit("Open");
    *loaded = LoadMap(path, progress, context);
    if (*loaded) ComputeVertexLighting();
    const bool changed = EndEdit();
    if (*loaded) undoHistory.SetClean();
    return changed;
}

bool EditAddTiles(const GridRect& r) {
    BeginEdit("Add Tiles");
    AddTilesInRect(r);
    RegenerateWalls();
    return EndEdit();
}

bool EditDeletePolygons() {
    BeginEdit("Delete Polygons");
    DeleteSelectedFloors();
    return EndEdit();
}

bool EditAssignTexture(int32_t texId, bool span, bool* assigned) {
    BeginEdit(span ? "Span Texture" : "Assign Texture");
    const bool done = AssignTexture(texId, span);
    if (assigned) *assigned = done;
    return EndEdit();
}

bool EditOrientTexture(TextureOrientation how) {
    static const char* const kNames[] = {"Rotate Texture", "Flip Texture V", "Flip Texture H"};
    BeginEdit(kNames[how]);
    OrientSelectedTextures(how);
    return EndEdit();
}

bool EditMoveEdge(int step, int activeEdge, bool* moved) {
    BeginEdit(step > 0 ? "Move Edge Up" : "Move Edge Down");
    const bool done = StepEditingHeight(step) && MoveActiveEdgeToEditingHeight(activeEdge);
    if (done) RegenerateWalls();
    if (moved) *moved = done;
    return EndEdit();
}

bool EditAssignHeight() {
    BeginEdit("Assign Height");
    AssignEditingHeightToSelected();
    RegenerateWalls();
    return EndEdit();
}

bool EditDeleteEntity(int i) {
    BeginEdit("Delete Entity");
    // A deleted light must stop lighting the map.
    if (DeleteEntity(i)) ComputeVertexLighting();
    return EndEdit();
}

bool EditCopyEntity(int i) {
    BeginEdit("Copy Entity");
    if (CopyEntity(i) != -1) ComputeVertexLighting();
    return EndEdit();
}
