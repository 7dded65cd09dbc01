// block_edits.cpp — paste, cut, move, turn and mirror of blocks as undo steps.
#include "document/block_edits.h"

#include <algorithm>
#include <functional>

#include "document/block_place.h"
#include "document/entities.h"
#include "document/selection.h"
#include "document/undo_history.h"
#include "document/walls.h"

namespace {

// Takes the selected block and places it again changed by `change`, in one step.
bool ReplaceSelectedBlock(const char* stepName, const std::function<Block(const Block&)>& change) {
    Block block;
    BlockSource source;
    if (!TakeSelectedBlock(&block, &source)) return false;
    UndoScope step(undoHistory, stepName);
    return PlaceBlock(change(block), &source);
}

} // namespace

bool PasteBlockAt(const Block& block, int32_t x, int32_t z, const char* stepName) {
    if (block.tiles.empty()) return false;
    Block placed = block;
    placed.originX = x, placed.originZ = z;
    UndoScope step(undoHistory, stepName);
    return PlaceBlock(placed, nullptr);
}

bool CutSelectedBlock(Block* block) {
    BlockSource source;
    if (!TakeSelectedBlock(block, &source)) return false;
    UndoScope step(undoHistory, "Cut");
    std::vector<int32_t> entities = source.entities;
    std::sort(entities.rbegin(), entities.rend());
    for (int32_t e : entities)
        DeleteEntity(e);
    SelectPolygons(source.floors, {});
    DeleteSelectedFloors();
    RefreshEdgeFlags();
    return true;
}

bool MoveSelectedBlock(int dx, int dz) {
    return ReplaceSelectedBlock("Move Selection", [&](const Block& b) {
        Block moved = b;
        moved.originX += dx * TILESIZE;
        moved.originZ += dz * TILESIZE;
        return moved;
    });
}

bool TurnSelectedBlock(BlockTurn turn) {
    return ReplaceSelectedBlock(TurnStepName(turn), [&](const Block& b) { return TransformBlock(b, turn); });
}

const char* TurnStepName(BlockTurn turn) {
    return turn == TURN_CLOCKWISE || turn == TURN_ANTICLOCKWISE ? "Rotate Selection" : "Mirror Selection";
}
