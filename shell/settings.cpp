// settings.cpp — the texture directory and export path settings, the per-user data
// folder and the autosave path.
#include "shell/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cstring>

#include "document/host.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"

namespace {

constexpr const char* TEXTURE_PATH_VALUE = "TexturePath";
constexpr const char* EXPORT_PATH_VALUE = "ExportPath";

// Copies `path` into TextureDirectory unchanged (no separator added). False when it
// does not fit with its terminator.
bool StoreTextureDirectory(const std::string& path) {
    if (!TextureDirectoryFits(path)) return false;
    std::memcpy(TextureDirectory, path.c_str(), path.size() + 1);
    return true;
}

// Writes one value to the user's store and flushes it to the file.
bool WriteUserValue(const char* name, const std::string& value) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, SETTINGS_ORGANISATION);
    settings.setValue(name, QString::fromStdString(value));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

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

    QVariant stored = settings.value(TEXTURE_PATH_VALUE);
    if (stored.typeId() == QMetaType::QString || stored.typeId() == QMetaType::QByteArray) {
        // A value that does not fit the directory buffer counts as missing.
        if (StoreTextureDirectory(stored.toString().toStdString())) return 0;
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
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, SETTINGS_ORGANISATION);
    QString stored = settings.value(EXPORT_PATH_VALUE).toString();
    if (!stored.isEmpty()) return stored.toStdString();
    return UserDataFolder() + "/export.psx";
}

bool WriteTexturePathSetting(const std::string& path) {
    return WriteUserValue(TEXTURE_PATH_VALUE, path);
}

bool WriteExportPathSetting(const std::string& path) {
    return WriteUserValue(EXPORT_PATH_VALUE, path);
}

std::string UserSettingsFile() {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, SETTINGS_ORGANISATION);
    return settings.fileName().toStdString();
}
