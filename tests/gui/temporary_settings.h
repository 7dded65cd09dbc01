// temporary_settings.h — a window test's own settings, data and texture folders in a
// temporary folder, set up before the frame starts.
#pragma once

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Points the frame's settings (`user`, `system`) and data folder (`data`, the autosave)
// at folders of `temp`, made here, before it starts; a developer's real settings and
// autosaves are neither read nor touched.
inline void UseTemporarySettings(const QTemporaryDir& temp) {
    QVERIFY(temp.isValid());
    for (const char* dir : {"user", "system", "data"})
        QVERIFY(QDir().mkpath(temp.filePath(dir)));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, temp.filePath("user"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, temp.filePath("system"));
    qputenv("XDG_DATA_HOME", temp.filePath("data").toLocal8Bit());
}

// UseTemporarySettings, and the user's settings name `tims/` of `temp` (made here, for
// the test to plant its TIM files in) as the texture folder.
inline void UseTemporaryTextureFolder(const QTemporaryDir& temp) {
    UseTemporarySettings(temp);
    QVERIFY(QDir().mkpath(temp.filePath("tims")));
    QSettings settings(temp.filePath("user/Tarnwick.conf"), QSettings::IniFormat);
    settings.setValue("TexturePath", temp.filePath("tims/"));
}
