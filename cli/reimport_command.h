// reimport_command.h — mapedit-cli reimport: the TIM files of a folder made again from
// their recorded pictures where those changed.
#pragma once

#include <string>

// Re-imports every TIM of DIR whose recorded picture (picture-sources.txt) is newer,
// with the recorded options at the same places; prints a line each, or "up to date".
// 0 when every changed picture was re-imported (or none changed), 1 when one no longer
// fits its place or cannot be converted (its TIM is left as it was), 2 for an
// unreadable folder.
// `otherLibrary`: the textures a re-imported TIM must stay clear of are TextureDirectory's
// (--textures) rather than DIR's own.
int RunReimport(const std::string& dir, bool otherLibrary);
