// export_and_run.h — File > Export and Run: the export to the export file, then the
// run command of the settings (an emulator, a disc-building script) started beside the
// editor, its output and exit status shown in the Run window.
#pragma once

#include <QString>

// Exports to the export file as Export to Psx does and, only when both files were
// written, starts the RunCommand setting with its placeholders replaced (each one
// argument, no shell unless the command names one), in the export file's folder.
// An empty run command opens Tools > Settings instead; a command still running is
// stopped first when the user agrees. With the SaveBeforeRunning setting on, a map
// with unsaved changes is saved first (nothing runs when it is not saved).
void ExportAndRunCommand();

// True while the run command's process is running.
bool RunIsGoing();
// Stops the running command (nothing when none runs); its end is told in the window.
void StopRun();
// The Run window's text: the command, its last lines of output and how it ended.
QString RunWindowText();
