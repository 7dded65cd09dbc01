// edit_step.h — one undoable step around a command: the step's name, the history's
// Begin before the command and its End after, and the frame told when a step was
// recorded (the Edit menu's Undo and Redo and the map's state follow it).
#pragma once

#include "document/undo_history.h"

// Begins a step named `name` in `undoHistory` on construction. On destruction brings
// the floor edge flags up to date (the top view would recompute them when it next
// draws, after the step, and that recomputation would join the next command as a
// change of its own), ends the step and, when the command changed the map, asks for
// VIEW_TITLE at once. Nested steps join the outermost one.
class EditStep {
  public:
    explicit EditStep(const char* name);
    ~EditStep();
    EditStep(const EditStep&) = delete;
    EditStep& operator=(const EditStep&) = delete;
};
