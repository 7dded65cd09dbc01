// toolbox_commands.cpp — what the toolbox's buttons and private commands do.
#include "document/entities.h"
#include "base/host.h"
#include "document/lighting.h"
#include "document/map_document.h"
#include "document/texture_coords.h"
#include "document/walls.h"
#include "document/height_commands.h"
#include "toolbox/entity_dialogs.h"
#include "toolbox/toolbox_dialog.h"
#include "ui/edit_step.h"
#include "ui/editing_state.h"
#include "ui/view_host.h"

namespace {

// After the floor geometry or the active edge changed.
void RepaintEditingViews() {
    UpdateViews(VIEW_PREVIEW | VIEW_TOP | VIEW_TOOLBOX | VIEW_TITLE, VIEWS_NOW);
}

void SetHeight(int value) {
    doc.workPlane.y = (int16_t)(value & 0xFFFF);
    if (ToolboxDialog* toolbox = TheToolbox()) toolbox->ShowHeight();
    UpdateViews(VIEW_CONTOUR | VIEW_TITLE, VIEWS_NOW);
}

void CreateContour(int) {
    if (ToolboxDialog* toolbox = TheToolbox()) toolbox->PlaceContour();
}

// Up and Dn: the editing height, and with one floor selected its active edge. Only a
// moved edge is a step: the height alone changes nothing the history keeps.
void StepHeight(int step) {
    EditStep undoable(step > 0 ? "Move Edge Up" : "Move Edge Down");
    if (!StepEditingHeight(step)) return;
    SendToolboxCommand(CMD_SET_HEIGHT, doc.workPlane.y);
    if (!MoveActiveEdgeToEditingHeight(ActiveEdge)) return;
    RegenerateWalls();
    RepaintEditingViews();
}

void HeightUp(int) { StepHeight(HEIGHT_STEP); }
void HeightDown(int) { StepHeight(-HEIGHT_STEP); }

void AssignToSelected(int) {
    EditStep step("Assign Height");
    AssignEditingHeightToSelected();
    RegenerateWalls();
    RepaintEditingViews();
}

void SwitchVertices(int) {
    ActiveEdge += 1;
    RepaintEditingViews();
}

void OrientTextures(TextureOrientation how, const char* stepName) {
    EditStep step(stepName);
    OrientSelectedTextures(how);
    UpdateViews(VIEW_PREVIEW | VIEW_TITLE, VIEWS_NOW);
}

void RotateTexture(int) { OrientTextures(TEXTURE_ROTATE, "Rotate Texture"); }
void FlipTextureV(int) { OrientTextures(TEXTURE_FLIP_V, "Flip Texture V"); }
void FlipTextureH(int) { OrientTextures(TEXTURE_FLIP_H, "Flip Texture H"); }

// Arms the top view: the next left release there places the entity.
void AddEntity(int) {
    if (!EntityTableHasRoom()) return;
    PlaceEntityPending = 1;
    PointAtTopView();
}

// Everything after an entity was deleted, edited or copied.
void RefreshAfterEntityChange() {
    ComputeVertexLighting();
    UpdateViews(VIEW_TITLE, VIEWS_NOW);
    UpdateViews(VIEW_PREVIEW | VIEW_TOP, VIEWS_NOW);
}

void DeleteChosenEntity(int) {
    EditStep step("Delete Entity");
    int i = ChooseEntity();
    if (i == -1) return;
    DeleteEntity(i);
    // A deleted light must stop lighting the map, and the title counts entities.
    RefreshAfterEntityChange();
}

// Edit and Copy need an entity to start from.
bool HaveEntities() {
    if (doc.numEntities > 0) return true;
    HostMessageBox("No Entities defined.  We (the overlords) suggest you define some first.",
                   "Minor Problem with attempted edit", true, ICON_INFORMATION);
    return false;
}

void EditChosenEntity(int) {
    EditStep step("Edit Entity");
    if (!HaveEntities()) return;
    int i = ChooseEntity();
    if (i != -1) EditEntity(i);
    RefreshAfterEntityChange();
}

void CopyChosenEntity(int) {
    EditStep step("Copy Entity");
    if (!HaveEntities()) return;
    int i = ChooseEntity();
    if (i != -1) CopyEntity(i);
    RefreshAfterEntityChange();
}

struct ToolboxCommandEntry {
    int id;
    void (*run)(int value);
};
const ToolboxCommandEntry kCommands[] = {
    {CMD_SET_HEIGHT, SetHeight},
    {CMD_CREATE_CONTOUR, CreateContour},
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

void ToolboxCommand(int id, int value) {
    for (const ToolboxCommandEntry& entry : kCommands) {
        if (entry.id == id) {
            entry.run(value);
            return;
        }
    }
}
