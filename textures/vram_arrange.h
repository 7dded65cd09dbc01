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

// New places for the library slots `slots` (24-bit ones are left out: nothing draws
// them). The images are packed with stb_rect_pack into texture pages outside the
// display areas, the colour tables in rows at the bottom of video memory; textures
// that share a colour table (same place, same colours) keep sharing one. False, with
// `problem` saying how much is missing, when they do not fit.
bool ArrangeTextures(const std::vector<int>& slots, const std::vector<VramRect>& displayAreas,
                     std::vector<ArrangedTexture>& placed, std::string* problem);

// The TIM file's bytes with its image moved to image.x, image.y and its colour table
// (when it has one) to clut.x, clut.y; nothing else changes. False when the bytes are
// too short to hold those fields.
bool MoveTimBytes(std::vector<uint8_t>& bytes, const VramRect& image, const VramRect& clut);

// Writes every TIM file of `fromDir` into the new folder `toDir` (which must not exist
// yet): those named by a placed slot's FileName moved to their new places, the others
// copied unchanged. `fromDir` is never written. False, with `problem` saying why and
// no folder left behind, when anything fails.
bool WriteArrangedFolder(const std::string& fromDir, const std::string& toDir,
                         const std::vector<ArrangedTexture>& placed, std::string* problem);

// A folder name beside `dir` that does not exist yet: "<dir>-arranged", then
// "<dir>-arranged-2" and so on (without a trailing '/').
std::string ArrangedFolderName(const std::string& dir);
