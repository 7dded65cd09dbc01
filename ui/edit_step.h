// edit_step.h — one undoable step that spans a dialog: the step opened before the
// dialog and closed after it. The command calls AfterEdit (ui/after_edit.h) once the
// step is closed, as after every other edit, which is one function of
// document/map_edits.h naming its own step.
#pragma once

// Opens a step named `name` on construction (BeginEdit). On destruction closes it
// (EndEdit: the floor edge flags brought up to date inside the step). Nested steps
// join the outermost one.
class EditStep {
  public:
    explicit EditStep(const char* name);
    // A step that joins the newest one when it repeats the same joinKey quickly
    // (UndoHistory::BeginJoining).
    EditStep(const char* name, const char* joinKey);
    ~EditStep();
    EditStep(const EditStep&) = delete;
    EditStep& operator=(const EditStep&) = delete;
};
