// autosave_file.h — the autosave file, the two previous copies kept beside it, and the
// note beside it saying which map and which run it belongs to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How many earlier autosaves are kept beside the newest.
constexpr int AUTOSAVE_PREVIOUS_COPIES = 2;

// The path of an autosave generation: 0 is `path` itself (the newest), 1 and 2 the
// older copies ("autosave.map" -> "autosave-1.map", "autosave-2.map").
std::string AutosaveCopyPath(const std::string& path, int generation);

// The autosave of the editor in run place `slot` (document/run_marker.h): place 0 has
// `path` itself, place n "autosave.N.map" beside it, so two editors at once never
// write over each other's autosave.
std::string AutosaveSlotPath(const std::string& path, int slot);

// Writes `bytes` as the newest autosave at `path`. The previous newest becomes copy 1
// and copy 1 becomes copy 2; the oldest copy is dropped. When `bytes` equal the newest
// copy already on disk nothing is written, so idle ticks never push older, different
// copies out. The new content is complete on disk before any copy moves, and `path`
// always names a whole autosave: the previous newest is linked as copy 1 (or copied,
// where the file system has no links) before the new one is renamed over it. False
// with the reason in `error` when the new file could not be written (the copies are
// then as they were).
bool WriteAutosave(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error = nullptr);

// Whose autosave it is: the note "autosave.map.owner" beside it.
struct AutosaveOwner {
    std::string run;       // the run that wrote it (MakeRunId, document/run_marker.h)
    std::string map;       // the map file it is a copy of ("": an untitled map)
    long long saved = 0;   // when it was written, seconds since 1970
    bool modified = false; // the map differed from its file when it was written
    uint64_t size = 0;     // the autosave's size and checksum, so that a note never
    uint64_t checksum = 0; // vouches for another autosave than the one it was written with
};

// The note's path beside the autosave at `path`.
std::string AutosaveOwnerPath(const std::string& path);
// The checksum the note keeps (64-bit FNV-1a).
uint64_t AutosaveChecksum(const std::vector<uint8_t>& bytes);
// The note as text, one "name=value" a line; a line break or backslash in the map's
// path is written as \n or \\.
std::string AutosaveOwnerText(const AutosaveOwner& owner);
// Reads the note's text. False when the run or the size is missing or a value cannot
// be read.
bool ParseAutosaveOwner(const std::string& text, AutosaveOwner* owner);

// WriteAutosave, then the note naming `owner` (its size and checksum filled in from
// `bytes`). False with the reason in `error` when either could not be written.
bool WriteOwnedAutosave(const std::string& path, const std::vector<uint8_t>& bytes, AutosaveOwner owner,
                        std::string* error = nullptr);

// What the start-up offers after a crash.
struct RecoveryOffer {
    std::string autosave;       // the autosave to recover from
    std::vector<uint8_t> bytes; // its content when it was found (later autosaves of the
                                // run that took its place may write over the file)
    AutosaveOwner owner;        // its note: the map it belongs to and its time
};
// After the run `crashedRun` did not end: true, with `offer` filled in, when the
// autosave at `path` was written by that run (its note names the run and matches it)
// and it holds what the map's file does not: the file differs or cannot be read, or,
// for an untitled map, the map had changes.
bool FindRecovery(const std::string& path, const std::string& crashedRun, RecoveryOffer* offer);
