// title_and_menu.h — the frame title with the map's counts.
#pragma once

#include <string>

// "Polys[..] Sides[..] Selected[..] Textured[-1] Total[..] Entities[..] SideVerts[..]"
// for the current document.
std::string FormatTitle();
