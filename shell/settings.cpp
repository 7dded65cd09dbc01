// settings.cpp — the texture directory and export path settings, the per-user data
// folder and the autosave path.
#include "shell/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cstring>

#include "base/atomic_file.h"
#include "base/host.h"
#include "base/settings_text.h"
#include "export/level_check.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"

namespace {

constexpr const char* TEXTURE_PATH_VALUE = "TexturePath";
constexpr const char* EXPORT_PATH_VALUE = "ExportPath";
constexpr const char* PSX_LOOK_VALUE = "PsxLook";

// Copies `path` into TextureDirectory unchanged (no separator added). False when it
// does not fit with its terminator.
bool StoreTextureDirectory(const std::string& path) {
    if (!TextureDirectoryFits(path)) return false;
    std::memcpy(TextureDirectory, path.c_str(), path.size() + 1);
    return true;
}

// The contents of a settings file; empty when it cannot be read or is not a regular
// file (nothing that could wait, such as a FIFO, is opened).
std::string SettingsFileText(const QString& file) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(QFile::encodeName(file).toStdString(), bytes)) return std::string();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

bool StoredSettingsValue(const char* name, std::string& value) {
    for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings settings(QSettings::NativeFormat, scope, SETTINGS_ORGANISATION);
        if (SettingsValueFromText(SettingsFileText(settings.fileName()), name, value)) return true;
    }
    return false;
}

bool WriteSettingsValue(const char* name, const std::string& value) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, SETTINGS_ORGANISATION);
    settings.setValue(name, QString::fromStdString(value));
    settings.sync();
    std::string back;
    return settings.status() == QSettings::NoError &&
           SettingsValueFromText(SettingsFileText(settings.fileName()), name, back) && back == value;
}

bool WriteTexturePathSetting(const std::string& path) {
    return WriteSettingsValue(TEXTURE_PATH_VALUE, path);
}

bool WriteExportPathSetting(const std::string& path) {
    return WriteSettingsValue(EXPORT_PATH_VALUE, path);
}

bool ReadPsxLookSetting() {
    std::string stored;
    return StoredSettingsValue(PSX_LOOK_VALUE, stored) && stored == "1";
}

bool WritePsxLookSetting(bool on) {
    return WriteSettingsValue(PSX_LOOK_VALUE, on ? "1" : "0");
}

void ReadDisplayAreasSetting() {
    std::string stored, problem;
    if (!StoredSettingsValue("DisplayAreas", stored)) return;
    if (ParseDisplayAreas(stored, &DisplayAreas, &problem)) return;
    std::string text = "The DisplayAreas setting in \"" + UserSettingsFile() + "\" is not understood: " +
                       problem + ".\nThe level check keeps textures out of " + DisplayAreasText(DisplayAreas) +
                       ".";
    HostMessageBox(text.c_str(), "Settings", false, ICON_WARNING);
}

std::string TextureFolderProblem() {
    QFileInfo folder(QString::fromLocal8Bit(TextureDirectory));
    if (!folder.isDir()) return std::string("The texture folder ") + TextureDirectory + " does not exist";
    if (TextureCount == 0) return std::string("The texture folder ") + TextureDirectory + " holds no TIM file";
    return std::string();
}

void SetApplicationNames() {
    QCoreApplication::setOrganizationName(SETTINGS_ORGANISATION);
    QCoreApplication::setApplicationName(APPLICATION_NAME);
}

std::string DefaultTexturePath() {
    std::string path;
    return FallbackTextureDirectory(QDir::currentPath().toStdString(), &path) ? path : std::string();
}

int ReadTexturePath() {
    std::string fallback;
    bool defaultFits = FallbackTextureDirectory(QDir::currentPath().toStdString(), &fallback);

    // The user's store falls back to the system-wide one when reading; writes go to
    // the user's store, which a normal user can write.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, SETTINGS_ORGANISATION);
    QString folder = QFileInfo(settings.fileName()).absolutePath();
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
    if (StoredSettingsValue(TEXTURE_PATH_VALUE, stored)) {
        // A value that does not fit the directory buffer counts as missing.
        if (StoreTextureDirectory(stored)) return 0;
    }

    if (defaultFits) {
        settings.setValue(TEXTURE_PATH_VALUE, QString::fromStdString(fallback));
        settings.sync();
        if (settings.status() != QSettings::NoError)
            HostMessageBox("Error creating TexturePath value.", "Ermmm.", false, ICON_NONE, BUTTONS_OK);
    }
    StoreTextureDirectory(fallback);
    return 0;
}

std::string UserDataFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    QDir().mkpath(folder);
    return folder.toStdString();
}

std::string AutosavePath() {
    return UserDataFolder() + "/autosave.map";
}

std::string ExportPath() {
    std::string stored;
    if (StoredSettingsValue(EXPORT_PATH_VALUE, stored) && !stored.empty()) return stored;
    return UserDataFolder() + "/export.psx";
}

std::string UserSettingsFile() {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, SETTINGS_ORGANISATION);
    return settings.fileName().toStdString();
}
