// tim_reader.h — reading PlayStation TIM images into the texture library's slots, and
// the few facts about a slot's image the other readers of the library need.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textures/texture_library.h"

// Reads the TIM file `path` (TextureDirectory, one '/', the file's name) into slot
// TextureCount and returns that index, or -1 when the file cannot be read or is
// rejected. FileName is the path less its first strlen(TextureDirectory) + 1 characters.
int LoadTim(const char* path);
// As LoadTim, for a file already in memory; `path` only gives FileName and messages.
int LoadTimFromBytes(const uint8_t* data, size_t size, const char* path);
// As LoadTim, but the slot's FileName is `fileName` (the map loader's fall-back, which
// reads a texture from the map's own folder under the name the map stores), and the
// slot remembers `path` as the place it was found (TextureSourcePath).
int LoadTimNamed(const char* path, const char* fileName);
// The path a slot's file was read from when it was not found in the texture directory
// (LoadTimNamed); "" for a texture of the directory, whose path is the directory and
// its FileName.
const char* TextureSourcePath(int slot);
// True when the 32-bit value has at most one bit set: 0 passes, and of the negatives
// only INT32_MIN (its one bit is the sign bit); the reader never forms that value.
bool IsPowerOfTwo(int32_t n);
// Number of 16-bit words in a row of the slot's image in video memory (0 for 24-bit).
int SlotRowWords(const TextureSlot& slot);
// Converts a 15-bit PlayStation colour to 8-bit red, green, blue (0..248; the
// semi-transparency bit is ignored).
void PsxColourToRgb(uint16_t colour, uint8_t rgb[3]);
