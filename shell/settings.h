// settings.h — the editor's persistent settings, declared in base/settings_keys.h:
// read at start-up, written with the one message for a failed write, the switches
// toggled; the texture directory, the export output path, and the per-user folder that
// holds the autosave.
#pragma once

#include <string>
#include <vector>

#include "base/host.h"
#include "base/settings_keys.h"
#include "export/pvs_sight.h"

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
// The same for the setting `key`, telling nothing.
bool WriteSetting(SettingKey key, const std::string& value);
// The TexturePath and ExportPath settings, written as WriteSettingsValue writes.
bool WriteTexturePathSetting(const std::string& path);
bool WriteExportPathSetting(const std::string& path);

// What a failed write means, the second line of its message.
constexpr const char* SETTING_HOLDS_UNTIL_CLOSED = "It holds until the editor is closed.";
constexpr const char* SETTING_NOT_CHANGED = "The setting has not been changed.";
// The one message for a setting that could not be written: "The <label> setting could
// not be written to the settings file "<file>".", then `consequence` on its own line;
// caption "Settings", owned by the frame.
void TellSettingNotWritten(SettingKey key, const std::string& consequence, HostIcon icon);

// Reads at start-up every setting the editor holds while it runs, in table order: each
// switch into SettingSwitches, the texture folder (ReadTexturePath), the display areas
// and the visible sets, with their readers; the other settings are read where used.
void ReadSettingsAtStartUp();

// The switch setting `key` as stored in the settings files (its default when missing).
bool ReadSwitchSetting(SettingKey key);
// Writes the switch `key` as stored ("1" or "0") without changing SettingSwitches.
bool WriteSwitchSetting(SettingKey key, bool on);
// Sets the switch `key` to `on` and writes it; a failed write is told (warning: it
// holds until the editor is closed). False when it could not be written.
bool SetSwitchSetting(SettingKey key, bool on);
// Turns the switch `key` over as SetSwitchSetting does: what a menu item that toggles
// a setting runs, naming it by its key.
bool ToggleSwitchSetting(SettingKey key);

// The RecentMaps setting: the maps File lists, newest first (at most eight).
std::vector<std::string> ReadRecentMapsSetting();
bool WriteRecentMapsSetting(const std::vector<std::string>& list);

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
