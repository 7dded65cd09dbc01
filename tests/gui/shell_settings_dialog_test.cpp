// shell_settings_dialog_test.cpp — Tools > Settings on the real frame: the dialog's
// fields and choosers, OK writing values that the editor reads back unchanged, the
// texture library rebuilt from the new folder with the open map's textures found
// again by name, Cancel and refused values changing nothing.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "base/byte_io.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/map_textures.h"
#include "document/texture_names.h"
#include "document/walls.h"
#include "preview/walk_mode.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/settings.h"
#include "shell/settings_dialog.h"
#include "shell/start_up.h"
#include "shell/walk_settings.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"
#include "ui/editing_state.h"

namespace {

// The choosers' answers; "" cancels.
QString folderAnswer, fileAnswer;
// Installed as RunFolderChooser in initTestCase, so a click on a folder chooser button yields
// whatever folderAnswer holds at that moment, with no window shown; the parent, title and start
// folder are ignored.
QString AnswerFolder(QWidget*, const QString&, const QString&) {
    return folderAnswer;
}
// Installed as RunFileChooser; the request is ignored and fileAnswer is returned as it stands when
// the button is clicked.
QString AnswerFile(const FileChooserRequest&) {
    return fileAnswer;
}

// A 16-bit TIM of side x side pixels in one colour.
QByteArray SquareTim(int16_t side, uint16_t colour) {
    ByteWriter out;
    // The third word is the pixel block's length: 12 bytes for this length word and the four
    // 16-bit fields that follow, plus 2 bytes per pixel; for side 4 that is 12 + 4*4*2 = 44.
    out.U32(0x10), out.U32(TIM_MODE_16BIT), out.U32(12 + side * side * 2);
    out.I16(0), out.I16(0), out.I16(side), out.I16(side);
    for (int i = 0; i < side * side; ++i)
        out.U16(colour);
    // Copies the writer's bytes into a QByteArray so callers can hand them straight to
    // QFile::write.
    return QByteArray(reinterpret_cast<const char*>(out.bytes.data()), int(out.bytes.size()));
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives a fixed marker instead of an empty array, so "missing
    // before and after" still compares equal while an empty file stays distinguishable.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

} // namespace

class ShellSettingsDialogTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    // Created in initTestCase before the frame starts and deleted last in cleanupTestCase; it
    // collects the messages the editor shows, and init clears it so each test sees only its own.
    ScopedRecordingHost* host = nullptr;
    MainFrame* frame = nullptr;
    // firstFolder ends in "/" so file names are appended directly, while secondFolder has none and
    // gets "/" added; the comparisons against TextureDirectory depend on these exact spellings.
    QString firstFolder, secondFolder; // texture folders; the second has odd characters

    QString TempPath(const QString& name) { return temp.filePath(name); }
    // Lies under the "user" folder that initTestCase makes the user-scope settings path, and the
    // tests read it as the file the editor writes its settings to.
    QString UserFile() { return TempPath("user/Tarnwick.conf"); }

    // A failing QVERIFY here returns only from this helper; the failure is still recorded against
    // the running test.
    void WriteTim(const QString& path, int16_t side) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SquareTim(side, 0x03E0));
    }

    // Opens Tools > Settings as the user does and runs `act` on the dialog while it is
    // up; a dialog `act` leaves open is cancelled so that the test goes on.
    void WithDialog(const std::function<void(SettingsDialog*)>& act) {
        // Set from the timer so the test can prove the queued check really ran while the dialog
        // was up.
        bool ran = false;
        // Queued before the trigger because trigger blocks in the dialog's modal loop; the
        // zero-delay timer fires inside that loop, once the dialog is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
            ran = true;
            if (!dialog) return;
            act(dialog);
            // Closing here lets the modal loop return, so trigger() comes back and the test
            // continues even when `act` leaves the dialog open, as a refused OK does.
            if (dialog->isVisible()) dialog->reject();
        });
        QAction* item = frame->CommandAction(IDM_SETTINGS);
        QVERIFY(item);
        item->trigger();
        QVERIFY(ran);
    }
    static QPushButton* Button(SettingsDialog* dialog, QDialogButtonBox::StandardButton which) {
        // Takes the first button box found; the dialog's OK and Cancel are looked up through it.
        return dialog->findChild<QDialogButtonBox*>()->button(which);
    }
    static QLineEdit* Field(SettingsDialog* dialog, const char* name) {
        return dialog->findChild<QLineEdit*>(name);
    }

    // Two floors (stone, brick) with their walls (brick); the browser's choice is stone.
    void BuildTexturedMap() {
        // Document and wall banks are reset each time so every test starts from the same two-floor
        // map.
        ResetDocument();
        ResetWallBanks();
        AddFloorTile(MapVertex{0, 0, 0, 0});
        AddFloorTile(MapVertex{600, -256, 0, 0});
        RegenerateWalls();
        // Names are resolved against the library loaded just before, so the slot numbers depend on
        // that folder's sorted contents; a name that is absent gives a negative slot and fails
        // here.
        const int brick = FindTexture("brick.tim"), stone = FindTexture("stone.tim");
        QVERIFY(brick >= 0 && stone >= 0);
        auto texture = [](MapPolygon& p, int slot) {
            p.textureState = TEXTURE_STATE_TEXTURED;
            p.TexId = slot;
        };
        texture(doc.floors[0], stone);
        texture(doc.floors[1], brick);
        for (int w = 0; w < doc.numWalls; ++w)
            texture(ActiveWalls()[w], brick);
        // The texture browser's selection is also a library slot, so it must be remapped when the
        // library is rebuilt.
        CurrentTexture = stone;
    }

    // The library and settings as they were when the frame started.
    void UseFirstFolder() {
        {
            QSettings settings(UserFile(), QSettings::IniFormat);
            settings.setValue("TexturePath", firstFolder);
            settings.remove("ExportPath");
        }
        ReadTexturePath();
        // Zeroing the count makes the scan start the library from empty instead of building on the
        // previous test's textures.
        TextureCount = 0;
        ScanTextureDirectory(TextureDirectory);
        TextureLibraryChanged();
    }

  private slots:
    void initTestCase() {
        QVERIFY(temp.isValid());
        for (const char* dir : {"user", "system", "data", "first", "out"})
            QVERIFY(QDir().mkpath(TempPath(dir)));
        // Characters that INI files and shells treat specially, and some beyond ASCII.
        secondFolder = TempPath(QString::fromUtf8("second, #1; a=b \"q\" ü €"));
        QVERIFY(QDir().mkpath(secondFolder));
        firstFolder = TempPath("first/");
        WriteTim(firstFolder + "brick.tim", 4);
        WriteTim(firstFolder + "stone.tim", 4);
        // The second folder sorts a new texture first and has other sizes.
        WriteTim(secondFolder + "/aaa.tim", 8);
        WriteTim(secondFolder + "/brick.tim", 8);
        WriteTim(secondFolder + "/stone.tim", 16);

        // Settings and XDG data are redirected into the temporary folder before the editor starts,
        // so the test never touches the machine's real configuration.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, TempPath("user"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, TempPath("system"));
        qputenv("XDG_DATA_HOME", TempPath("data").toLocal8Bit());
        {
            // Seeded before StartEditor so the frame's own start-up reads the first folder; the
            // checks below confirm it loaded its two textures.
            QSettings settings(UserFile(), QSettings::IniFormat);
            settings.setValue("TexturePath", firstFolder);
        }
        host = new ScopedRecordingHost;
        // The chooser hooks are replaced before the frame is built, and cleanupTestCase puts back
        // the real dialogs.
        RunFolderChooser = AnswerFolder;
        RunFileChooser = AnswerFile;
        frame = StartEditor();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QCOMPARE(QString(TextureDirectory), firstFolder);
        QCOMPARE(TextureCount, 2);
    }
    void cleanupTestCase() {
        delete frame;
        RunFolderChooser = RunFolderDialog;
        RunFileChooser = RunFileDialog;
        delete host;
    }
    void init() {
        // The library must be loaded before the map is built, because BuildTexturedMap looks
        // textures up by name.
        UseFirstFolder();
        BuildTexturedMap();
        host->Clear();
        folderAnswer.clear();
        fileAnswer.clear();
    }

    void toolsPopupHoldsSettingsBeforeHelp() {
        QList<QAction*> popups = frame->menuBar()->actions();
        // Six top-level menus, with Tools at index 4 just before Help at index 5.
        QCOMPARE(popups.size(), 6);
        QCOMPARE(popups[4]->text(), QString("&Tools"));
        QCOMPARE(popups[5]->text(), QString("Help"));
        QList<QAction*> items = popups[4]->menu()->actions();
        QVERIFY(!items.isEmpty());
        QCOMPARE(items[0]->text(), QString::fromUtf8("Settings…"));
        // The action's data carries the command id that CommandAction is looked up by.
        QCOMPARE(items[0]->data().toInt(), int(IDM_SETTINGS));
    }

    void okWritesValuesThatReadBackAndRebuildsTheLibrary() {
        const QString exportFile = secondFolder + "/level €.psx";
        // TexId indexes Textures; stone from the first folder was written 4 pixels wide.
        const int stoneWidthBefore = Textures[doc.floors[0].TexId].p.w;
        QCOMPARE(stoneWidthBefore, 4);
        WithDialog([&](SettingsDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Settings"));
            QCOMPARE(Field(dialog, "texturePath")->text(), firstFolder);
            QCOMPARE(Field(dialog, "exportPath")->text(), QString::fromStdString(ExportPath()));
            // Both answers are set before the clicks, because the chooser functions read them at
            // click time.
            folderAnswer = secondFolder;
            fileAnswer = exportFile;
            QTest::mouseClick(dialog->findChild<QPushButton*>("texturePathChooser"), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QPushButton*>("exportPathChooser"), Qt::LeftButton);
            QCOMPARE(Field(dialog, "texturePath")->text(), secondFolder);
            QCOMPARE(Field(dialog, "exportPath")->text(), exportFile);
            QTest::mouseClick(Button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
        });
        // The message text is indexed only when a message exists, so an empty list never reads
        // element 0.
        QVERIFY2(host->messages.empty(), host->messages.empty() ? "" : host->messages[0].text.c_str());

        // The user's file holds both values, and the editor's own readers return them.
        QSettings user(UserFile(), QSettings::IniFormat);
        QCOMPARE(user.value("TexturePath").toString(), secondFolder);
        QCOMPARE(user.value("ExportPath").toString(), exportFile);
        QCOMPARE(QString::fromStdString(ExportPath()), exportFile);
        // Overwriting the buffer first means the following comparison only passes if
        // ReadTexturePath really reads the stored value.
        std::strcpy(TextureDirectory, "unset");
        ReadTexturePath();
        QCOMPARE(QString::fromStdString(TextureDirectory), secondFolder);

        // The library is the second folder's; every polygon keeps its texture's name.
        QCOMPARE(TextureCount, 3);
        QCOMPARE(QString(Textures[0].FileName), QString("aaa.tim"));
        QCOMPARE(QString::fromStdString(PolygonTextureName(doc.floors[0])), QString("stone.tim"));
        // 16 pixels wide shows the floor now points at the second folder's stone, not at its old
        // slot number.
        QCOMPARE(Textures[doc.floors[0].TexId].p.w, 16);
        QCOMPARE(QString::fromStdString(PolygonTextureName(doc.floors[1])), QString("brick.tim"));
        for (int w = 0; w < doc.numWalls; ++w)
            QCOMPARE(ActiveWalls()[w].TexId, doc.floors[1].TexId);
        QCOMPARE(CurrentTexture, doc.floors[0].TexId); // the browser's choice kept by name
        // The browser laid the new textures out: 8, 8 and 16 pixels high, stacked.
        QCOMPARE(Textures[1].BrowserY - Textures[0].BrowserY, Textures[2].BrowserY - Textures[1].BrowserY);
        QVERIFY(Textures[2].BrowserY > Textures[1].BrowserY);
        QCOMPARE(BrowserScrollOffset, 0);

        // The next export goes to the new file.
        frame->CommandAction(IDM_EXPORT_PSX)->trigger();
        QVERIFY(QFile::exists(exportFile));
        QCOMPARE(QString::fromLocal8Bit(StatusText()),
                 "Exported " + exportFile + " and " + secondFolder + "/level €.tui");
    }

    void unchangedFieldsWriteNothing() {
        // OK with every field as shown must leave the user file byte-identical.
        const QByteArray before = FileBytes(UserFile());
        WithDialog([&](SettingsDialog* dialog) {
            QTest::mouseClick(Button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
        });
        QCOMPARE(FileBytes(UserFile()), before);
        QCOMPARE(QString(TextureDirectory), firstFolder);
    }

    // The walk's three values, the run command and "Save before running": shown as the
    // settings hold them, written by OK as the editor reads them back.
    void walkAndRunFieldsWriteTheirSettings() {
        WithDialog([&](SettingsDialog* dialog) {
            auto* eye = dialog->findChild<QSpinBox*>("walkEyeHeight");
            auto* step = dialog->findChild<QSpinBox*>("walkStepLimit");
            auto* radius = dialog->findChild<QSpinBox*>("walkBodyRadius");
            auto* save = dialog->findChild<QCheckBox*>("saveBeforeRunning");
            QVERIFY(eye && step && radius && save && Field(dialog, "runCommand"));
            // Expected defaults, since no test leaves these settings changed: this one restores
            // them at its end.
            QCOMPARE(eye->value(), 150);
            QCOMPARE(step->value(), 64);
            QCOMPARE(radius->value(), 100);
            QCOMPARE(Field(dialog, "runCommand")->text(), QString());
            QVERIFY(!save->isChecked());
            eye->setValue(170);
            step->setValue(32);
            radius->setValue(120);
            // Quotes, "$1" and "%psx" check that the command is stored verbatim, not split or
            // expanded.
            Field(dialog, "runCommand")->setText("sh -c 'emu \"$1\"' sh %psx");
            save->setChecked(true);
            QTest::mouseClick(Button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
        });
        const std::pair<SettingKey, std::string> stored[] = {
            {SETTING_WALK_EYE_HEIGHT, "170"},
            {SETTING_WALK_STEP_LIMIT, "32"},
            {SETTING_WALK_BODY_RADIUS, "120"},
            {SETTING_RUN_COMMAND, "sh -c 'emu \"$1\"' sh %psx"},
            {SETTING_SAVE_BEFORE_RUNNING, "1"},
        };
        // Settings are stored as strings, so the numbers and the switch are compared in text form.
        for (const auto& [key, value] : stored)
            QCOMPARE(SettingOrDefault(EditorSettingsFiles(), key), value);
        // OK also updates the walk rules in use at once, not only the stored values.
        QCOMPARE(WalkRulesInUse.eyeHeight, 170.0);
        QCOMPARE(WalkRulesInUse.stepLimit, 32.0);
        QCOMPARE(WalkRulesInUse.bodyRadius, 120.0);
        QVERIFY(SettingSwitches[SETTING_SAVE_BEFORE_RUNNING]);
        // The dialog opens with them again.
        WithDialog([&](SettingsDialog* dialog) {
            QCOMPARE(dialog->findChild<QSpinBox*>("walkEyeHeight")->value(), 170);
            QCOMPARE(Field(dialog, "runCommand")->text(), QString("sh -c 'emu \"$1\"' sh %psx"));
            QVERIFY(dialog->findChild<QCheckBox*>("saveBeforeRunning")->isChecked());
        });
        // Writes every key back to its default and resets the switch and walk rules, so later
        // tests and reruns see the same defaults as before.
        for (const auto& [key, value] : stored)
            QVERIFY(WriteSetting(key, SETTING_KEYS[key].defaultValue));
        SettingSwitches[SETTING_SAVE_BEFORE_RUNNING] = false;
        ReadWalkSettings(false);
    }

    void cancelChangesNothing_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Escape key") << true;
    }
    void cancelChangesNothing() {
        QFETCH(bool, escape);
        const QByteArray before = FileBytes(UserFile());
        const int floorTexture = doc.floors[0].TexId, count = TextureCount;
        const int width = Textures[floorTexture].p.w;
        WithDialog([&](SettingsDialog* dialog) {
            folderAnswer = secondFolder;
            QTest::mouseClick(dialog->findChild<QPushButton*>("texturePathChooser"), Qt::LeftButton);
            // Selecting all first makes the typed keys replace the field's text.
            Field(dialog, "exportPath")->setFocus();
            Field(dialog, "exportPath")->selectAll();
            QTest::keyClicks(Field(dialog, "exportPath"), TempPath("out/other.psx"));
            if (escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(Button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
        });
        // Even with a new folder and export file typed in, cancelling leaves the file, library and
        // map as they were.
        QCOMPARE(FileBytes(UserFile()), before);
        QCOMPARE(QString(TextureDirectory), firstFolder);
        QCOMPARE(TextureCount, count);
        QCOMPARE(doc.floors[0].TexId, floorTexture);
        QCOMPARE(Textures[floorTexture].p.w, width);
        QVERIFY(host->messages.empty());
    }

    void refusedValuesAreToldAndKeepTheDialogOpen_data() {
        QTest::addColumn<QString>("textures");
        QTest::addColumn<QString>("exportFile");
        QTest::addColumn<QString>("message");
        const QString out = TempPath("out/level.psx");
        // Each row leaves exactly one field unacceptable; the message column is a substring the
        // shown error must contain.
        QTest::newRow("no texture folder") << QString() << out << "Choose a texture folder.";
        QTest::newRow("missing texture folder") << TempPath("nowhere") << out << "does not exist";
        QTest::newRow("texture folder is a file") << firstFolder + "brick.tim" << out << "is not a folder";
        QTest::newRow("no export file") << firstFolder << QString() << "Choose an export file.";
        QTest::newRow("export file is a folder") << firstFolder << TempPath("out") << "is a folder";
        QTest::newRow("export folder missing") << firstFolder << TempPath("nowhere/level.psx")
                                               << "does not exist";
    }
    void refusedValuesAreToldAndKeepTheDialogOpen() {
        QFETCH(QString, textures);
        QFETCH(QString, exportFile);
        QFETCH(QString, message);
        const QByteArray before = FileBytes(UserFile());
        WithDialog([&](SettingsDialog* dialog) {
            Field(dialog, "texturePath")->setText(textures);
            Field(dialog, "exportPath")->setText(exportFile);
            QTest::mouseClick(Button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
            // A refused OK keeps the dialog open; WithDialog then cancels it.
            QVERIFY(dialog->isVisible());
        });
        QCOMPARE(host->messages.size(), size_t(1));
        QVERIFY2(QString::fromStdString(host->messages[0].text).contains(message),
                 host->messages[0].text.c_str());
        QCOMPARE(host->messages[0].icon, ICON_ERROR);
        QCOMPARE(FileBytes(UserFile()), before);
        QCOMPARE(QString(TextureDirectory), firstFolder);
        // Still the first folder's two textures: refusal rebuilt nothing.
        QCOMPARE(TextureCount, 2);
    }

    void longestFolderThatFitsIsTakenAndOneMoreIsRefused() {
        // A real folder whose path is exactly as long as the directory buffer holds.
        QString fits = TempPath("");
        // Pads with 'f' until the path is one byte shorter than the buffer, counting UTF-8 bytes,
        // to leave room for the terminator; with a 256-byte buffer and a 40-byte temporary path
        // that is 215 'f's, giving 255 bytes.
        fits += QString(int(sizeof TextureDirectory) - 1 - fits.toUtf8().size(), 'f');
        QVERIFY(QDir().mkpath(fits));
        // An empty string from CheckSettings means both values are accepted.
        QVERIFY(CheckSettings(fits, TempPath("out/level.psx")).isEmpty());
        // The longer folder exists too, so its length is the only reason it can be refused.
        QVERIFY(QDir().mkpath(fits + "g"));
        QVERIFY(CheckSettings(fits + "g", TempPath("out/level.psx")).contains("longer than 255 bytes"));
    }

    void texturesTheNewFolderLacksAreTold() {
        const QString sparse = TempPath("sparse");
        QVERIFY(QDir().mkpath(sparse));
        WriteTim(sparse + "/brick.tim", 4);
        // Applied directly without the dialog, with an empty export path; it still succeeds
        // although one texture cannot be found.
        QVERIFY(ApplySettings(sparse, QString()));
        QCOMPARE(TextureCount, 1);
        // Only floors[0] used stone, so it loses its texture and one polygon is counted in the
        // warning; brick is still found for the rest.
        QCOMPARE(doc.floors[0].TexId, -1); // stone is nowhere
        QCOMPARE(CurrentTexture, -1);
        QCOMPARE(host->messages.size(), size_t(1));
        QCOMPARE(host->messages[0].icon, ICON_WARNING);
        QVERIFY(QString::fromStdString(host->messages[0].text).startsWith("1 polygon uses a texture"));
    }

    void unwritableSettingsFileIsToldAndChangesNothing() {
        // The user-scope path is pointed at /proc, where the settings file cannot be written.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, "/proc");
        const bool applied = ApplySettings(secondFolder, QString());
        // Restored before any check, since a failing QVERIFY returns at once and would leave later
        // tests writing to /proc.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, TempPath("user"));
        QVERIFY(!applied);
        QCOMPARE(host->messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(host->messages[0].text).contains("could not be written"));
        QCOMPARE(QString(TextureDirectory), firstFolder);
        QCOMPARE(TextureCount, 2);
    }
};

// QTEST_MAIN creates the QApplication and runs the private slots in order; the .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ShellSettingsDialogTest)
#include "shell_settings_dialog_test.moc"
