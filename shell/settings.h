// settings.h — the editor's persistent settings: the texture directory, the export
// output path, and the per-user folder that holds the autosave.
#pragma once

#include <string>

// Organisation under which the settings are stored ("Tarnwick.conf" in the user's
// and the system's configuration folders).
constexpr const char* SETTINGS_ORGANISATION = "Tarnwick";
constexpr const char* APPLICATION_NAME = "mapedit";

// Names the application so that the per-user data folder is Tarnwick/mapedit.
void SetApplicationNames();

// Fills TextureDirectory from the TexturePath setting (user scope, falling back to
// the system scope). When it is missing or too long, writes the default — the current
// directory followed by "/tims/" — to the user scope. Failures are told in message
// boxes without owner and the default is used. Returns 0 in every case.
int ReadTexturePath();

// The default texture directory: the current directory followed by "/tims/"; empty
// when that does not fit into TextureDirectory.
std::string DefaultTexturePath();

// The per-user data folder, created when missing (the home folder when the system
// names none).
std::string UserDataFolder();

// Full path of the autosave file: "autosave.map" in the per-user data folder.
std::string AutosavePath();

// Full path of the file "Export to Psx" writes: the ExportPath setting when set,
// otherwise "export.psx" in the per-user data folder.
std::string ExportPath();

// Writes `path` as the TexturePath setting of the user's store (the next
// ReadTexturePath reads it). False when the store could not be written.
bool WriteTexturePathSetting(const std::string& path);

// Writes `path` as the ExportPath setting of the user's store. False when the store
// could not be written.
bool WriteExportPathSetting(const std::string& path);

// The user's settings file.
std::string UserSettingsFile();
