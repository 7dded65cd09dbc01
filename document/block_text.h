// block_text.h — a block as readable text, the form it takes on the clipboard, so that a
// block copied in one running editor can be pasted into another map.
//
//   mapedit block 1
//   size <width> <depth>                       cells
//   origin <x> <z>                             where it was taken
//   tile <cell x> <cell z> heights <4 corners> state <s> texid <slot> colour <r g b>
//        uv <u v x 4> texture "<name>"
//   wall <3|4> corners <x y z x 4> front <fx fz> state ... uv ... texture "<name>"
//   entity "<name>" position <x y z> light <0|1> colour <r g b> intensity <i>
//   end
// (each record on one line; names quoted with \" \\ \n escapes; reals exact).
#pragma once

#include <string>

#include "document/block.h"

// The first line of every block text.
constexpr const char* BLOCK_TEXT_HEADER = "mapedit block 1";

std::string BlockToText(const Block& block);

// True when the text begins with the header line.
bool LooksLikeBlockText(const std::string& text);

// Reads a block written by BlockToText. False, with an empty block and *error saying
// what is wrong ("line 4: ..."), for any other text.
bool BlockFromText(const std::string& text, Block* block, std::string* error);
