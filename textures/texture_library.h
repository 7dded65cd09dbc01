// texture_library.h — the library of TIM textures: 128 fixed slots filled from the
// texture directory. A texture is known everywhere by its slot index (TexId), which
// is also its GL texture name in every context.
#pragma once

#include <cstdint>

constexpr int MAX_TEXTURES = 128;   // slots in the library
constexpr int MAX_TEXTURE_SIDE = 256;  // bitmap holds at most 256 x 256 pixels
constexpr int TEXTURE_NAME_SIZE = 80;  // FileName with its terminator
constexpr int TEXTURE_DIRECTORY_SIZE = 256;

struct TimRect {
    int16_t x, y, w, h;
};

struct TextureSlot {
    uint16_t Clut[256];        // PlayStation colours of the look-up table
    TimRect p;                 // x, y in video memory (16-bit units); w, h in pixels
    uint32_t TimId;            // the file's identifier word
    uint32_t TimFlags;         // & 3: 0 4-bit, 1 8-bit, 2 16-bit, 3 24-bit
    uint32_t ClutBlockLength;  // the file's third header word
    TimRect ClutRect;          // look-up table position and size in video memory
    uint8_t bitmap[MAX_TEXTURE_SIDE * MAX_TEXTURE_SIDE * 3];  // RGB, p.w x p.h, rows packed
    int32_t TexId;             // the slot's own index
    int32_t BrowserY;          // top edge in the texture browser's layout
    char FileName[TEXTURE_NAME_SIZE];  // name relative to the texture directory
};

extern TextureSlot Textures[MAX_TEXTURES];
extern int TextureCount;  // filled slots 0..TextureCount-1
// Directory the textures are read from; ends with '/' when set by the program.
extern char TextureDirectory[TEXTURE_DIRECTORY_SIZE];

// Sets TextureDirectory, adding a trailing '/' when missing. False if it does not fit.
bool SetTextureDirectory(const char* dir);
