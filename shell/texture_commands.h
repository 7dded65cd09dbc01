// texture_commands.h — Texture > Import Image…: a picture chosen by the user becomes a
// texture of the folder and the library.
#pragma once

// The user chooses a picture (every format Qt reads); the Import Image dialog adds it
// to the texture folder and the library, and the browser shows it selected. A
// cancelled chooser does nothing.
void ImportImageCommand();
