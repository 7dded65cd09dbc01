// block_edits.h — the edits of blocks of tiles, each one undo step named as given:
//   PasteBlockAt        "Paste" (or the name given: "Duplicate")
//   CutSelectedBlock    "Cut"
//   MoveSelectedBlock   "Move Selection"
//   TurnSelectedBlock   "Rotate Selection" / "Mirror Selection"
// Each returns true when the map changed; a step inside another joins it. Walls are
// regenerated, the lighting recomputed and the edge flags refreshed inside the step.
// Copying changes nothing: TakeSelectedBlock (block.h).
#pragma once

#include "document/block.h"

// Places the block with its origin at world (x, z) (PlaceBlock without a source): the
// pasted tiles become the selection. A refused block changes nothing.
bool PasteBlockAt(const Block& block, int32_t x, int32_t z, const char* stepName = "Paste");

// Takes the selected tiles as a block into *block, then removes those tiles and the
// entities standing on them. False, changing nothing, when no selected floor is a tile.
bool CutSelectedBlock(Block* block);

// Moves the selected tiles and their entities by (dx, dz) tiles: tiles left behind are
// removed, other tiles on the cells they move onto are replaced.
bool MoveSelectedBlock(int dx, int dz);

// Turns or mirrors the selected tiles and their entities about their centre
// (TransformBlock), replacing other tiles on the cells they turn onto.
bool TurnSelectedBlock(BlockTurn turn);

// The step name of a turn: "Rotate Selection" or "Mirror Selection".
const char* TurnStepName(BlockTurn turn);
