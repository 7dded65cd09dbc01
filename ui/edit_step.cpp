// edit_step.cpp — a step of the undo history around a dialog.
#include "ui/edit_step.h"

#include "document/map_edits.h"
#include "document/undo_history.h"

EditStep::EditStep(const char* name) {
    BeginEdit(name);
}

EditStep::EditStep(const char* name, const char* joinKey) {
    undoHistory.BeginJoining(name, joinKey);
}

EditStep::~EditStep() {
    EndEdit();
}
