// settings_keys.h — the editor's settings: the list declaring each, the switches' values, the
// search for the settings file (the user's, then the system's) and the reading of one
// value as the user wrote it. The editor and the command-line tool read through it;
// the editor writes with its toolkit's settings class.
//
// Adding a setting: one row in MAPEDIT_SETTINGS below; a switch is then read at start-up
// and toggled by a menu item naming its key, any other kind is read with ReadSetting /
// SettingOrDefault where it is used and written by the editor's WriteSetting.
#pragma once

#include <string>
#include <vector>

// What a setting's value is.
enum SettingKind {
    SETTING_SWITCH, // "1" on, anything else off; read at start-up into SettingSwitches
    SETTING_VALUE,  // text read and checked by the code that uses it (a path, a number, a list)
};

// Every setting, one row each, declared once:
//   ROW(its SettingKey without SETTING_, its key in the settings file, its kind,
//       the value when it is missing ("" when worked out where it is used, as the
//       folders are), what the user calls it (a failed write names it))
// The keys and values in the settings file never change: existing users' files and the
// command-line tool read them. A switch setting needs nothing more: its value is
// SettingSwitches[SETTING_X], read at start-up, and a menu item toggles it by its key.
// clang-format off
#define MAPEDIT_SETTINGS(ROW)                                                                                 \
    ROW(TEXTURE_PATH,             "TexturePath",           SETTING_VALUE,  "",       "texture folder")        \
    ROW(EXPORT_PATH,              "ExportPath",            SETTING_VALUE,  "",       "export file")           \
    ROW(PSX_LOOK,                 "PsxLook",               SETTING_SWITCH, "0",      "PlayStation Look")      \
    ROW(DISPLAY_AREAS,            "DisplayAreas",          SETTING_VALUE,  "0,0,320,240;0,240,320,240",       \
                                                                                     "display areas")         \
    ROW(SELECT_TOOL,              "SelectTool",            SETTING_SWITCH, "0",      "Select Tool")           \
    ROW(VISIBLE_SETS,             "VisibleSets",           SETTING_VALUE,  "Nearby", "visible sets")          \
    ROW(VISIBLE_SETS_LOWEST_EYE,  "VisibleSetsLowestEye",  SETTING_VALUE,  "100",    "lowest camera height")  \
    ROW(VISIBLE_SETS_HIGHEST_EYE, "VisibleSetsHighestEye", SETTING_VALUE,  "200",    "highest camera height") \
    ROW(VISIBLE_SETS_THOROUGH,    "VisibleSetsThorough",   SETTING_VALUE,  "0",      "thorough sampling")     \
    ROW(SHOW_HEIGHTS,             "ShowHeights",           SETTING_SWITCH, "0",      "Show Heights")          \
    ROW(SHOW_TEXTURES,            "ShowTextures",          SETTING_SWITCH, "0",      "Show Textures")         \
    ROW(SQUARE_TILES,             "SquareTiles",           SETTING_SWITCH, "0",      "Square Tiles")          \
    ROW(RECENT_MAPS,              "RecentMaps",            SETTING_VALUE,  "",       "recent maps")           \
    ROW(MAP_BACKUPS,              "MapBackups",            SETTING_VALUE,  "3",      "map backups")           \
    ROW(AUTOSAVE_SECONDS,         "AutosaveSeconds",       SETTING_VALUE,  "30",     "autosave delay")        \
    ROW(WALK_EYE_HEIGHT,          "WalkEyeHeight",         SETTING_VALUE,  "150",    "walking eye height")    \
    ROW(WALK_STEP_LIMIT,          "WalkStepLimit",         SETTING_VALUE,  "64",     "walking step limit")    \
    ROW(WALK_BODY_RADIUS,         "WalkBodyRadius",        SETTING_VALUE,  "100",    "walking body radius")   \
    ROW(RUN_COMMAND,              "RunCommand",            SETTING_VALUE,  "",       "run command")           \
    ROW(SAVE_BEFORE_RUNNING,      "SaveBeforeRunning",     SETTING_SWITCH, "0",      "Save before running")   \
    ROW(LEVEL_CHECK_PLACE,        "LevelCheckPlace",       SETTING_VALUE,  "",       "Level Check window's place")
// clang-format on

#define MAPEDIT_SETTING_KEY(key, name, kind, defaultValue, label) SETTING_##key,
enum SettingKey { MAPEDIT_SETTINGS(MAPEDIT_SETTING_KEY) SETTING_KEY_COUNT };
#undef MAPEDIT_SETTING_KEY

struct SettingKeyInfo {
    SettingKey key;
    const char* name;         // the key in the settings file
    SettingKind kind;
    const char* defaultValue; // the value when the setting is missing
    const char* label;        // what the user calls it, in messages
};

// One row per SettingKey, in its order.
extern const SettingKeyInfo SETTING_KEYS[SETTING_KEY_COUNT];

// The values of the switch settings, by key (false for every other kind): the editor
// reads them at start-up and the menu items that toggle them write them. The windows
// name the ones they use under names of their own (TopShowHeights = SettingSwitches[
// SETTING_SHOW_HEIGHTS]).
extern bool SettingSwitches[SETTING_KEY_COUNT];
// The switch `key` as a rule a command's row can name for its check mark:
// SwitchIsOn<SETTING_SHOW_HEIGHTS>.
template <SettingKey key>
bool SwitchIsOn() {
    return SettingSwitches[key];
}

// A switch setting's stored text read: on exactly when it is "1".
bool SwitchFromText(const std::string& text);
// The text a switch setting is stored as.
const char* SwitchText(bool on);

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
