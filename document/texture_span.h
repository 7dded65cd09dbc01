// texture_span.h — textures that line up: one texture spread over the selected floors
// or along a run of walls with repeats, walls fitted to their stacks, the placement of
// the texture in texels, every value snapped to an exact exported texel.
#pragma once

#include <cstdint>

// The value nearest below `fraction` (0..1) whose exported texel, trunc((size - 1) × value),
// is exactly the texel it names: t / (size - 1) with t = trunc((size - 1) × fraction),
// raised to the next double where the product would fall short of t. Values outside
// 0..1 are brought into it; a size below 2 leaves the fraction as it is (clamped).
double SnapToTexel(double fraction, int size);

// What Texture > Span Texture… does.
struct SpanOptions {
    int repeatTiles = 0;      // floors: tiles per repeat along x; walls: along the run; 0 = once over all
    int repeatTilesZ = 0;     // floors: tiles per repeat along z; 0 = once over all
    int wallRepeatHeight = 0; // walls: world units per repeat up the wall (whole bands); 0 = the default
    int quarterTurns = 0;     // 0..3: the texture turned by 90° each
    bool mirror = false;      // u mirrored (before the turn)
    bool worldGrid = false;   // floors: repeats counted from world 0 (cell x / 600 mod N, z / 600 mod M)
    int atlasColumns = 1, atlasRows = 1; // the texture seen as a grid of cells
    int atlasColumn = 0, atlasRow = 0;   // the cell used, from the left and the top
};

// The default repeat up a wall for a texture `height` texels high: 128 units for every
// 64 texels, rounded to whole bands of 128, at least one band.
int DefaultWallRepeat(int height);

// A text naming what is wrong with the options ("The atlas cell lies outside the
// atlas." and so on), or nullptr when they can be used.
const char* SpanOptionsProblem(const SpanOptions& options);

// Spreads texture texId over the selection. Floors: every repeat of N × M tiles shows
// the whole texture (or its atlas cell), counted from the selection's least corner or,
// with worldGrid, from world 0. Walls: their stacks ordered into runs, u by length along
// each run (a repeat every N tiles, or once over the run), v by world height (a repeat
// every wallRepeatHeight units counted from y = 0; a band crossing a repeat ends at its
// last texel). texId -1 keeps each polygon's own texture. Returns false, changing
// nothing, when nothing is selected, the options are refused or texId names no texture.
bool SpanSelectedTexture(int32_t texId, const SpanOptions& options);

// Each selected wall stack gets the texture once over its height, v 0 at its top to 1
// at its bottom; u 0 to 1 across its edge or, with acrossRun, across its whole run of
// selected stacks. texId -1 keeps each wall's own texture. False when no wall is selected
// or texId names no texture.
bool FitSelectedToWallStacks(int32_t texId, bool acrossRun);

// Offset and size in texels of the texture coordinates of the selection, in the texels
// of the first selected textured polygon's texture.
struct TexturePlacement {
    int u = 0, v = 0;                        // offset: least texel over the selected corners
    int width = 0, height = 0;               // size: greatest minus least texel
    int textureWidth = 0, textureHeight = 0; // the texture's size these are counted in
};

// Reads the placement of the selection; false when nothing selected is textured.
bool ReadTexturePlacement(TexturePlacement& placement);

// Moves and scales the texture coordinates of the selected textured polygons so that
// the selection's placement becomes `wanted` (its offset and size; a zero size puts
// every corner on the offset). False, changing nothing, when nothing selected is
// textured or the wanted texels lie outside the texture.
bool SetTexturePlacement(const TexturePlacement& wanted);

// The edits of map_edits.h's kind:
// "Span Texture": SpanSelectedTexture.
bool EditSpanTexture(int32_t texId, const SpanOptions& options);
// "Fit to Wall Stack": FitSelectedToWallStacks.
bool EditFitToWallStack(int32_t texId, bool acrossRun);
// "Texture Placement": SetTexturePlacement.
bool EditTexturePlacement(const TexturePlacement& wanted);
