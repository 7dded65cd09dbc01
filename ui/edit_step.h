// edit_step.h — one undoable step that spans a dialog: the step opened before the
// dialog and closed after it, and the frame told when a step was recorded (the Edit
// menu's Undo and Redo and the map's state follow it). Every other edit is one
// function of document/map_edits.h, which names its own step.
#pragma once

// Opens a step named `name` on construction (BeginEdit). On destruction closes it
// (EndEdit: the floor edge flags brought up to date inside the step) and, when the
// command changed the map, asks for VIEW_TITLE at once. Nested steps join the
// outermost one.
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
