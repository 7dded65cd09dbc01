// menu_commands.h — the frame's menu: the table of items (the command each runs, its
// check mark and enabled rules), the popups in order, the items' keys and the refresh
// of every item's state. The ids, texts and keys are the command table's
// (base/command_table.h).
#pragma once

#include <QKeySequence>
#include <QList>

#include "base/commands.h"

class QMenuBar;
class QObject;

// Index of the "&Preview" popup in the menu bar.
constexpr int PREVIEW_POPUP_INDEX = 3;

// The move speeds of "Move Speed 1" to "Move Speed 5".
constexpr float MOVE_SPEEDS[5] = {0.5f, 1.0f, 5.0f, 15.0f, 30.0f};

// Fills the menu bar with the popups and their items from the menu table; each item
// carries its command id as data, its command's text and keys, and runs RunCommand
// when chosen.
void BuildFrameMenu(QMenuBar* bar);

// Gives every item of the frame's menu its command's keys as they stand now
// (ui/key_bindings.h): the keys of a command that acts anywhere work in every window
// of the editor, those of a view's command while that view has the focus (once the
// view exists: run after the views are made and after the keys changed).
void ShowMenuKeys();

// Runs menu command `id`; ids without a command do nothing.
void RunCommand(int id);

// Lets the keys of the items marked frame-wide (Undo and Redo) reach their commands
// whichever of the frame's windows has the keyboard focus, a text box included (its
// own undo does not take them). The filter lives on the application as a child of
// `owner`.
void InstallFrameWideKeys(QObject* owner);

// The keys of a command (none for an id without keys or without a command).
QList<QKeySequence> CommandKeys(int id);

// Brings every item of the frame's menu up to date from the table's rules: its check
// mark, and, unless a step of the undo history is being recorded (the items keep what
// they showed before it; its end shows the outcome), its enabled state and its text;
// then the map's state field in the status bar, under the same condition.
void ShowMenuState();

// Preview > PlayStation Look: turns the console look on or off, remembers it in the
// settings and repaints the preview.
void SetPsxLook(bool on);
