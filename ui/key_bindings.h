// key_bindings.h — the keys of every command as they stand now: the defaults of the
// command table (base/command_table.h) with the designer's changes (Tools > Settings…,
// Keys). The menus and the views read their keys here.
#pragma once

#include <QKeySequence>
#include <QList>
#include <Qt>

#include <string>

#include "base/commands.h"

// The keys of command `id` now (none for an unknown id).
QList<QKeySequence> KeysOf(int id);
// The same as portable key text, ", " between keys ("Ctrl+Shift+Z, Ctrl+Y").
std::string KeysTextOf(int id);
// Gives command `id` the keys of `keys` (portable key text as KeysTextOf writes it,
// "" for none). False, changing nothing, for an unknown id or a key Qt cannot read.
bool SetKeysText(int id, const std::string& keys);
// Every command back to its default keys.
void ResetAllKeys();
// True while command `id` has other keys than its default ones.
bool KeysChanged(int id);

// A key sequence as the table writes it (its first key only).
std::string PortableKeyText(const QKeySequence& key);

// The command of `place` whose keys hold `key` with `modifiers` (the keypad's flag
// does not count), or 0.
int CommandOfKey(CommandPlace place, int key, Qt::KeyboardModifiers modifiers);

// What shows changed keys (the frame's menus and Help > Controls…), installed at
// start-up; before that ShowChangedKeys does nothing.
void SetKeysShown(void (*show)());
// Runs what SetKeysShown installed: after the keys changed.
void ShowChangedKeys();

// The current keys of row `row` of COMMANDS, for FindKeyCollisions and ControlsLines.
std::string CurrentKeysOfRow(int row, void* context);
