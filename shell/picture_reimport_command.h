// picture_reimport_command.h — Texture > Re-import Changed Pictures: the textures whose
// recorded pictures changed made again from them, with the options and at the places
// they were imported with.
#pragma once

// Re-imports every changed picture of the texture folder and rebuilds the library; the
// status line says how many, and a message lists the pictures that no longer fit their
// place or could not be read (their TIMs are left as they were).
void ReimportChangedPictures();
