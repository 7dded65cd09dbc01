// key_settings.h — the designer's keys in the settings: only the commands whose keys
// differ from the command table's defaults are stored, each as "Key" + its name.
#pragma once

#include <string>

// The setting that holds the keys of the command named `name` ("KeySaveToCurrentFile").
std::string KeySettingName(const char* name);

// Gives every command the keys the settings store for it (the user's file, then the
// system's), and the others their default keys; a stored value that names no key Qt can read is told in one
// message and leaves that command its default keys.
void ReadKeySettings();

// Writes the keys of every changed command to the user's settings and removes the
// settings of the commands back at their defaults. False when the file could not be
// written or would not give the keys back.
bool WriteKeySettings();
