// block_edits.cpp — paste, cut, move, turn and mirror of blocks as undo steps.
#include "document/block_edits.h"

#include <algorithm>
#include <functional>

#include "document/block_place.h"
#include "document/entities.h"
#include "document/map_edits.h"
#include "document/selection.h"
#include "document/undo_history.h"

namespace {

// Takes the selected block and places it again changed by `change`, inside the step
// already begun.
bool ReplaceSelectedBlock(const std::function<Block(const Block&)>& change) {
    Block block;
    BlockSource source;
    // If no selected floor is a tile, `change` is never called and nothing is placed; PlaceBlock
    // is given the source records the block was taken from.
    return TakeSelectedBlock(&block, &source) && PlaceBlock(change(block), &source);
}

}  // namespace

bool EditPasteBlock(const Block& block, int32_t x, int32_t z, const char* stepName) {
    // An empty block is refused before any step is begun.
    if (block.tiles.empty()) return false;
    Block placed = block;
    // The block's own origin is replaced, so only the position passed in matters.
    placed.originX = x, placed.originZ = z;
    BeginEdit(stepName);
    PlaceBlock(placed, nullptr);
    return EndEdit();
}

bool EditCutBlock(Block* block) {
    BlockSource source;
    // The block is taken before the step begins, so nothing selectable opens no step.
    if (!TakeSelectedBlock(block, &source)) return false;
    BeginEdit("Cut");
    std::vector<int32_t> entities = source.entities;
    // Entities are deleted from the highest index down, so no deletion can shift an index still to
    // be deleted.
    std::sort(entities.rbegin(), entities.rend());
    for (int32_t e : entities) DeleteEntity(e);
    // The taken floors become the selection so that DeleteSelectedFloors removes exactly them.
    SelectPolygons(source.floors, {});
    DeleteSelectedFloors();
    return EndEdit();
}

bool EditMoveSelection(int dx, int dz) {
    // Joining rather than BeginEdit lets quick repeated moves become one undo step.
    undoHistory.BeginJoining("Move Selection", "Move Selection");
    ReplaceSelectedBlock([&](const Block& b) {
        Block moved = b;
        // dx and dz count tiles, so they are scaled to world units.
        moved.originX += dx * TILESIZE;
        moved.originZ += dz * TILESIZE;
        return moved;
    });
    return EndEdit();
}

bool EditTurnSelection(BlockTurn turn) {
    BeginEdit(TurnStepName(turn));
    // A turn that finds no block places nothing, and EndEdit still closes the step.
    ReplaceSelectedBlock([&](const Block& b) { return TransformBlock(b, turn); });
    return EndEdit();
}

const char* TurnStepName(BlockTurn turn) {
    return turn == TURN_CLOCKWISE || turn == TURN_ANTICLOCKWISE ? "Rotate Selection" : "Mirror Selection";
}
