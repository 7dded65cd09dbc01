// texture_setting.h — the texture directory the editor is configured with, read
// without the GUI toolkit so that the command-line tool finds the same textures.
#pragma once

#include <string>

// The texture directory the editor would use, as it stands (no separator added): the
// TexturePath value of its settings file (the user's $XDG_CONFIG_HOME/Tarnwick.conf,
// else the system's $XDG_CONFIG_DIRS/Tarnwick.conf), or, when it is set nowhere or
// does not fit TextureDirectory, the current directory followed by "/tims/" ("tims/"
// when that does not fit either). The result always fits TextureDirectory.
std::string ConfiguredTextureDirectory();

// The value `name` of the editor's settings file (the user's, else the system's, as
// for TexturePath), as the user wrote it; false when it is set in neither.
bool ConfiguredSetting(const char* name, std::string& value);

// The TexturePath value in the text of a settings file, unquoted and unescaped;
// false when the file has none.
bool TexturePathFromSettingsText(const std::string& text, std::string& value);
