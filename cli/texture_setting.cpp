// texture_setting.cpp — reading the TexturePath value from the editor's settings file.
#include "cli/texture_setting.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "textures/texture_directory.h"

namespace {

constexpr const char* SETTINGS_FILE = "/Tarnwick.conf";
constexpr const char* TEXTURE_PATH_KEY = "TexturePath";

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Undoes the settings file's quoting: surrounding double quotes, and backslash
// escapes of quotes, backslashes and the usual control letters.
std::string Unquote(const std::string& raw) {
    std::string s = raw;
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    return out;
}

bool ReadSettingsFile(const std::string& path, std::string& value) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    return TexturePathFromSettingsText(text.str(), value);
}

} // namespace

bool TexturePathFromSettingsText(const std::string& text, std::string& value) {
    std::istringstream lines(text);
    std::string line, section = "General";
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos || section != "General") continue;
        if (Trim(line.substr(0, eq)) != TEXTURE_PATH_KEY) continue;
        value = Unquote(Trim(line.substr(eq + 1)));
        return true;
    }
    return false;
}

std::string ConfiguredTextureDirectory() {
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

    // As in the editor: a value too long for the directory buffer counts as missing,
    // and a current directory too long to form the default gives "tims/".
    std::string value;
    for (const std::string& file : files)
        if (ReadSettingsFile(file, value)) {
            if (TextureDirectoryFits(value)) return value;
            break;
        }

    std::vector<char> cwd(4096);
    if (!getcwd(cwd.data(), cwd.size())) return RELATIVE_TEXTURE_DIRECTORY;
    std::string fallback;
    FallbackTextureDirectory(cwd.data(), &fallback);
    return fallback;
}
