// vram_arrange.h — a new layout of video memory for a set of textures: nothing
// overlapping, each image inside one texture page, colour tables at x multiples of
// CLUT_X_STEP, the display areas left free; and the texture folder written anew with
// the textures at their new places.
#pragma once

#include <string>
#include <vector>

#include "textures/vram.h"

// A library slot's new image and colour-table places (the table empty for 16-bit).
struct ArrangedTexture {
    int slot;
    VramRect image, clut;
};

// New places for every texture of the library, used by the map or not, so that the
// arranged folder holds no overlap: the images are packed with stb_rect_pack into
// texture pages outside the display areas, the colour tables in rows at the bottom of
// video memory; textures that share a colour table (same place, same colours) keep
// sharing one. 24-bit images (which nothing draws) stay where they are and the others
// go round them. False, with `problem` saying how much is missing and which textures
// are not placed (or which 24-bit images overlap each other), when they do not fit.
bool ArrangeTextures(const std::vector<VramRect>& displayAreas, std::vector<ArrangedTexture>& placed,
                     std::string* problem);

// The TIM file's bytes with its image moved to image.x, image.y and its colour table
// (when it has one) to clut.x, clut.y; nothing else changes. False when the bytes are
// too short to hold those fields.
bool MoveTimBytes(std::vector<uint8_t>& bytes, const VramRect& image, const VramRect& clut);

// Writes the TIM files of `fromDir` that the library holds into the new folder `toDir`
// (which must not exist yet): those named by a placed slot's FileName moved to their
// new places, the others (24-bit) copied unchanged. A "*.tim" file the library did not
// read is left out and its name added to `leftOut` (when given). `fromDir` is never
// written. False, with `problem` saying why and no folder left behind, when anything
// fails.
bool WriteArrangedFolder(const std::string& fromDir, const std::string& toDir,
                         const std::vector<ArrangedTexture>& placed, std::string* problem,
                         std::vector<std::string>* leftOut = nullptr);

// A folder name beside `dir` that does not exist yet: "<dir>-arranged", then
// "<dir>-arranged-2" and so on (without a trailing '/').
std::string ArrangedFolderName(const std::string& dir);
