// texture_setting.cpp — reading the TexturePath value from the editor's settings file.
#include "cli/texture_setting.h"

#include <unistd.h>

#include <vector>

#include "base/settings_keys.h"
#include "base/settings_text.h"
#include "textures/texture_directory.h"

bool TexturePathFromSettingsText(const std::string& text, std::string& value) {
    return SettingsValueFromText(text, SettingName(SETTING_TEXTURE_PATH), value);
}

std::string ConfiguredTextureDirectory() {
    // As in the editor: a value too long for the directory buffer counts as missing,
    // and a current directory too long to form the default gives "tims/".
    std::string value;
    if (ReadSetting(SETTING_TEXTURE_PATH, value) && TextureDirectoryFits(value)) return value;

    std::vector<char> cwd(4096);
    if (!getcwd(cwd.data(), cwd.size())) return RELATIVE_TEXTURE_DIRECTORY;
    std::string fallback;
    FallbackTextureDirectory(cwd.data(), &fallback);
    return fallback;
}
