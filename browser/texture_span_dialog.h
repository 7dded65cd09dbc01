// texture_span_dialog.h — the dialogs of Texture > Span Texture… (repeats, turn, mirror,
// world grid, atlas cell, with the texture's thumbnail) and Texture > Texture
// Placement… (offset and size in texels, nudged a texel at a time).
#pragma once

#include <cstdint>

#include "document/texture_span.h"

// Asks how texture texId (-1: none chosen, each polygon keeps its own) is to be spread
// over the selection, starting from *options; the answers go back into *options. False
// when the user cancelled. The dialog's fields keep their names for tests:
// "repeatAcross", "repeatDown", "wallRepeatHeight", "quarterTurns", "mirror",
// "worldGrid", "atlasColumns", "atlasRows", "atlasColumn", "atlasRow".
bool AskSpanOptions(int32_t texId, SpanOptions* options);

// Asks for the selection's offset and size in texels, starting from *placement (its
// texture's size bounds the fields); Ctrl + arrow keys move the offset one texel. The
// answers go back into *placement. False when the user cancelled. Fields: "offsetU",
// "offsetV", "sizeU", "sizeV".
bool AskTexturePlacement(TexturePlacement* placement);
