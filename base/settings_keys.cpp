// settings_keys.cpp — the table of the editor's settings and the reading of one.
#include "base/settings_keys.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "base/atomic_file.h"
#include "base/settings_text.h"

// Read as SETTING_KEYS[key] by SettingName and SettingOrDefault, so a row's place is its key's
// index.
const SettingKeyInfo SETTING_KEYS[SETTING_KEY_COUNT] = {
    {SETTING_TEXTURE_PATH, "TexturePath", ""},
    {SETTING_EXPORT_PATH, "ExportPath", ""},
    {SETTING_PSX_LOOK, "PsxLook", "0"},
    {SETTING_DISPLAY_AREAS, "DisplayAreas", "0,0,320,240;0,240,320,240"},
    {SETTING_SELECT_TOOL, "SelectTool", "0"},
    {SETTING_VISIBLE_SETS, "VisibleSets", "Nearby"},
    {SETTING_VISIBLE_SETS_LOWEST_EYE, "VisibleSetsLowestEye", "100"},
    {SETTING_VISIBLE_SETS_HIGHEST_EYE, "VisibleSetsHighestEye", "200"},
    {SETTING_VISIBLE_SETS_THOROUGH, "VisibleSetsThorough", "0"},
    {SETTING_SHOW_HEIGHTS, "ShowHeights", "0"},
    {SETTING_SHOW_TEXTURES, "ShowTextures", "0"},
    {SETTING_SQUARE_TILES, "SquareTiles", "0"},
    {SETTING_RECENT_MAPS, "RecentMaps", ""},
    {SETTING_AUTOSAVE_SECONDS, "AutosaveSeconds", "30"},
};

const char* SettingName(SettingKey key) {
    return SETTING_KEYS[key].name;
}

std::vector<std::string> SettingsFiles() {
    std::vector<std::string> files;
    const std::string tail = std::string("/") + SETTINGS_FILE_NAME;
    // An empty variable counts as unset. With neither XDG_CONFIG_HOME nor HOME set, no user file
    // is listed.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (configHome && *configHome)
        files.push_back(configHome + tail);
    else if (home && *home)
        files.push_back(std::string(home) + "/.config" + tail);
    const char* configDirs = std::getenv("XDG_CONFIG_DIRS");
    // Split at ':' with empty entries dropped: "/a::/b" lists /a/Tarnwick.conf and
    // /b/Tarnwick.conf. Unset or empty falls back to /etc/xdg.
    std::istringstream list(configDirs && *configDirs ? configDirs : "/etc/xdg");
    std::string dir;
    while (std::getline(list, dir, ':'))
        if (!dir.empty()) files.push_back(dir + tail);
    return files;
}

bool ReadSettingFrom(const std::vector<std::string>& files, const char* name, std::string& value) {
    // The first file holding the name wins, so the user's value overrides the system's. A file
    // that cannot be read, or that lacks the name, passes the search on to the next.
    for (const std::string& file : files) {
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(file, bytes)) continue;
        if (SettingsValueFromText(std::string(bytes.begin(), bytes.end()), name, value)) return true;
    }
    return false;
}

bool ReadSettingFrom(const std::vector<std::string>& files, SettingKey key, std::string& value) {
    return ReadSettingFrom(files, SettingName(key), value);
}

bool ReadSetting(SettingKey key, std::string& value) {
    // The environment is read again on every call.
    return ReadSettingFrom(SettingsFiles(), key, value);
}

std::string SettingOrDefault(const std::vector<std::string>& files, SettingKey key) {
    std::string value;
    // Only a missing key picks the default; a key stored with an empty value returns "".
    return ReadSettingFrom(files, key, value) ? value : SETTING_KEYS[key].defaultValue;
}
