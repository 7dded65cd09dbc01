// texture_reload.h — the texture library read again from its folder, as switching the
// folder and a change on disk both do.
#pragma once

// Reads the library again from TextureDirectory, finds the open map's textures again by
// name (RelinkMapTextures), keeps the browser's texture by name, and refreshes the
// windows and the status bar's texture-folder note. Returns the number of textured
// polygons whose texture is missing afterwards.
int ReloadTextureLibrary();
