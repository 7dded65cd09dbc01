// toolbox_commands.cpp — what the toolbox's buttons and private commands do.
#include <QCursor>

#include "document/entities.h"
#include "document/host.h"
#include "document/lighting.h"
#include "document/map_document.h"
#include "document/texture_coords.h"
#include "document/walls.h"
#include "preview/preview_widget.h"
#include "shell/app_globals.h"
#include "toolbox/contour_widget.h"
#include "toolbox/entity_dialogs.h"
#include "toolbox/height_commands.h"
#include "toolbox/toolbox_dialog.h"
#include "topview/top_view_widget.h"

int PlaceEntityPending = 0;
int ActiveEdge = 0;

namespace {

void Repaint(QWidget* window) {
    if (window) window->repaint();
}

// After the floor geometry or the active edge changed.
void RepaintEditingViews() {
    Repaint(hPreviewWnd);
    Repaint(hTopWnd);
    Repaint(hToolboxDlg);
    UpdateMenuAndTitle();
}

void SetHeight(int value) {
    doc.workPlane.y = (int16_t)(value & 0xFFFF);
    if (hToolboxDlg) hToolboxDlg->ShowHeight();
    Repaint(hContourWnd);
    UpdateMenuAndTitle();
}

void CreateContour(int) {
    if (hToolboxDlg) hToolboxDlg->PlaceContour();
}

// Up and Dn: the editing height, and with one floor selected its active edge.
void StepHeight(int step) {
    if (!StepEditingHeight(step)) return;
    SendToolboxCommand(CMD_SET_HEIGHT, doc.workPlane.y);
    if (!MoveActiveEdgeToEditingHeight(ActiveEdge)) return;
    RegenerateWalls();
    RepaintEditingViews();
}

void HeightUp(int) { StepHeight(HEIGHT_STEP); }
void HeightDown(int) { StepHeight(-HEIGHT_STEP); }

void AssignToSelected(int) {
    AssignEditingHeightToSelected();
    RegenerateWalls();
    RepaintEditingViews();
}

void SwitchVertices(int) {
    ActiveEdge += 1;
    RepaintEditingViews();
}

void OrientTextures(TextureOrientation how) {
    OrientSelectedTextures(how);
    Repaint(hPreviewWnd);
    UpdateMenuAndTitle();
}

void RotateTexture(int) { OrientTextures(TEXTURE_ROTATE); }
void FlipTextureV(int) { OrientTextures(TEXTURE_FLIP_V); }
void FlipTextureH(int) { OrientTextures(TEXTURE_FLIP_H); }

// Arms the top view: the next left release there places the entity.
void AddEntity(int) {
    if (!EntityTableHasRoom()) return;
    PlaceEntityPending = 1;
    if (!hTopWnd) return;
    QWidget* top = hTopWnd;
    QRect window = top->frameGeometry();
    QPoint topLeft = top->isWindow() ? window.topLeft() : top->mapToGlobal(QPoint(0, 0));
    // Right and bottom lie one past the last pixel, as the window rectangle has them.
    int left = topLeft.x(), right = left + top->width();
    int upper = topLeft.y(), bottom = upper + top->height();
    QCursor::setPos(left + (right - left) / 2, upper + (bottom - upper) / 2);
    top->setCursor(Qt::CrossCursor);
}

// Everything after an entity was deleted, edited or copied.
void RefreshAfterEntityChange() {
    ComputeVertexLighting();
    UpdateMenuAndTitle();
    Repaint(hPreviewWnd);
    Repaint(hTopWnd);
}

void DeleteChosenEntity(int) {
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
    if (!HaveEntities()) return;
    int i = ChooseEntity();
    if (i != -1) EditEntity(i);
    RefreshAfterEntityChange();
}

void CopyChosenEntity(int) {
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
