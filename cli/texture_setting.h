// texture_setting.h — the texture directory the editor is configured with, read
// without the GUI toolkit so that the command-line tool finds the same textures.
#pragma once

#include <string>

// The TexturePath value of the editor's settings file (the user's
// $XDG_CONFIG_HOME/Tarnwick.conf, else the system's $XDG_CONFIG_DIRS/Tarnwick.conf),
// or, when it is set nowhere, the current directory followed by "/tims/".
std::string ConfiguredTextureDirectory();

// The TexturePath value in the text of a settings file, unquoted and unescaped;
// false when the file has none.
bool TexturePathFromSettingsText(const std::string& text, std::string& value);
