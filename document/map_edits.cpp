// map_edits.cpp — the undoable edits, each one named step of the undo history.
#include "document/map_edits.h"

#include <cstdio>
#include <string>

#include "document/edge_flags.h"
#include "document/entities.h"
#include "document/floors.h"
#include "document/height_commands.h"
#include "document/lighting.h"
#include "document/raise_selection.h"
#include "document/selection.h"
#include "document/texture_assign.h"
#include "document/undo_history.h"
#include "document/walls.h"

// Opens a step named `name` in undoHistory; every Edit function below pairs it with EndEdit, and
// the step stays open until that EndEdit.
void BeginEdit(const char* name) {
    undoHistory.Begin(name);
}

bool EndEdit() {
    // The refresh has to run before End, so that the flag changes it makes are compared and
    // recorded as part of this step rather than left for a later one.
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
    // Lighting is computed only for a map that loaded. A refused file leaves the old map and its
    // lighting as they were.
    if (*loaded) ComputeVertexLighting();
    const bool changed = EndEdit();
    // SetClean comes after EndEdit, so the clean mark refers to the history once the "Open" step
    // has been recorded, not to the state before it.
    if (*loaded) undoHistory.SetClean();
    return changed;
}

bool EditRecoverAutosave(const std::vector<uint8_t>& bytes, const char* mapPath, bool* loaded) {
    BeginEdit("Recover Autosave");
    *loaded = LoadMapFromBytes(bytes.data(), bytes.size(), mapPath, nullptr, nullptr);
    if (*loaded) ComputeVertexLighting();
    return EndEdit();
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
    // `assigned` is optional. The step is still closed whether or not it is given.
    if (assigned) *assigned = done;
    return EndEdit();
}

bool EditOrientTexture(TextureOrientation how) {
    // The names are indexed by `how`, so their order has to follow TextureOrientation's values.
    static const char* const kNames[] = {"Rotate Texture", "Flip Texture V", "Flip Texture H"};
    BeginEdit(kNames[how]);
    OrientSelectedTextures(how);
    return EndEdit();
}

bool EditMoveEdge(int step, int activeEdge, bool* moved, bool joinRepeats) {
    const char* name = step > 0 ? "Move Edge Up" : "Move Edge Down";
    // The key stays empty unless joinRepeats is set and exactly one floor is selected.
    char edge[48] = ""; // the edge moved: one floor's active edge
    if (joinRepeats && doc.numSelected == 1 && doc.selection[0].kind == SELECT_FLOOR)
        std::snprintf(edge, sizeof edge, "edge %d.%d", doc.selection[0].index, ((activeEdge % 4) + 4) % 4);
    undoHistory.BeginJoining(name, edge);
    // The && short-circuits, so the edge is moved only when the editing height actually stepped.
    // The walls are regenerated only when an edge moved.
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

namespace {

// A key that changes with the selection, so presses on another selection stay apart.
std::string SelectionKey() {
    // Each selected item's kind and index are folded into the hash one value at a time, by xor
    // then multiply. Another set or order of items then almost always gives another key.
    uint32_t hash = 2166136261u;
    // The count is clamped so the loop never reads past the selection array.
    const int count = doc.numSelected < MAX_SELECTION ? doc.numSelected : MAX_SELECTION;
    for (int s = 0; s < count; ++s)
        for (int32_t value : {doc.selection[s].kind, doc.selection[s].index})
            hash = (hash ^ static_cast<uint32_t>(value)) * 16777619u;
    char key[48];
    // The key holds the count and the hash as eight hex digits. Raise and lower build the same key
    // for the same selection, so their presses join one step.
    std::snprintf(key, sizeof key, "raise or lower %d %08x", count, static_cast<unsigned>(hash));
    return key;
}

bool EditMoveSelection(int dy, const char* name) {
    // The temporary string lives until the end of this full expression, so the pointer is valid
    // for the whole BeginJoining call.
    undoHistory.BeginJoining(name, SelectionKey().c_str());
    MoveSelectedFloors(dy);
    return EndEdit();
}

} // namespace

bool EditRaiseSelection() {
    return EditMoveSelection(-HEIGHT_STEP, "Raise Selection");
}

bool EditLowerSelection() {
    return EditMoveSelection(HEIGHT_STEP, "Lower Selection");
}

bool EditDeleteEntity(int i) {
    BeginEdit("Delete Entity");
    // A deleted light must stop lighting the map.
    if (DeleteEntity(i)) ComputeVertexLighting();
    return EndEdit();
}

bool EditCopyEntity(int i) {
    BeginEdit("Copy Entity");
    // CopyEntity returns -1 when no copy was made. Lighting is computed again only for a real
    // copy.
    if (CopyEntity(i) != -1) ComputeVertexLighting();
    return EndEdit();
}
