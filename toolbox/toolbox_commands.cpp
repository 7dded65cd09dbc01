// toolbox_commands.cpp — what the toolbox's buttons do.
#include "toolbox/toolbox_commands.h"

#include "base/host.h"
#include "document/entities.h"
#include "document/lighting.h"
#include "document/map_document.h"
#include "document/height_commands.h"
#include "document/map_edits.h"
#include "toolbox/entity_dialogs.h"
#include "ui/edit_step.h"
#include "ui/editing_state.h"
#include "ui/view_host.h"

namespace {

// After the floor geometry or the active edge changed.
void RepaintEditingViews() {
    UpdateViews(VIEWS_MAP | VIEW_TOOLBOX | VIEW_TITLE, VIEWS_NOW);
}

// Up and Dn: the editing height, and with one floor selected its active edge. Only a
// moved edge is a step: the height alone changes nothing the history keeps.
// Quick clicks on one edge of one floor join one step, Up and Dn alike.
void StepHeight(int step) {
    const int16_t height = doc.workPlane.y;
    bool moved = false;
    const bool changed = EditMoveEdge(step, ActiveEdge, &moved, true);
    if (doc.workPlane.y != height) ShowEditingHeight(doc.workPlane.y);
    if (moved) RepaintEditingViews();
    if (changed) UpdateViews(VIEW_TITLE, VIEWS_NOW);
}

void HeightUp() { StepHeight(HEIGHT_STEP); }
void HeightDown() { StepHeight(-HEIGHT_STEP); }

void AssignToSelected() {
    const bool changed = EditAssignHeight();
    RepaintEditingViews();
    if (changed) UpdateViews(VIEW_TITLE, VIEWS_NOW);
}

void SwitchVertices() {
    ActiveEdge += 1;
    RepaintEditingViews();
}

void OrientTextures(TextureOrientation how) {
    const bool changed = EditOrientTexture(how);
    UpdateViews(VIEW_PREVIEW | VIEW_TITLE, VIEWS_NOW);
    if (changed) UpdateViews(VIEW_TITLE, VIEWS_NOW);
}

void RotateTexture() { OrientTextures(TEXTURE_ROTATE); }
void FlipTextureV() { OrientTextures(TEXTURE_FLIP_V); }
void FlipTextureH() { OrientTextures(TEXTURE_FLIP_H); }

// Arms the top view: the next left release there places the entity.
void AddEntity() {
    if (!EntityTableHasRoom()) return;
    PlaceEntityPending = 1;
    PointAtTopView();
}

// The views after an entity was deleted, edited or copied: the title counts entities,
// and the map shows the lights.
void RepaintAfterEntityChange() {
    UpdateViews(VIEW_TITLE, VIEWS_NOW);
    UpdateViews(VIEWS_MAP, VIEWS_NOW);
}

void DeleteChosenEntity() {
    int i = ChooseEntity();
    if (i == -1) return;
    const bool changed = EditDeleteEntity(i);
    RepaintAfterEntityChange();
    if (changed) UpdateViews(VIEW_TITLE, VIEWS_NOW);
}

// Edit and Copy need an entity to start from.
bool HaveEntities() {
    if (doc.numEntities > 0) return true;
    HostMessageBox("No Entities defined.  We (the overlords) suggest you define some first.",
                   "Minor Problem with attempted edit", true, ICON_INFORMATION);
    return false;
}

// The entity dialog stays open while the step runs: one step around all of it.
void EditChosenEntity() {
    EditStep step("Edit Entity");
    if (!HaveEntities()) return;
    int i = ChooseEntity();
    if (i != -1) EditEntity(i);
    ComputeVertexLighting();
    RepaintAfterEntityChange();
}

void CopyChosenEntity() {
    if (!HaveEntities()) return;
    int i = ChooseEntity();
    const bool changed = i != -1 && EditCopyEntity(i);
    RepaintAfterEntityChange();
    if (changed) UpdateViews(VIEW_TITLE, VIEWS_NOW);
}

struct ToolboxCommandEntry {
    int id;
    void (*run)();
};
const ToolboxCommandEntry kCommands[] = {
    {IDC_UP, HeightUp},
    {IDC_DOWN, HeightDown},
    {IDC_ASSIGN, AssignToSelected},
    {IDC_SWITCH_VERTICES, SwitchVertices},
    {IDC_ROTATE_TEXTURE, RotateTexture},
    {IDC_ADD_ENTITY, AddEntity},
    {IDC_DELETE_ENTITY, DeleteChosenEntity},
    {IDC_FLIP_V, FlipTextureV},
    {IDC_EDIT_ENTITY, EditChosenEntity},
    {IDC_COPY_ENTITY, CopyChosenEntity},
    {IDC_FLIP_H, FlipTextureH},
};

}  // namespace

void ToolboxCommand(int id) {
    for (const ToolboxCommandEntry& entry : kCommands) {
        if (entry.id == id) {
            entry.run();
            return;
        }
    }
}
