// run_place.h — this run's place among the running editors: its marker in the data
// folder, its own autosave, and what a crashed earlier run left in that place.
#pragma once

#include <string>

#include "document/autosave_file.h"

// Takes this run's place in the data folder (its marker, document/run_marker.h) and
// looks at what a crashed earlier run left there, preferring a crash of a run on `map`
// (the map named on the command line; "" for none). Once per run: again only after
// EndRun.
void BeginRun(const std::string& map);
// The clean exit: this run's marker goes, so the next start asks nothing.
void EndRun();

// This run's id, written beside every autosave it makes.
const std::string& RunId();
// The autosave this run writes: its place's (AutosaveSlotPath); without a place (every
// one busy) "autosave.PID.map" of this process; AutosavePath() before BeginRun.
std::string RunAutosavePath();

// True when `a` and `b` name the same map file, also when one of them does not exist
// any more; false when either is "".
bool SameMapFile(const std::string& a, const std::string& b);

// What BeginRun found to recover: true once, with `offer` filled in, when the crashed
// run's autosave holds work its map's file does not (FindRecovery).
bool TakeRecoveryOffer(RecoveryOffer* offer);
