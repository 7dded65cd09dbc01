// vram_place.h — where a new texture goes in video memory: the rectangles already
// taken (the display areas and every texture of the library, image and colour table),
// a free place found for an image and its colour table, and a place asked for checked
// by the same rules.
#pragma once

#include <string>
#include <vector>

#include "textures/vram.h"

// A rectangle of video memory that is taken, and what takes it ("the display area",
// "the image of \"rock.tim\"", ...).
struct VramOccupant {
    VramRect rect;
    std::string what;
};

// The display areas, then each library slot's image and colour table.
std::vector<VramOccupant> LibraryOccupants(const std::vector<VramRect>& displayAreas);

// Why an image of this depth may not lie at `image` ("" when it may): outside video
// memory, across its texture page, or over an occupant (the first one, named).
std::string ImagePlaceProblem(const VramRect& image, TexelDepth depth,
                              const std::vector<VramOccupant>& taken);
// Why a colour table may not lie at `clut` ("" when it may): x not a multiple of
// CLUT_X_STEP, outside video memory, or over an occupant.
std::string ClutPlaceProblem(const VramRect& clut, const std::vector<VramOccupant>& taken);

// The first free place, row by row from the top of each half of video memory, for an
// image of w x h units of this depth inside one texture page. False when there is none.
bool FindImagePlace(int w, int h, TexelDepth depth, const std::vector<VramOccupant>& taken, VramRect* place);
// The first free place for a colour table of `entries` units, rows from the bottom of
// video memory up, x a multiple of CLUT_X_STEP. False when there is none.
bool FindClutPlace(int entries, const std::vector<VramOccupant>& taken, VramRect* place);

// Places a texture of `depth`, w x h units with a colour table of `entries` units (0
// for none): at *image / *clut when `imageAsked` / `clutAsked` (checked), else at free
// places; the colour table never over the image. False with `problem` saying why.
bool PlaceTexture(int w, int h, TexelDepth depth, int entries, const std::vector<VramOccupant>& taken,
                  bool imageAsked, bool clutAsked, VramRect* image, VramRect* clut, std::string* problem);
