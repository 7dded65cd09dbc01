// ground_commands.cpp — the Edit menu's commands that shape the ground.
#include "shell/ground_commands.h"

#include "document/ground_edits.h"
#include "toolbox/ground_dialogs.h"
#include "ui/after_edit.h"
#include "ui/view_host.h"

void RampCommand() {
    RunRampDialog();
    AfterEdit(EDITED_HEIGHTS);
}

void StairsCommand() {
    RunStairsDialog();
    AfterEdit(EDITED_HEIGHTS);
}

void CornerHeightsCommand() {
    RunCornerHeightsDialog();
    AfterEdit(EDITED_HEIGHTS);
}

void SmoothCommand() {
    // Without any selected floor tile the command stops at this status hint and skips AfterEdit,
    // so nothing is refreshed.
    if (!SelectedFloorsExtent().any) {
        SetStatusText("Smooth: select the floor tiles to smooth first");
        return;
    }
    // A false EditSmooth only sets the status text; AfterEdit still runs for the heights.
    if (!EditSmooth())
        SetStatusText("Smooth: nothing to smooth (the corners are already their neighbours' mean)");
    AfterEdit(EDITED_HEIGHTS);
}
