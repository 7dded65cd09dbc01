// autosave.h — the five-minute autosave of the whole map to the per-user folder.
#pragma once

class QWidget;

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
// The open note about a failed autosave, or nullptr.
QWidget* AutosaveFailureNote();
