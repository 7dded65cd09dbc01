// settings_keys.h — the editor's settings: the table of their names and defaults, the
// search for the settings file (the user's, then the system's) and the reading of one
// value as the user wrote it. The editor and the command-line tool read through it;
// the editor writes with its toolkit's settings class.
//
// Adding a setting: a value in SettingKey and its row in SETTING_KEYS (settings_keys.cpp),
// then ReadSetting / SettingOrDefault where it is used and, in the editor, a write.
#pragma once

#include <string>
#include <vector>

enum SettingKey {
    SETTING_TEXTURE_PATH,             // the texture folder
    SETTING_EXPORT_PATH,              // the file "Export to Psx" writes
    SETTING_PSX_LOOK,                 // Preview > PlayStation Look: "1" on
    SETTING_DISPLAY_AREAS,            // the display areas the level check keeps textures out of
    SETTING_SELECT_TOOL,              // Edit > Select Tool: "1" on
    SETTING_VISIBLE_SETS,             // the visible sets: "Nearby" or "Nearby and in sight"
    SETTING_VISIBLE_SETS_LOWEST_EYE,  // the sets in sight: lowest eye above a floor, units
    SETTING_VISIBLE_SETS_HIGHEST_EYE, // the sets in sight: highest eye above a floor, units
    SETTING_VISIBLE_SETS_THOROUGH,    // the sets in sight sampled thoroughly: "1" on
    SETTING_SHOW_HEIGHTS,             // Tools > Show Heights: "1" on
    SETTING_SHOW_TEXTURES,            // Tools > Show Textures: "1" on
    SETTING_SQUARE_TILES,             // Tools > Square Tiles: "1" on
    SETTING_RECENT_MAPS,              // the maps File lists, newest first, one path a line
    SETTING_AUTOSAVE_SECONDS,         // seconds from a change to its autosave (1 to 300, 0: off)
    SETTING_KEY_COUNT
};

struct SettingKeyInfo {
    SettingKey key;
    const char* name;         // the key in the settings file
    const char* defaultValue; // the value when the setting is missing ("" when worked out
                              // where it is used, as the folders are)
};

// One row per SettingKey, in its order.
extern const SettingKeyInfo SETTING_KEYS[SETTING_KEY_COUNT];

// The name of `key` in the settings file.
const char* SettingName(SettingKey key);

// The organisation and the settings file's name: "Tarnwick.conf" in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config) and in each of the system's
// ($XDG_CONFIG_DIRS, else /etc/xdg).
constexpr const char* SETTINGS_ORGANISATION = "Tarnwick";
constexpr const char* SETTINGS_FILE_NAME = "Tarnwick.conf";

// The settings files in the order they are searched: the user's first, then the
// system's, from the environment.
std::vector<std::string> SettingsFiles();

// The value of `key` in the first of `files` that holds it, as the user wrote it (see
// SettingsValueFromText); a file that is missing or not a regular file (a FIFO) is
// skipped. False when none holds it.
bool ReadSettingFrom(const std::vector<std::string>& files, const char* name, std::string& value);
bool ReadSettingFrom(const std::vector<std::string>& files, SettingKey key, std::string& value);
// The same over SettingsFiles().
bool ReadSetting(SettingKey key, std::string& value);
// The stored value of `key` in `files`, or its default.
std::string SettingOrDefault(const std::vector<std::string>& files, SettingKey key);
