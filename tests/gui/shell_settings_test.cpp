// shell_settings_test.cpp — the texture directory setting: defaults written to the
// user's store, the system store as fall-back, values that do not fit, and the
// messages when the store cannot be opened or written. Also the export path setting,
// the settings read at start-up and the switches written and told.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "export/level_check.h"
#include "export/pvs_sight.h"
#include "shell/settings.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"
#include "topview/screen_to_world.h"
#include "ui/editing_state.h"
#include "ui/select_tool.h"

namespace {

// Each switch setting with the name its window reads it by and its name in messages.
struct SwitchRow {
    // Passed to SettingName for the stored name, and compared to tell the one switch a test turned
    // on from the others.
    SettingKey key;
    // Points at the global the switch sets; tests write through it to reset the switch and read it
    // to check the result.
    bool* value;
    // The name the failed-write message must contain, checked word for word in
    // aFailedSwitchWriteIsToldAndTheSwitchHolds.
    const char* label;
};
// Every switch test loops over this table, so a row added here is covered by the start-up, store
// and failed-write tests.
const SwitchRow SWITCHES[] = {
    {SETTING_PSX_LOOK, &PreviewPsxLook, "PlayStation Look"},
    {SETTING_SELECT_TOOL, &SelectToolOn, "Select Tool"},
    {SETTING_SHOW_HEIGHTS, &TopShowHeights, "Show Heights"},
    {SETTING_SHOW_TEXTURES, &TopShowTextures, "Show Textures"},
    {SETTING_SQUARE_TILES, &TopSquareTiles, "Square Tiles"},
};

// The switches are globals shared by all test functions, so the switch tests clear them before and
// after their work to keep one test's values from reaching the next.
void AllSwitchesOff() {
    for (const SwitchRow& row : SWITCHES) *row.value = false;
}

} // namespace

// Each test function runs between init and cleanup with a fresh temporary folder holding a user
// and a system folder, the native QSettings scopes pointed at them, and a recording host that
// collects messages instead of showing boxes.
class ShellSettingsTest : public QObject {
    Q_OBJECT
    QTemporaryDir* temp = nullptr;
    // Created in init and deleted in cleanup, so its messages belong to one test; tests compare
    // its count with 0 to show nothing was told.
    ScopedRecordingHost* host = nullptr;

    // The user-scope store the settings code is expected to use; tests write and read it directly
    // in INI format to set up and inspect stored values.
    QString UserFile() { return temp->filePath("user/Tarnwick.conf"); }
    QString SystemFile() { return temp->filePath("system/Tarnwick.conf"); }
    // The QSettings object syncs when it is destroyed at the end of this function, so the value is
    // on disk before the code under test opens the file.
    void WriteValue(const QString& file, const char* name, const QString& value) {
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(name, value);
    }
    // A fresh QSettings each call reads the file as it is on disk now; the result is an invalid
    // QVariant when the key is absent.
    QVariant UserValue(const char* name) { return QSettings(UserFile(), QSettings::IniFormat).value(name); }
    // QSettings::setPath is process-wide, so a test that points a scope at a failing folder must
    // point it back before anything later reads settings.
    void PointScopesAt(const QString& user, const QString& system) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, user);
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, system);
    }

  private slots:
    // Runs once, before the first test function.
    void initTestCase() { SetApplicationNames(); }
    // A new temporary folder per test means stores written by one test are gone for the next.
    void init() {
        temp = new QTemporaryDir;
        QDir().mkpath(temp->filePath("user"));
        QDir().mkpath(temp->filePath("system"));
        PointScopesAt(temp->filePath("user"), temp->filePath("system"));
        host = new ScopedRecordingHost;
        // Marks the global buffer so a test can see whether ReadTexturePath replaced it.
        std::strcpy(TextureDirectory, "unset");
    }
    // Deleting the QTemporaryDir removes the folder and every store written in it.
    void cleanup() {
        delete host;
        delete temp;
    }

    // With no store in either scope the call returns 0, the default becomes the current folder
    // plus "/tims/", and it is written only to the user store, silently.
    void firstRunWritesTheDefaultToTheUserStore() {
        QCOMPARE(ReadTexturePath(), 0);
        QString expected = QDir::currentPath() + "/tims/";
        QCOMPARE(QString(TextureDirectory), expected);
        QCOMPARE(UserValue("TexturePath").toString(), expected);
        QVERIFY(!QFile::exists(SystemFile()));
        QCOMPARE(host->messages.size(), size_t(0));
    }

    void storedValueWinsOverTheCurrentDirectory() {
        WriteValue(UserFile(), "TexturePath", "/levels/tims/");
        // The file's bytes are taken before the read so the comparison after it proves a found
        // value causes no write.
        QByteArray before = [&] {
            QFile f(UserFile());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        ReadTexturePath();
        QCOMPARE(QString(TextureDirectory), QString("/levels/tims/"));
        QFile after(UserFile());
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before); // not written again
    }

    // No separator is appended: "/levels/textures" stays without a trailing slash.
    void valueWithoutSeparatorIsUsedUnchanged() {
        WriteValue(UserFile(), "TexturePath", "/levels/textures");
        ReadTexturePath();
        QCOMPARE(QString(TextureDirectory), QString("/levels/textures"));
    }

    // An invalid user value afterwards shows the system value was used but not copied into the
    // user store.
    void systemValueIsTheFallBackAndIsNotCopied() {
        WriteValue(SystemFile(), "TexturePath", "/srv/shared/tims/");
        ReadTexturePath();
        QCOMPARE(QString(TextureDirectory), QString("/srv/shared/tims/"));
        QVERIFY(!UserValue("TexturePath").isValid());
        // The user's own value overrides the system one.
        WriteValue(UserFile(), "TexturePath", "/home/me/tims/");
        ReadTexturePath();
        QCOMPARE(QString(TextureDirectory), QString("/home/me/tims/"));
    }

    // The boundary is 255 characters kept, 256 treated as missing.
    void valueTooLongCountsAsMissing_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("kept");
        QTest::newRow("255 fits") << 255 << true;
        QTest::newRow("256 does not") << 256 << false;
    }
    void valueTooLongCountsAsMissing() {
        QFETCH(int, length);
        QFETCH(bool, kept);
        // The value is "/" plus length - 1 letters, so its length equals the row's: 256 gives "/"
        // followed by 255 'a'.
        QString value = "/" + QString(length - 1, 'a');
        WriteValue(UserFile(), "TexturePath", value);
        ReadTexturePath();
        // A rejected value is replaced by the default both in memory and in the user store.
        QString expected = kept ? value : QDir::currentPath() + "/tims/";
        QCOMPARE(QString(TextureDirectory), expected);
        QCOMPARE(UserValue("TexturePath").toString(), expected);
    }

    // Lines are written raw, bypassing QSettings' own escaping, to show that unquoted commas and
    // semicolons stay in the value and surrounding quotes are removed.
    void handWrittenValuesAreReadAsWritten_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("comma") << QByteArray("TexturePath=/data/tims, new/") << "/data/tims, new/";
        QTest::newRow("semicolon") << QByteArray("TexturePath=/data/a;b/tims/") << "/data/a;b/tims/";
        QTest::newRow("quoted") << QByteArray("TexturePath=\"/data/x, y/\"") << "/data/x, y/";
    }
    void handWrittenValuesAreReadAsWritten() {
        QFETCH(QByteArray, line);
        QFETCH(QString, expected);
        QFile file(UserFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A second, raw ExportPath line with both a comma and a semicolon checks the export path
        // reader on the same file.
        file.write("[General]\n" + line + "\nExportPath=/cd/a,b;c.psx\n");
        file.close();
        ReadTexturePath();
        QCOMPARE(QString(TextureDirectory), expected);
        QCOMPARE(QString::fromStdString(ExportPath()), QString("/cd/a,b;c.psx"));
        QVERIFY(host->messages.empty());
    }

    // Each value holds a character QSettings escapes, trims, or may split into a list; each must
    // survive the writers and readers unchanged. The value itself names the row.
    void writtenValuesReadBackUnchanged_data() {
        QTest::addColumn<QString>("value");
        for (const char* value : {"/plain/tims/", "/a, b/", "/a;b/", " lead/", "/trail ", "/q\"uote/",
                                  "C:\\tims\\", "@at/", "/tab\there/", "/=eq/", "/caf\u00e9/"})
            QTest::newRow(value) << QString::fromUtf8(value);
    }
    void writtenValuesReadBackUnchanged() {
        QFETCH(QString, value);
        // toStdString gives the UTF-8 bytes, so the accented row also checks non-ASCII text.
        std::string path = value.toStdString();
        QVERIFY(WriteTexturePathSetting(path));
        QVERIFY(WriteExportPathSetting(path + ".psx"));
        ReadTexturePath();
        QCOMPARE(QString::fromStdString(TextureDirectory), value);
        QCOMPARE(QString::fromStdString(ExportPath()), value + ".psx");
    }

    // Three cases: a folder that is absent, one that exists with no textures counted, and one with
    // a texture, which yields no message.
    void aMissingOrEmptyTextureFolderIsNamed() {
        QTemporaryDir folder;
        struct Row {
            QString path;
            int textures;
            const char* says;
        } rows[] = {
            {folder.filePath("absent/"), 0, "does not exist"},
            {folder.path() + "/", 0, "holds no TIM file"},
            {folder.path() + "/", 1, ""},
        };
        for (const Row& row : rows) {
            // The globals are set directly, so only TextureFolderProblem is exercised and no
            // folder is scanned.
            std::strcpy(TextureDirectory, row.path.toLocal8Bit().constData());
            TextureCount = row.textures;
            std::string problem = TextureFolderProblem();
            QVERIFY2(QString::fromStdString(problem).contains(row.says), problem.c_str());
            // contains("") is always true, so for the last row this line is what proves the
            // message is empty.
            QCOMPARE(problem.empty(), *row.says == '\0');
            if (!problem.empty()) QVERIFY(QString::fromStdString(problem).contains(row.path));
        }
        // TextureCount is global; it is put back to 0 for later tests.
        TextureCount = 0;
    }

    // The failure number picks how the user store is broken; the captions differ by a trailing
    // full stop, so they are compared exactly.
    void storeFailuresAreToldAndUseTheDefault_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::newRow("folder cannot be made")
            << 0 << "Error opening registry SOFTWARE key. Could be something screwed in your registry."
            << "Ermmm";
        QTest::newRow("store cannot be read")
            << 1
            << "Error opening/creating Tarnwick registry key.  Could be something screwy about your registry."
            << "Ermmm";
        QTest::newRow("value cannot be written") << 2 << "Error creating TexturePath value."
                                                 << "Ermmm.";
    }
    // Every failure must give exactly one OK message not owned by the frame, and the default
    // folder must still be used.
    void storeFailuresAreToldAndUseTheDefault() {
        QFETCH(int, failure);
        QString user;
        if (failure == 0) {
            // A file stands where the folder should be.
            QFile blocker(temp->filePath("blocker"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            // The parent of this path is a file, so the store's folder cannot be created.
            user = temp->filePath("blocker/config");
        } else if (failure == 1) {
            // The store's file is a folder.
            user = temp->filePath("odd");
            // mkpath makes the store's file name a folder, so it cannot be opened as a file.
            QVERIFY(QDir().mkpath(user + "/Tarnwick.conf"));
        } else {
            // A folder nobody can create files in, root included.
            user = "/proc";
        }
        // The system scope points at the empty test folder, so no fall-back value can hide the
        // failure.
        PointScopesAt(user, temp->filePath("system"));
        ReadTexturePath();
        QCOMPARE(host->messages.size(), size_t(1));
        QTEST(QString::fromStdString(host->messages[0].text), "text");
        QTEST(QString::fromStdString(host->messages[0].caption), "caption");
        QVERIFY(!host->messages[0].ownedByFrame);
        QCOMPARE(host->messages[0].buttons, BUTTONS_OK);
        QCOMPARE(QString(TextureDirectory), QDir::currentPath() + "/tims/");
    }

    // The level check's display areas: the hand-written setting (';' unquoted) when it
    // reads, else the two default buffers with a warning; missing: the default, silent.
    void displayAreasComeFromTheSetting_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("areas");
        QTest::addColumn<int>("warnings");
        // An empty line leaves the setting absent: the seeded default stays and nothing is told.
        QTest::newRow("missing") << QByteArray() << "0,0,320,240;0,240,320,240" << 0;
        QTest::newRow("two buffers side by side")
            << QByteArray("DisplayAreas=0,0,320,240;320,0,320,240") << "0,0,320,240;320,0,320,240" << 0;
        QTest::newRow("none") << QByteArray("DisplayAreas=none") << "none" << 0;
        // One area outside video memory rejects the whole setting: the default stays and one
        // warning naming DisplayAreas is told.
        QTest::newRow("outside video memory")
            << QByteArray("DisplayAreas=900,0,320,240") << "0,0,320,240;0,240,320,240" << 1;
    }
    void displayAreasComeFromTheSetting() {
        QFETCH(QByteArray, line);
        QFETCH(QString, areas);
        QFETCH(int, warnings);
        // DisplayAreas is global; it is saved, seeded with the two default buffers so kept values
        // can be seen, and restored at the end.
        const std::vector<VramRect> saved = DisplayAreas;
        DisplayAreas = {{0, 0, 320, 240}, {0, 240, 320, 240}};
        QFile file(UserFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\n" + line + "\n");
        file.close();
        ReadDisplayAreasSetting();
        QCOMPARE(QString::fromStdString(DisplayAreasText(DisplayAreas)), areas);
        QCOMPARE(int(host->messages.size()), warnings);
        if (warnings) QVERIFY(QString::fromStdString(host->messages[0].text).contains("DisplayAreas"));
        DisplayAreas = saved;
    }

    // Every switch is read at start-up from the user's file, else the system's, into
    // the value its window reads; the others stay off.
    void switchesAreReadAtStartUp() {
        // Each switch is turned on in each scope alone: five switches times two files gives ten
        // start-ups, each checking that only that switch came on.
        for (const SwitchRow& on : SWITCHES) {
            for (const QString& file : {UserFile(), SystemFile()}) {
                // Both stores are removed each time, so only the one value just written exists.
                QFile::remove(UserFile());
                QFile::remove(SystemFile());
                WriteValue(file, SettingName(on.key), "1");
                AllSwitchesOff();
                ReadSettingsAtStartUp();
                for (const SwitchRow& row : SWITCHES)
                    QVERIFY2(*row.value == (row.key == on.key), SettingName(row.key));
            }
        }
        // The user's "0" wins over the system's "1"; anything but "1" is off.
        WriteValue(SystemFile(), "ShowHeights", "1");
        // The user's "0" must turn off the system's "1", and "yes" on the next line counts as off
        // because only "1" is on.
        WriteValue(UserFile(), "ShowHeights", "0");
        WriteValue(UserFile(), "PsxLook", "yes");
        ReadSettingsAtStartUp();
        QVERIFY(!TopShowHeights);
        QVERIFY(!PreviewPsxLook);
        QCOMPARE(host->messages.size(), size_t(0));
        AllSwitchesOff();
    }

    // The start-up also reads the texture folder, the display areas and the visible sets.
    void valuesWithReadersOfTheirOwnAreReadAtStartUp() {
        // Start-up writes these globals, so they are put back at the end for later tests.
        const std::vector<VramRect> savedAreas = DisplayAreas;
        WriteValue(UserFile(), "TexturePath", "/levels/tims/");
        WriteValue(UserFile(), "DisplayAreas", "none");
        // The builder is stored by the name PvsBuilderName gives it.
        WriteValue(UserFile(), "VisibleSets", PvsBuilderName(PVS_BUILDER_SIGHT));
        WriteValue(UserFile(), "VisibleSetsLowestEye", "120");
        ReadSettingsAtStartUp();
        QCOMPARE(QString(TextureDirectory), QString("/levels/tims/"));
        QCOMPARE(QString::fromStdString(DisplayAreasText(DisplayAreas)), QString("none"));
        QCOMPARE(VisibleSetsBuilder, PVS_BUILDER_SIGHT);
        QCOMPARE(VisibleSetsSight.eyeLow, 120);
        QCOMPARE(host->messages.size(), size_t(0));
        DisplayAreas = savedAreas;
        VisibleSetsBuilder = PVS_BUILDER_NEARBY;
        VisibleSetsSight = PvsSightOptions();
        AllSwitchesOff();
    }

    // A switch turned on or off is stored as "1" or "0" and read back by the next start.
    void aSwitchIsStoredAsOneOrZero() {
        // From off, a toggle must give on and store "1"; then setting false must give off and
        // store "0", for each switch.
        for (const SwitchRow& row : SWITCHES) {
            AllSwitchesOff();
            QVERIFY(ToggleSwitchSetting(row.key));
            QVERIFY(*row.value);
            QCOMPARE(UserValue(SettingName(row.key)).toString(), QString("1"));
            QVERIFY(SetSwitchSetting(row.key, false));
            QVERIFY(!*row.value);
            QCOMPARE(UserValue(SettingName(row.key)).toString(), QString("0"));
        }
        QCOMPARE(host->messages.size(), size_t(0));
    }

    // A switch that cannot be written is told once, naming it and the file; it holds
    // until the editor is closed.
    void aFailedSwitchWriteIsToldAndTheSwitchHolds() {
        for (const SwitchRow& row : SWITCHES) {
            AllSwitchesOff();
            host->Clear();
            // With the user scope at /proc the write fails; UserSettingsFile is taken while the
            // scope still points there, so it is the path the message should name. The scopes are
            // restored before any QVERIFY, since a failing check returns from the test at once.
            PointScopesAt("/proc", temp->filePath("system"));
            const bool written = ToggleSwitchSetting(row.key);
            const std::string file = UserSettingsFile();
            PointScopesAt(temp->filePath("user"), temp->filePath("system"));
            QVERIFY(!written);
            // The switch keeps its new value in memory even though the store was not written.
            QVERIFY(*row.value);
            QCOMPARE(host->messages.size(), size_t(1));
            const RecordedMessage& told = host->messages[0];
            QCOMPARE(QString::fromStdString(told.text),
                     QString("The %1 setting could not be written to the settings file \"%2\".\n"
                             "It holds until the editor is closed.")
                         .arg(row.label, QString::fromStdString(file)));
            QCOMPARE(QString::fromStdString(told.caption), QString("Settings"));
            QCOMPARE(told.icon, ICON_WARNING);
            // Unlike the store failures at start-up, this warning belongs to the frame.
            QVERIFY(told.ownedByFrame);
        }
        AllSwitchesOff();
    }

    // XDG_DATA_HOME moves the default data folder into the temporary folder; ExportPath creates
    // the folder, and a system value then a user value take over in that order.
    void exportPathDefaultsToTheDataFolderAndFollowsTheSetting() {
        qputenv("XDG_DATA_HOME", temp->filePath("data").toLocal8Bit());
        QCOMPARE(QString::fromStdString(ExportPath()),
                 temp->filePath("data") + "/Tarnwick/mapedit/export.psx");
        QVERIFY(QDir(temp->filePath("data/Tarnwick/mapedit")).exists());
        QCOMPARE(QString::fromStdString(AutosavePath()),
                 temp->filePath("data") + "/Tarnwick/mapedit/autosave.map");
        WriteValue(SystemFile(), "ExportPath", "/srv/out/level.psx");
        QCOMPARE(QString::fromStdString(ExportPath()), QString("/srv/out/level.psx"));
        WriteValue(UserFile(), "ExportPath", "/home/me/level.psx");
        QCOMPARE(QString::fromStdString(ExportPath()), QString("/home/me/level.psx"));
    }
};

// QTEST_MAIN supplies main, which creates the application and runs the private slots in order.
QTEST_MAIN(ShellSettingsTest)
#include "shell_settings_test.moc"
