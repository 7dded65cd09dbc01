// settings.cpp — the settings read at start-up, written and told when a write fails,
// the switches, the texture directory and export path settings, the per-user data
// folder and the autosave path.
#include "shell/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cstring>

#include "base/host.h"
#include "base/recent_maps.h"
#include "base/settings_keys.h"
#include "export/level_check.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"

namespace {

// Copies `path` into TextureDirectory unchanged (no separator added). False when it
// does not fit with its terminator.
bool StoreTextureDirectory(const std::string& path) {
    // The copy includes the terminator (size + 1). TextureDirectoryFits is checked first so the
    // copy stays inside the buffer; on false, TextureDirectory keeps what it held.
    if (!TextureDirectoryFits(path)) return false;
    std::memcpy(TextureDirectory, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

// A settings object is built for each scope only to ask for its file name. The user's file comes
// first and the system's second, which is the order ReadSettingFrom searches them in.
std::vector<std::string> EditorSettingsFiles() {
    std::vector<std::string> files;
    for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings settings(QSettings::NativeFormat, scope, SETTINGS_ORGANISATION);
        files.push_back(QFile::encodeName(settings.fileName()).toStdString());
    }
    return files;
}

bool StoredSettingsValue(const char* name, std::string& value) {
    return ReadSettingFrom(EditorSettingsFiles(), name, value);
}

// After syncing, the value is read back from the user's file itself with ReadSettingFrom. A write
// that failed, and a value the file does not give back unchanged, both return false.
bool WriteSettingsValue(const char* name, const std::string& value) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, SETTINGS_ORGANISATION);
    settings.setValue(name, QString::fromStdString(value));
    settings.sync();
    std::string back;
    // Only the user's file is read back, so a value in the system file cannot make a write that
    // did not land look successful.
    return settings.status() == QSettings::NoError &&
           ReadSettingFrom({QFile::encodeName(settings.fileName()).toStdString()}, name, back) &&
           back == value;
}

bool WriteSetting(SettingKey key, const std::string& value) {
    return WriteSettingsValue(SettingName(key), value);
}

bool WriteTexturePathSetting(const std::string& path) {
    return WriteSetting(SETTING_TEXTURE_PATH, path);
}

bool WriteExportPathSetting(const std::string& path) {
    return WriteSetting(SETTING_EXPORT_PATH, path);
}

// The message is owned by the frame and shows the user file's path, so the user sees which file
// could not be written.
void TellSettingNotWritten(SettingKey key, const std::string& consequence, HostIcon icon) {
    const std::string text = std::string("The ") + SETTING_KEYS[key].label +
                             " setting could not be written to the settings file \"" + UserSettingsFile() +
                             "\".\n" + consequence;
    HostMessageBox(text.c_str(), "Settings", true, icon);
}

namespace {

// The settings read at start-up by a reader of their own, which tells a value it
// cannot use; a switch needs none.
struct StartUpReader {
    SettingKey key;
    void (*read)();
};
// Each row pairs a key with its reader. The texture path needs a lambda because ReadTexturePath
// returns int, while the field takes a function returning nothing.
const StartUpReader START_UP_READERS[] = {
    {SETTING_TEXTURE_PATH, [] { ReadTexturePath(); }},
    {SETTING_DISPLAY_AREAS, ReadDisplayAreasSetting},
    {SETTING_VISIBLE_SETS, ReadVisibleSetsSetting},
};

} // namespace

// The loop walks SETTING_KEYS, so readers run in that table's key order, not in START_UP_READERS
// order. A key that is neither a switch nor in the reader table is not read here.
void ReadSettingsAtStartUp() {
    for (const SettingKeyInfo& row : SETTING_KEYS) {
        if (row.kind == SETTING_SWITCH) SettingSwitches[row.key] = ReadSwitchSetting(row.key);
        for (const StartUpReader& reader : START_UP_READERS)
            if (reader.key == row.key) reader.read();
    }
}

bool ReadSwitchSetting(SettingKey key) {
    return SwitchFromText(SettingOrDefault(EditorSettingsFiles(), key));
}

bool WriteSwitchSetting(SettingKey key, bool on) {
    return WriteSetting(key, SwitchText(on));
}

bool SetSwitchSetting(SettingKey key, bool on) {
    // The in-memory switch changes first and stays changed when the write fails, which is why the
    // warning says it holds until the editor is closed.
    SettingSwitches[key] = on;
    if (WriteSwitchSetting(key, on)) return true;
    TellSettingNotWritten(key, SETTING_HOLDS_UNTIL_CLOSED, ICON_WARNING);
    return false;
}

bool ToggleSwitchSetting(SettingKey key) {
    return SetSwitchSetting(key, !SettingSwitches[key]);
}

std::vector<std::string> ReadRecentMapsSetting() {
    return RecentMapsFromText(SettingOrDefault(EditorSettingsFiles(), SETTING_RECENT_MAPS));
}

bool WriteRecentMapsSetting(const std::vector<std::string>& list) {
    return WriteSetting(SETTING_RECENT_MAPS, RecentMapsText(list));
}

void ReadDisplayAreasSetting() {
    std::string stored, problem;
    // A missing setting returns without a message and leaves DisplayAreas untouched. On a parse
    // failure, the message names the areas DisplayAreas holds afterwards.
    if (!StoredSettingsValue(SettingName(SETTING_DISPLAY_AREAS), stored)) return;
    if (ParseDisplayAreas(stored, &DisplayAreas, &problem)) return;
    std::string text = "The DisplayAreas setting in \"" + UserSettingsFile() +
                       "\" is not understood: " + problem + ".\nThe level check keeps textures out of " +
                       DisplayAreasText(DisplayAreas) + ".";
    HostMessageBox(text.c_str(), "Settings", false, ICON_WARNING);
}

void ReadVisibleSetsSetting() {
    std::string problem;
    if (ReadVisibleSetsSettings(EditorSettingsFiles(), &problem)) return;
    // After a failed read, the builder and sight options are reset to nearby and the defaults,
    // whatever the partial read had set.
    VisibleSetsBuilder = PVS_BUILDER_NEARBY;
    VisibleSetsSight = PvsSightOptions();
    const std::string text = "The visible sets settings in \"" + UserSettingsFile() +
                             "\" are not understood: " + problem + ".\nThe nearby visible sets are used.";
    HostMessageBox(text.c_str(), "Settings", false, ICON_WARNING);
}

bool WriteVisibleSetsSettings(PvsBuilder builder, const PvsSightOptions& options) {
    const VisibleSetsTexts texts = VisibleSetsSettingsTexts(builder, options);
    // The && chain stops at the first failed write: later settings stay unwritten, and the earlier
    // ones keep their new values.
    return WriteSetting(SETTING_VISIBLE_SETS, texts.builder) &&
           WriteSetting(SETTING_VISIBLE_SETS_LOWEST_EYE, texts.eyeLow) &&
           WriteSetting(SETTING_VISIBLE_SETS_HIGHEST_EYE, texts.eyeHigh) &&
           WriteSetting(SETTING_VISIBLE_SETS_THOROUGH, texts.thorough);
}

std::string TextureFolderProblem() {
    QFileInfo folder(QString::fromLocal8Bit(TextureDirectory));
    // The folder's existence is checked before the texture count, so a missing folder is reported
    // even though its count is also 0.
    if (!folder.isDir()) return std::string("The texture folder ") + TextureDirectory + " does not exist";
    if (TextureCount == 0)
        return std::string("The texture folder ") + TextureDirectory + " holds no TIM file";
    return std::string();
}

void SetApplicationNames() {
    QCoreApplication::setOrganizationName(SETTINGS_ORGANISATION);
    QCoreApplication::setApplicationName(APPLICATION_NAME);
}

std::string DefaultTexturePath() {
    std::string path;
    // The result is empty when the fallback does not fit into TextureDirectory.
    return FallbackTextureDirectory(QDir::currentPath().toStdString(), &path) ? path : std::string();
}

int ReadTexturePath() {
    std::string fallback;
    // The fallback is computed first so that every path below can store it. When it does not fit,
    // StoreTextureDirectory refuses it and TextureDirectory keeps its earlier contents.
    bool defaultFits = FallbackTextureDirectory(QDir::currentPath().toStdString(), &fallback);

    // The user's store falls back to the system-wide one when reading; writes go to
    // the user's store, which a normal user can write.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, SETTINGS_ORGANISATION);
    QString folder = QFileInfo(settings.fileName()).absolutePath();
    // The settings file's folder is created before the status is checked, so a first run can write
    // the file.
    if (!QDir().mkpath(folder)) {
        HostMessageBox("Error opening registry SOFTWARE key. Could be something screwed in your registry.",
                       "Ermmm", false, ICON_NONE, BUTTONS_OK);
        StoreTextureDirectory(fallback);
        return 0;
    }
    if (settings.status() != QSettings::NoError) {
        HostMessageBox("Error opening/creating Tarnwick registry key.  Could be something screwy about your "
                       "registry.",
                       "Ermmm", false, ICON_NONE, BUTTONS_OK);
        StoreTextureDirectory(fallback);
        return 0;
    }

    // Read from the file as written: the settings library itself would take a ',' as
    // a list separator and a ';' as the start of a comment.
    std::string stored;
    if (StoredSettingsValue(SettingName(SETTING_TEXTURE_PATH), stored)) {
        // A value that does not fit the directory buffer counts as missing.
        if (StoreTextureDirectory(stored)) return 0;
    }

    // The default is written to the user's store only when it fits. A failed write is told, but
    // the default is still used for this run.
    if (defaultFits) {
        settings.setValue(SettingName(SETTING_TEXTURE_PATH), QString::fromStdString(fallback));
        settings.sync();
        if (settings.status() != QSettings::NoError)
            HostMessageBox("Error creating TexturePath value.", "Ermmm.", false, ICON_NONE, BUTTONS_OK);
    }
    StoreTextureDirectory(fallback);
    return 0;
}

std::string UserDataFolder() {
    // AppDataLocation is built from the organisation and application names, so SetApplicationNames
    // must run before this.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    // The folder is made again on each call, so one removed while the editor runs is recreated
    // before the path is used.
    QDir().mkpath(folder);
    return folder.toStdString();
}

std::string AutosavePath() {
    return UserDataFolder() + "/autosave.map";
}

std::string ExportPath() {
    std::string stored;
    // A stored but empty ExportPath counts as unset and gives the default path.
    if (StoredSettingsValue(SettingName(SETTING_EXPORT_PATH), stored) && !stored.empty()) return stored;
    return UserDataFolder() + "/export.psx";
}

std::string UserSettingsFile() {
    // It uses the same format, scope and organisation as WriteSettingsValue, so it names the file
    // those writes go to.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, SETTINGS_ORGANISATION);
    return settings.fileName().toStdString();
}
