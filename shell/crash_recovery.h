// crash_recovery.h — the question at start-up when an earlier run ended without
// closing and its autosave holds work its map file does not.
#pragma once

#include <QString>

class QMessageBox;

// After the frame is up, once the event loop runs: when BeginRun (shell/run_place.h)
// found a crashed run whose autosave holds work its map's file does not, asks once,
// naming the map and the autosave's time: "Recover" opens the autosave under the map's
// own name, marked as changed (the recent maps are left alone); "Open Saved" opens the
// map's file as it is; "Discard" starts as usual. Then `map` (the command line's) is
// opened as OpenMapAtStartUp opens it, unless it was the crashed run's map and the
// answer opened it already.
void RecoverOrOpenAtStartUp(const QString& map);

// The question's box while it is open (its object name is "recoveryQuestion"), or
// nullptr.
QMessageBox* RecoveryQuestion();
