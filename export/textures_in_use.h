// textures_in_use.h — the ".tui" list beside a PlayStation map: the TIM files the map
// needs, one line each.
#pragma once

#include <string>
#include <vector>

// Caption of the message about a ".tui" list that could not be written.
constexpr const char* TEXTURES_IN_USE_FAILED_CAPTION = "Could not write PSX .TUI (textures in use) file";

// Writes the ".tui" list for the map path. False (after its message) on failure.
bool WriteTexturesInUse(const char* mapPath);
// Writes `text` as the ".tui" list for the map path. False (after its message) on failure.
bool WriteTexturesInUse(const char* mapPath, const std::string& text);
// The ".tui" path: `mapPath` with its extension replaced by ".tui" (appended when
// the file name has none).
std::string TexturesInUsePath(const char* mapPath);
// The ".tui" content for the current document and library.
std::string TexturesInUseText();
// Why the list cannot be written for the current document and library ("" when it
// can): a listed path holding a line break or another control character, or a file
// name holding a space, which the list's lines cannot carry.
std::string TexturesInUseProblem();
// The library slots the ".tui" lists, in its order: each slot the floors (in floor
// order), then the current walls, use first.
std::vector<int> TexturesInUseOrder();
