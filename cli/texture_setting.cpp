// texture_setting.cpp — reading the TexturePath value from the editor's settings file.
#include "cli/texture_setting.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "textures/texture_directory.h"
#include "base/atomic_file.h"
#include "base/settings_text.h"

namespace {

constexpr const char* SETTINGS_FILE = "/Tarnwick.conf";
constexpr const char* TEXTURE_PATH_KEY = "TexturePath";

// The value `name` in the settings file at `path`; a file that is not a regular file
// (a FIFO) counts as absent.
bool ReadSettingsFile(const std::string& path, const char* name, std::string& value) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    return SettingsValueFromText(std::string(bytes.begin(), bytes.end()), name, value);
}

} // namespace

bool TexturePathFromSettingsText(const std::string& text, std::string& value) {
    return SettingsValueFromText(text, TEXTURE_PATH_KEY, value);
}

bool ConfiguredSetting(const char* name, std::string& value) {
    std::vector<std::string> files;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (configHome && *configHome)
        files.push_back(std::string(configHome) + SETTINGS_FILE);
    else if (home && *home)
        files.push_back(std::string(home) + "/.config" + SETTINGS_FILE);
    const char* configDirs = std::getenv("XDG_CONFIG_DIRS");
    std::string dirs = configDirs && *configDirs ? configDirs : "/etc/xdg";
    std::istringstream list(dirs);
    std::string dir;
    while (std::getline(list, dir, ':'))
        if (!dir.empty()) files.push_back(dir + SETTINGS_FILE);
    for (const std::string& file : files)
        if (ReadSettingsFile(file, name, value)) return true;
    return false;
}

std::string ConfiguredTextureDirectory() {
    // As in the editor: a value too long for the directory buffer counts as missing,
    // and a current directory too long to form the default gives "tims/".
    std::string value;
    if (ConfiguredSetting(TEXTURE_PATH_KEY, value) && TextureDirectoryFits(value)) return value;

    std::vector<char> cwd(4096);
    if (!getcwd(cwd.data(), cwd.size())) return RELATIVE_TEXTURE_DIRECTORY;
    std::string fallback;
    FallbackTextureDirectory(cwd.data(), &fallback);
    return fallback;
}
