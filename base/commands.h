// commands.h — the command table (base/command_table.h) looked up, its keys read and
// checked for clashes, and Help > Controls… made from it. The menus, the keys of every
// window, Help > Controls…, the CONTROLS section of mapedit(1) and docs/keys.md come
// from the table; what a command does, and when it is enabled or checked, is bound to
// its id by the frame.
#pragma once

#include <string>
#include <vector>

#include "base/command_table.h"
#include "base/controls.h"

// The row of `id`, or nullptr.
const CommandRow* FindCommand(int id);
// The row named `name`, or nullptr.
const CommandRow* FindCommandNamed(const std::string& name);

// How the Controls window and the manual name a place ("Anywhere in the editor",
// "Top view", "Preview", "Texture browser").
const char* PlaceTitle(CommandPlace place);

// The keys of a text ("Ctrl+Shift+Z, Ctrl+Y"), one portable key text each, in order;
// none for "".
std::vector<std::string> SplitKeys(const std::string& keys);
// The keys joined as the table writes them.
std::string JoinKeys(const std::vector<std::string>& keys);
// A key as the user reads it: "Page Up" for "PgUp", "Page Down" for "PgDown",
// "Delete" for "Del"; other keys as they are.
std::string KeyForReading(const std::string& key);

// Where two commands' keys meet: the two rows (indices into COMMANDS) and the key (as
// the first row writes it).
struct KeyCollision {
    int first, second;
    std::string key;
};
// The keys of command row i as `keysOf(i)` gives them (portable key text, ", "
// between keys).
using KeysOfRow = std::string (*)(int row, void* context);
// Every pair of commands sharing a key where both can act: in the same place, or one
// of them anywhere. Keys compare as written, without regard to case.
std::vector<KeyCollision> FindKeyCollisions(KeysOfRow keysOf, void* context);
// The default keys of row i (COMMANDS[i].keys), for FindKeyCollisions and ControlsLines.
std::string DefaultKeysOfRow(int row, void* context);

// One line of Help > Controls… and of the manual's CONTROLS section.
struct ControlLine {
    std::string place, input, action;
};
// Help > Controls… and the manual, place by place in the order of CommandPlace and
// then the places that have only controls (the toolbox, the Level Check window): the
// commands that have keys (as `keysOf` gives them, for reading), then the mouse
// actions and other controls of that place (base/controls.h).
std::vector<ControlLine> ControlsLines(KeysOfRow keysOf, void* context);
