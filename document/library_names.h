// library_names.h — the texture library's file names as they were at one moment, and
// finding the polygons' textures again by name after the library was rebuilt.
//
// A polygon knows its texture by slot index (TexId). When the library is rebuilt from
// another folder, or the same folder changed, a slot may hold another file; a state of
// the document kept from before the rebuild gets its textures back through the names.
#pragma once

#include <string>

#include "textures/texture_library.h"

// The FileName of every filled slot, in slot order, and the map folder the library
// took the textures it lacked from.
struct TextureNameTable {
    int count = 0; // filled slots 0..count-1
    char names[MAX_TEXTURES][TEXTURE_NAME_SIZE] = {};
    std::string mapFolder; // LibraryMapFolder when the names were taken
};

// Fills `table` with the library's names and map folder as they are now.
void TakeTextureNames(TextureNameTable* table);

// True when the library now holds exactly these names in these slots.
bool LibraryMatches(const TextureNameTable& table);

// Every floor polygon and every wall of both banks (up to their counts) whose TexId
// names a slot of `before` gets the slot of the same file name found as opening a map
// finds it: in the library as it is now, else in `before`'s map folder (loaded into
// the library); -1 with the name kept when neither has it. A polygon that kept the
// name of a missing texture gets that texture when it is found so. A polygon that
// named no file gets -1, as rebuilding the library under the open map gives it (the
// rebuild names nothing a slot number past the old library). Call after the library was rebuilt, with the names taken before.
void RetargetTextureIds(const TextureNameTable& before);
