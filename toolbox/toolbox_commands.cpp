// toolbox_commands.cpp — what the toolbox's buttons do.
#include "toolbox/toolbox_commands.h"

#include "base/host.h"
#include "document/entities.h"
#include "document/height_commands.h"
#include "document/lighting.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "toolbox/entity_dialogs.h"
#include "ui/after_edit.h"
#include "ui/edit_step.h"
#include "ui/editing_state.h"
#include "ui/view_host.h"

namespace {

// Up and Dn: the editing height, and with one floor selected its active edge. Only a
// moved edge is a step: the height alone changes nothing the history keeps.
// Quick clicks on one edge of one floor join one step, Up and Dn alike.
void StepHeight(int step) {
    const int16_t height = doc.workPlane.y;
    bool moved = false;
    EditMoveEdge(step, ActiveEdge, &moved, true);
    if (doc.workPlane.y != height) ShowEditingHeight(doc.workPlane.y);
    if (moved) AfterEdit(EDITED_HEIGHTS);
}

void HeightUp() { StepHeight(HEIGHT_STEP); }
void HeightDown() { StepHeight(-HEIGHT_STEP); }

void AssignToSelected() {
    EditAssignHeight();
    AfterEdit(EDITED_HEIGHTS);
}

void SwitchVertices() {
    ActiveEdge += 1;
    AfterEdit(EDITED_HEIGHTS);
}

void OrientTextures(TextureOrientation how) {
    EditOrientTexture(how);
    AfterEdit(EDITED_TEXTURES);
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

void DeleteChosenEntity() {
    int i = ChooseEntity();
    if (i == -1) return;
    EditDeleteEntity(i);
    AfterEdit(EDITED_MAP);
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
    {
        EditStep step("Edit Entity");
        if (!HaveEntities()) return;
        int i = ChooseEntity();
        if (i != -1) EditEntity(i);
        ComputeVertexLighting();
    }
    AfterEdit(EDITED_MAP);
}

void CopyChosenEntity() {
    if (!HaveEntities()) return;
    int i = ChooseEntity();
    if (i != -1) EditCopyEntity(i);
    AfterEdit(EDITED_MAP);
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
