// block_edits.h — the undoable edits of blocks of tiles (listed with the other steps in
// map_edits.h, whose rules they follow: each opens its own step, returns true when the
// step was recorded, joins an enclosing step). Walls are regenerated, the lighting
// recomputed and the edge flags refreshed inside the step. Copying changes nothing:
// TakeSelectedBlock (block.h).
#pragma once

#include "document/block.h"

// "Paste" (or `stepName`: "Duplicate"): places the block with its origin at world
// (x, z) (PlaceBlock without a source); the placed tiles become the selection. A
// refused block changes nothing.
bool EditPasteBlock(const Block& block, int32_t x, int32_t z, const char* stepName = "Paste");

// "Cut": takes the selected tiles as a block into *block, then removes those tiles and
// the entities standing on them. *block is left empty when no selected floor is a tile.
bool EditCutBlock(Block* block);

// "Move Selection": moves the selected tiles and their entities by (dx, dz) tiles: tiles
// left behind are removed, other tiles on the cells they move onto are replaced. Quick
// repeats join one step (UndoHistory::BeginJoining).
bool EditMoveSelection(int dx, int dz);

// "Rotate Selection" or "Mirror Selection" (TurnStepName): turns or mirrors the selected
// tiles and their entities about their centre (TransformBlock), replacing other tiles on
// the cells they turn onto.
bool EditTurnSelection(BlockTurn turn);

// The step name of a turn: "Rotate Selection" or "Mirror Selection".
const char* TurnStepName(BlockTurn turn);
