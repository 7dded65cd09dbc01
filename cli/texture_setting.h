// texture_setting.h — the texture directory the editor is configured with, read
// without the GUI toolkit so that the command-line tool finds the same textures.
#pragma once

#include <string>

// The texture directory the editor would use, as it stands (no separator added): the
// TexturePath setting (ReadSetting: the user's settings file, else the system's), or, when it is set nowhere or
// does not fit TextureDirectory, the current directory followed by "/tims/" ("tims/"
// when that does not fit either). The result always fits TextureDirectory.
std::string ConfiguredTextureDirectory();

// The TexturePath value in the text of a settings file, unquoted and unescaped;
// false when the file has none.
bool TexturePathFromSettingsText(const std::string& text, std::string& value);
