// run_marker.h — the marker each running editor keeps in its data folder: which
// editors are running, and which earlier run ended without closing (a crash).
//
// Every run takes one of RUN_SLOTS places. Place n is the file "editor-N.running",
// held open and locked (flock) for the whole run and removed on a clean exit. The
// lock goes with the process, however it ends, so a marker that can be locked belongs
// to no running editor: when it still names a run, that run did not end cleanly.
#pragma once

#include <string>

// How many editors may keep markers at once; a further editor runs without one.
constexpr int RUN_SLOTS = 16;

// The marker file of place `slot` in `folder`.
std::string RunMarkerPath(const std::string& folder, int slot);

// The place a run holds, and what its marker said before this run took it.
struct RunSlot {
    int slot = -1;          // -1: no place (every place busy, or the folder unusable)
    int fd = -1;            // the locked marker, open for the whole run
    std::string path;       // the marker file
    std::string crashedRun; // the run id the marker still named ("": it was new or clean)
};

// A run's id: the process id and the start time, "PID-SECONDS".
std::string MakeRunId(long pid, long long startSeconds);

// Takes a place in `folder` for the run `runId` and writes the id into its marker.
// Prefers a place whose earlier run crashed and for which `prefer(slot, crashedRun)` is true,
// then any place whose earlier run crashed, then the lowest free place. A place whose
// marker another running editor holds is never taken. `prefer` may be null.
RunSlot ClaimRunSlot(const std::string& folder, const std::string& runId,
                     bool (*prefer)(int slot, const std::string& crashedRun, void* context) = nullptr,
                     void* context = nullptr);

// A clean exit: removes the marker and lets go of its lock. Does nothing without a place.
void ReleaseRunSlot(RunSlot& slot);

// True when another running editor holds the marker of place `slot` in `folder`.
bool RunSlotBusy(const std::string& folder, int slot);
