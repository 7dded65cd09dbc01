// title_and_menu.h — the frame title with the map's counts, refreshed with the menu's
// states and the windows that show the map's state.
#pragma once

#include <string>

// "Polys[..] Sides[..] Selected[..] Textured[-1] Total[..] Entities[..] SideVerts[..]"
// for the current document.
std::string FormatTitle();

// Brings the menu's items up to date (ShowMenuState: check marks such as the render
// mode, the move speed and PlayStation Look, Undo and Redo with their step names) and
// the map's state field, writes the counts into the frame's title, then refreshes the
// open windows that show the map's state (the level check). What VIEW_TITLE runs.
void UpdateMenuAndTitle();
