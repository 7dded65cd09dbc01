// undo_commands.h — the Edit menu's Undo and Redo: the commands, the items' texts,
// and the text of the permanent status field with the map's name and whether it was
// modified since it was last opened or saved.
#pragma once

#include <QString>

// Undo: the map as it was before the last step; Redo: as it was after the step undone
// last. Every view is repainted and the title, the menu and the status field follow;
// the editing height, the view state and the texture library stay. Nothing happens
// when there is no step to take.
void UndoCommand();
void RedoCommand();

// "Undo Add Tiles" (undo) / "Redo Add Tiles" (!undo) from the step's name; "Undo" /
// "Redo" alone when there is no step to take.
QString UndoItemText(bool undo);

// The status field: the file name of the map opened or saved last ("untitled" before
// any), with " (modified)" while the map differs from what was then opened or saved.
QString MapStateText();
