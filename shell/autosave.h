// autosave.h — the autosave of the whole map to the per-user folder: the five-minute
// beat, and soon after every change.
#pragma once

#include <string>

class QObject;
class QWidget;

// Where the note beside the autosave finds the open map's file (the editor gives
// MapFilePath at start-up; without it the note names no map).
void SetAutosaveMapFile(const std::string& (*mapFile)());
// Writes the whole map as this run's autosave (RunAutosavePath) with the note naming
// its map, its time and this run. False with the reason in `error`.
bool WriteRunAutosave(std::string* error);

// The autosave: information beep, then the whole map to the autosave file. A failure
// is shown on the status line and in a note that does not block.
void Autosave();
// The last autosave when the frame closes: the same write, without the beep. A
// failure is told in a box, or on standard error when a signal closes the frame.
void AutosaveOnClose();
// From now on AutosaveOnClose tells a failure on standard error, never in a box that
// waits for a click (a signal is closing the frame; no one may be there).
void TellCloseFailuresOnStandardError();
// After a command ran out of memory: writes the autosave and tells the user that the
// command was stopped and where the map was saved (or why it could not be).
void AutosaveAfterAllocationFailure();
// The autosave soon after a change: every AutosaveSeconds seconds (the setting, 30 when
// missing; 0 turns it off) the map is written when it changed since its last autosave,
// without a beep. A timer owned by `owner`; a value that cannot be read is told on the
// status line and 30 is used.
void StartQuickAutosave(QObject* owner);
// One tick of it: writes the autosave when the map changed since the last one. True
// when it wrote.
bool QuickAutosave();
// The period StartQuickAutosave reads from the setting, in seconds (0: off).
int QuickAutosaveSeconds();

// The open note about a failed autosave, or nullptr.
QWidget* AutosaveFailureNote();
