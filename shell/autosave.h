// autosave.h — the five-minute autosave of the whole map to the per-user folder.
#pragma once

class QWidget;

// The autosave: information beep, then the whole map to the autosave file. A failure
// is shown on the status line and in a note that does not block.
void Autosave();
// The last autosave when the frame closes: the same write, without the beep.
void AutosaveOnClose();
// The open note about a failed autosave, or nullptr.
QWidget* AutosaveFailureNote();
