// autosave_file.h — the autosave file and the two previous copies kept beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How many earlier autosaves are kept beside the newest.
constexpr int AUTOSAVE_PREVIOUS_COPIES = 2;

// The path of an autosave generation: 0 is `path` itself (the newest), 1 and 2 the
// older copies ("autosave.map" -> "autosave-1.map", "autosave-2.map").
std::string AutosaveCopyPath(const std::string& path, int generation);

// Writes `bytes` as the newest autosave at `path`. The previous newest becomes copy 1
// and copy 1 becomes copy 2; the oldest copy is dropped. When `bytes` equal the newest
// copy already on disk nothing is written, so idle ticks never push older, different
// copies out. The new content is complete on disk before any copy moves. False with
// the reason in `error` when the new file could not be written (the copies are then
// as they were).
bool WriteAutosave(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error = nullptr);
