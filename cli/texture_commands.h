// texture_commands.h — mapedit-cli import-image, vram and arrange: pictures in as TIM
// images placed in free video memory, the picture and list of video memory, and a new
// texture folder with the map's textures packed.
#pragma once

#include <string>

// What import-image is asked for besides its two files.
struct ImportArguments {
    int depth = 0; // 4, 8 or 16; 0 for the suggested depth
    bool atGiven = false, clutGiven = false;
    int atX = 0, atY = 0, clutX = 0, clutY = 0;
    bool fit = false;
    bool dither = true;
    bool semiTransparent = false;
    bool placeAgainstLibrary = false; // --textures given: place against that folder's TIMs
};

// Converts the PNG `in` to the TIM `out` (never over an existing file) and places it
// against the display areas and, when asked, the texture folder's TIMs.
int RunImportImage(const std::string& in, const std::string& out, const ImportArguments& arguments);
// Loads MAP and prints every texture's place, the clashes and the display areas (one
// JSON document with `json`); with a PNG path also writes the picture of video memory.
// 1 when two rectangles clash.
int RunVram(const std::string& mapPath, const std::string& pngPath, bool json);
// Loads MAP, packs the textures it uses and writes every TIM of the texture folder into
// the new folder OUTDIR, the used ones at their new places.
int RunArrange(const std::string& mapPath, const std::string& outDir);
