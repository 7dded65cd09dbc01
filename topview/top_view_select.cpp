// top_view_select.cpp — the select tool, placing a block, the eyedropper, the arrow
// keys and the pointer field of the top view.
#include "topview/top_view_select.h"

#include <GL/gl.h>

#include <cstdio>

#include "base/format_text.h"
#include "document/block_edits.h"
#include "document/entity_move.h"
#include "document/floor_edges.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/select_more.h"
#include "document/walls.h"
#include "topview/active_edge.h"
#include "topview/pointer_field.h"
#include "topview/screen_to_world.h"
#include "topview/wall_pick.h"
#include "ui/after_edit.h"
#include "ui/editing_state.h"
#include "ui/eyedropper.h"
#include "ui/select_tool.h"
#include "ui/view_host.h"

namespace {

// The entity being dragged (-1: none), the pointer's offset from it and where it stood
// at the press.
int draggedEntity = -1;
double grabX = 0, grabZ = 0;
float draggedFromX = 0, draggedFromZ = 0;
// Where the block being placed goes: its origin under the pointer.
int32_t placingX = 0, placingZ = 0;
// Set at a select-tool press that started a selection rectangle.
bool selectToolArea = false;
// The pointer's last world position over the plan.
int32_t pointerX = 0, pointerZ = 0;

void World(const TopPointer& p, int32_t* x, int32_t* z) {
    ScreenToWorld(p.x, p.y, p.width, p.height, x, z);
}

// The block's origin when its middle cell is the pointer's.
void FollowPointer(int32_t x, int32_t z) {
    if (!PlacingBlock) return;
    placingX = SnapToCell(x) - (PlacingBlock->width / 2) * TILESIZE;
    placingZ = SnapToCell(z) - (PlacingBlock->depth / 2) * TILESIZE;
}

void EndEntityDrag() {
    if (draggedEntity < 0) return;
    draggedEntity = -1;
    EndEdit();
    AfterEdit(EDITED_MAP);
}

// Escape during an entity drag: the entity goes back where it stood at the press, so
// the open step ends with nothing to record.
bool CancelEntityDrag() {
    if (draggedEntity < 0) return false;
    if (draggedEntity < doc.numEntities) EditMoveEntity(draggedEntity, draggedFromX, draggedFromZ, false);
    EndEntityDrag();
    return true;
}

} // namespace

bool SelectToolLeftDown(const TopPointer& p) {
    if (PlaceEntityPending) return false;
    int32_t x, z;
    World(p, &x, &z);
    if (p.keys & TOP_ALT) {
        if (TakeTextureOf(SELECT_FLOOR, FloorUnderPoint(x, z))) UpdateViews(VIEW_BROWSER, VIEWS_NOW);
        return true;
    }
    if (PlacingBlock) {
        FollowPointer(x, z);
        const Block block = std::move(*PlacingBlock);
        PlacingBlock.reset();
        EditPasteBlock(block, placingX, placingZ, PlacingStep);
        AfterEdit(EDITED_MAP);
        return true;
    }
    if (!SelectToolOn) return false;
    const int entity = EntityAtGround(x, z);
    if (entity >= 0) {
        draggedEntity = entity;
        grabX = doc.entities[entity].x - double(x);
        grabZ = doc.entities[entity].z - double(z);
        draggedFromX = doc.entities[entity].x;
        draggedFromZ = doc.entities[entity].z;
        BeginEdit("Move Entity");
        return true;
    }
    selectToolArea = true;
    return false; // the plain handling starts the rectangle as Shift + press does
}

bool SelectToolLeftUp(const TopPointer& p) {
    if (draggedEntity >= 0) {
        EndEntityDrag();
        return true;
    }
    if (!selectToolArea) return false;
    selectToolArea = false;
    int32_t x, z;
    World(p, &x, &z);
    const bool click =
        SelectingArea && SnapToCell(x) == DragRect.x0 && SnapToCell(z) + TILESIZE == DragRect.z0;
    if (!click) return false; // a drag selects as Shift + drag does
    SelectingArea = 0;
    if (PickWallStack(p)) return true;  // near an edge with walls: their stack
    ClickSelectFloor(x, z, (p.keys & MK_CONTROL) != 0);
    AfterEdit(EDITED_SELECTION);
    return true;
}

bool SelectToolRightDown(const TopPointer&) {
    if (!PlacingBlock) return false;
    PlacingBlock.reset();
    UpdateViews(VIEW_TOP, VIEWS_LATER);
    return true;
}

void SelectToolMove(const TopPointer& p) {
    int32_t x, z;
    World(p, &x, &z);
    if (draggedEntity >= 0 && draggedEntity < doc.numEntities) {
        const Entity before = doc.entities[draggedEntity];
        EditMoveEntity(draggedEntity, x + grabX, z + grabZ, (p.keys & MK_SHIFT) != 0);
        if (doc.entities[draggedEntity].x != before.x || doc.entities[draggedEntity].z != before.z)
            UpdateViews(VIEW_PREVIEW | VIEW_TOP, VIEWS_LATER);
    }
    if (PlacingBlock) {
        const int32_t oldX = placingX, oldZ = placingZ;
        FollowPointer(x, z);
        if (oldX != placingX || oldZ != placingZ) UpdateViews(VIEW_TOP, VIEWS_LATER);
    }
    pointerX = x, pointerZ = z;
    ShowPointerField(PointerFieldText(x, z));
}

void RefreshPointerField() {
    ShowPointerField(PointerFieldText(pointerX, pointerZ));
}

bool TopViewKey(TopKey key) {
    if (key == TOP_KEY_ESCAPE) {
        if (CancelEntityDrag()) return true;
        if (TopCancelDrag()) {
            selectToolArea = false;
            RefreshPointerField(); // the rectangle's size goes from the field
            return true;
        }
        if (!PlacingBlock) return false;
        PlacingBlock.reset();
        UpdateViews(VIEW_TOP, VIEWS_LATER);
        return true;
    }
    static const int DX[] = {-1, 1, 0, 0}, DZ[] = {0, 0, 1, -1}; // up is +z on the plan
    EditMoveSelection(DX[key], DZ[key]);
    AfterEdit(EDITED_MAP);
    return true;
}

void DrawPlacingOutline() {
    if (!PlacingBlock) return;
    glPushMatrix();
    glTranslated(-static_cast<double>(doc.TopX), doc.TopY, doc.TopZ);
    glColor3ub(230, 120, 0);
    glLineWidth(2.0f);
    for (const BlockTile& t : PlacingBlock->tiles) {
        const int x0 = placingX + t.cellX * TILESIZE, z0 = placingZ + t.cellZ * TILESIZE;
        glBegin(GL_LINE_LOOP);
        glVertex3i(x0, 0, z0);
        glVertex3i(x0 + TILESIZE, 0, z0);
        glVertex3i(x0 + TILESIZE, 0, z0 + TILESIZE);
        glVertex3i(x0, 0, z0 + TILESIZE);
        glEnd();
    }
    glLineWidth(1.0f);
    glPopMatrix();
}

std::string PointerFieldText(int x, int z) {
    const std::string at = FormatText("%sx %d  z %d", SelectToolOn ? "Select Tool   " : "", x, z);
    auto size = [&](const char* what, int w, int d) {
        return at + FormatText("   %s %d \xC3\x97 %d tiles, %d \xC3\x97 %d units", what, w, d, w * TILESIZE,
                               d * TILESIZE);
    };
    if (PlacingBlock) return size("block", PlacingBlock->width, PlacingBlock->depth);
    if (AddingTiles || SelectingArea) {
        const int w = std::abs(DragRect.x1 - DragRect.x0) / TILESIZE;
        const int d = std::abs(DragRect.z0 - DragRect.z1) / TILESIZE;
        return size(AddingTiles ? "adding" : "selecting", w, d);
    }
    const int32_t f = FloorUnderPoint(x, z);
    int32_t x0, z0;
    if (f < 0 || !FloorTileCell(doc.floors[f], &x0, &z0)) return at + ActiveEdgeText();
    int height[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const MapVertex& v = *FloorCorner(doc.floors[f], k);
        height[TileCornerAt(x0, z0, v.x, v.z)] = v.y;
    }
    return at + FormatText("   corners %d %d %d %d", height[0], height[1], height[2], height[3]) +
           ActiveEdgeText();
}
