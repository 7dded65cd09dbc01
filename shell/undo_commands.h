// undo_commands.h — the Edit menu's Undo and Redo: the commands, their keys, the items'
// texts and enabled state, and the permanent status field with the map's name and
// whether it was modified since it was last opened or saved.
#pragma once

#include <QList>
#include <QKeySequence>
#include <QString>

class QObject;

// Undo: the map as it was before the last step; Redo: as it was after the step undone
// last. Every view is repainted and the title, the menu and the status field follow;
// the editing height, the view state and the texture library stay. Nothing happens
// when there is no step to take.
void UndoCommand();
void RedoCommand();

// The keys of a command: Ctrl+Z for Undo; Ctrl+Shift+Z and Ctrl+Y for Redo; none for
// every other command id.
QList<QKeySequence> CommandKeys(int id);

// Lets the undo and redo keys reach the commands whichever of the frame's windows has
// the keyboard focus, a text box included (its own undo does not take them). The
// filter lives on the application as a child of `owner`.
void InstallUndoKeys(QObject* owner);

// "Undo Add Tiles" / "Redo Add Tiles" from the step's name; "Undo" / "Redo" alone when
// there is no step to take.
QString UndoItemText(int id);

// The status field: the file name of the map opened or saved last ("untitled" before
// any), with " (modified)" while the map differs from what was then opened or saved.
QString MapStateText();

// Writes the Undo and Redo items' texts and enabled states and the status field.
void ShowUndoState();
