// settings.h — the editor's persistent settings: the texture directory, the export
// output path, and the per-user folder that holds the autosave.
#pragma once

#include <string>

#include "export/pvs_sight.h"
#include <vector>

#include "base/settings_keys.h"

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

// The settings files the editor reads, in order: the user's, then the system's, as
// its toolkit's settings class names them.
std::vector<std::string> EditorSettingsFiles();

// The setting `name` as the user wrote it in the user's settings file, else in the
// system's (ReadSettingFrom over EditorSettingsFiles): a ',' or ';' in an unquoted
// value is part of it. False when neither file holds it.
bool StoredSettingsValue(const char* name, std::string& value);

// Writes the setting `name` to the user's file so that it reads back unchanged; false
// when the file could not be written or would not give the value back.
bool WriteSettingsValue(const char* name, const std::string& value);
// The TexturePath and ExportPath settings, written as WriteSettingsValue writes.
bool WriteTexturePathSetting(const std::string& path);
bool WriteExportPathSetting(const std::string& path);

// The PsxLook setting (Preview > PlayStation Look): "1" on, anything else or missing
// off. Writing stores "1" or "0" as WriteSettingsValue does.
bool ReadPsxLookSetting();
bool WritePsxLookSetting(bool on);
// The same for any on/off setting (Show Heights, Show Textures, Square Tiles).
bool ReadSwitchSetting(SettingKey key);
bool WriteSwitchSetting(SettingKey key, bool on);

// The RecentMaps setting: the maps File lists, newest first (at most eight).
std::vector<std::string> ReadRecentMapsSetting();
bool WriteRecentMapsSetting(const std::vector<std::string>& list);

// The SelectTool setting (Edit > Select Tool), read and written as PsxLook is.
bool ReadSelectToolSetting();
bool WriteSelectToolSetting(bool on);

// Sets the level check's display areas from the DisplayAreas setting (rectangles
// "X,Y,W,H" separated by ';', or "none"); a missing setting keeps the default two
// 320 x 240 buffers. A value that cannot be read is told and the default kept.
void ReadDisplayAreasSetting();

// Sets the visible sets' builder and sampling from the VisibleSets settings
// (ReadVisibleSetsSettings); a value that cannot be read is told and the nearby sets
// with the default sampling are used.
void ReadVisibleSetsSetting();
// Writes the four VisibleSets settings for `builder` and `options` as WriteSettingsValue
// writes; false when one could not be written.
bool WriteVisibleSetsSettings(PvsBuilder builder, const PvsSightOptions& options);

// The user's settings file.
std::string UserSettingsFile();

// What the start-up says on the status line about the texture folder: that it does
// not exist or holds no TIM file; "" when textures were found.
std::string TextureFolderProblem();
