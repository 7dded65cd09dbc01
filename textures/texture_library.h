// texture_library.h — the library of TIM textures: 128 fixed slots filled from the
// texture directory. A texture is known everywhere by its slot index (TexId), which
// is also its GL texture name in every context.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textures/vram.h"

constexpr int MAX_TEXTURES = 128;     // slots in the library
constexpr int MAX_TEXTURE_SIDE = 256; // bitmap holds at most 256 x 256 pixels
constexpr int TEXTURE_NAME_SIZE = 80; // FileName with its terminator
constexpr int TEXTURE_DIRECTORY_SIZE = 256;
// The largest TIM file the library reads: the two header words, a colour table block
// as large as a 256 x 256 image of 16-bit entries and a pixel block of a 256 x 256
// image at 24 bits. Larger files are refused before they are read.
constexpr size_t MAX_TIM_FILE_SIZE = 8 + (12 + 256 * 256 * 2) + (12 + 256 * 256 * 3);

struct TimRect {
    int16_t x, y, w, h;
};

struct TextureSlot {
    uint16_t Clut[256];       // PlayStation colours of the look-up table
    TimRect p;                // x, y in video memory (16-bit units); w, h in pixels
    uint32_t TimId;           // the file's identifier word
    uint32_t TimFlags;        // & 3: the TexelDepth (DepthOfFlags)
    uint32_t ClutBlockLength; // the file's third header word
    TimRect ClutRect;         // look-up table position and size in video memory
    uint8_t bitmap[MAX_TEXTURE_SIDE * MAX_TEXTURE_SIDE * 3]; // RGB, p.w x p.h, rows packed
    // The image's 16-bit words as video memory holds them, p.h rows of p.w / 4 (4-bit),
    // p.w / 2 (8-bit) or p.w (16-bit) words, rows packed; a 4-bit word's low nibble is
    // its leftmost pixel. Not filled for 24-bit images.
    uint16_t words[MAX_TEXTURE_SIDE * MAX_TEXTURE_SIDE];
    int32_t TexId;                                           // the slot's own index
    int32_t BrowserY;                                        // top edge in the texture browser's layout
    char FileName[TEXTURE_NAME_SIZE];                        // name relative to the texture directory
};

extern TextureSlot Textures[MAX_TEXTURES];
extern int TextureCount; // filled slots 0..TextureCount-1
// Directory the textures are read from; ends with '/' when set by the program.
extern char TextureDirectory[TEXTURE_DIRECTORY_SIZE];

// Sets TextureDirectory, adding a trailing '/' when missing. False if it does not fit.
bool SetTextureDirectory(const char* dir);

// The slot's image rectangle in units, and its colour table's rectangle as the file
// gives it (empty for direct colour).
VramRect SlotImageRect(const TextureSlot& slot);
VramRect SlotClutRect(const TextureSlot& slot);

// Index of the first filled slot whose FileName equals `name` exactly (case
// included), or -1.
int FindTexture(const char* name);
