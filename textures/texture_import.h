// texture_import.h — a converted picture becomes a texture of the library: a free
// place in video memory, a new file in the texture folder under a name of its own,
// and a new slot.
#pragma once

#include <string>

#include "textures/tim_convert.h"

// The file name a picture at `picturePath` gets in `dir`: its own name with the
// extension ".tim" (characters other than letters, digits, '-', '_' and '.' made '_',
// and a leading '.' too),
// followed by "-2", "-3" ... when a file of that name exists; at most
// TEXTURE_NAME_SIZE - 1 characters.
std::string UniqueTimName(const std::string& dir, const std::string& picturePath);

// Gives the picture free places in video memory for its image and colour table,
// clear of the display areas (DisplayAreas) and of every library texture. False with
// `problem` saying why when there is no room.
bool PlacePicture(TimPicture& picture, std::string* problem);

// Writes the picture as the new file `name` in TextureDirectory (never over an existing
// file) and reads it into the next library slot. Returns the slot, or -1 with `problem`
// saying why (the file exists, cannot be written, or the library is full; a file
// written for a full library is removed again).
int AddPictureToLibrary(const TimPicture& picture, const std::string& name, std::string* problem);
