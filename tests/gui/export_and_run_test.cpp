// export_and_run_test.cpp — File > Export and Run in the real frame: F5 exports, then
// runs the run command with its placeholders as separate arguments, without a shell;
// a refused export runs nothing; the exit status and a command that cannot start are
// told in the Run window; the editor goes on while the command runs; a second F5 asks
// before stopping it; an empty command opens the settings; saving first is a setting.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "base/settings_keys.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "shell/export_and_run.h"
#include "shell/file_choosers.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/settings.h"
#include "shell/settings_dialog.h"
#include "shell/start_up.h"
#include "tests/gui/frame_input_helpers.h"
#include "tests/support/recording_host.h"
#include "ui/view_host.h"

namespace {

// Two tiles with their walls, textured or not.
void BuildMap(bool textured) {
    ResetDocument();
    undoHistory.Reset();
    AddFloorTile(MapVertex{0, 0, 0, 0});
    AddFloorTile(MapVertex{600, -128, 0, 0});
    RegenerateWalls();
    for (int f = 0; f < doc.numFloors; ++f)
        doc.floors[f].textureState = TEXTURE_STATE_TEXTURED, doc.floors[f].TexId = 0;
    for (int w = 0; w < doc.numWalls; ++w)
        ActiveWalls()[w].textureState = textured ? TEXTURE_STATE_TEXTURED : TEXTURE_STATE_UNTEXTURED,
        ActiveWalls()[w].TexId = 0;
    UpdateViews(VIEWS_ALL | VIEW_TITLE, VIEWS_NOW);
}

QString FileText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLocal8Bit(file.readAll());
}

bool AskedToStop(const RecordingHost& host) {
    for (const RecordedMessage& m : host.messages)
        if (m.caption == "Export and Run" && m.buttons == BUTTONS_YES_NO &&
            m.text.find("still running") != std::string::npos)
            return true;
    return false;
}

} // namespace

class ExportAndRunTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost host;
    MainFrame* frame = nullptr;

    QString Out(const QString& name) { return temp.filePath("out/" + name); }
    void SetRunCommand(const QString& command) {
        QVERIFY(WriteSettingsValue(SettingName(SETTING_RUN_COMMAND), command.toStdString()));
    }
    // F5 pressed in the frame, as the user presses it.
    void PressF5() { QTest::keyClick(frame, Qt::Key_F5); }
    void WaitForTheEnd() { QTRY_VERIFY_WITH_TIMEOUT(!RunIsGoing(), 20000); }

  private slots:
    void initTestCase() {
        UseTemporaryWorkFolder(temp);
        ResetDocument();
        frame = StartEditor();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QVERIFY(TextureCount > 0);
    }
    void cleanupTestCase() {
        StopRun();
        delete frame;
    }
    void init() {
        host.Clear();
        host.answer = ANSWER_OK;
        BuildMap(true);
        frame->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == frame);
    }
    void cleanup() {
        StopRun();
        WaitForTheEnd();
    }

    // The item ends File after a separator, with F5.
    void itemAndKey() {
        QAction* item = frame->CommandAction(IDM_EXPORT_AND_RUN);
        QVERIFY(item);
        QCOMPARE(item->text(), QString("Export and Run"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F5));
    }

    // The placeholders become the export file, its list, nothing for a map without a
    // file, and the camera; the command runs in the export file's folder.
    void f5WritesTheExportPathThroughTheCommand() {
        QFile::remove(Out("OUT"));
        SetRunCommand("sh -c 'echo %psx > OUT'");
        PressF5();
        WaitForTheEnd();
        QCOMPARE(FileText(Out("OUT")), Out("level.psx") + "\n");
        QVERIFY(QFile::exists(Out("level.psx")) && QFile::exists(Out("level.tui")));
        QVERIFY(RunWindowText().contains("exited with status 0"));

        doc.previewX = -1200, doc.previewY = 150, doc.previewZ = 37.5, doc.previewYaw = 45;
        SetRunCommand("sh -c 'echo \"[%tui] [%map] %x %y %z %yaw\" > OUT'");
        PressF5();
        WaitForTheEnd();
        QCOMPARE(FileText(Out("OUT")), "[" + Out("level.tui") + "] [] 1200 -150 -37.5 45\n");
    }

    // A value with blanks stays one argument, with no shell reading it.
    void aPlaceholderStaysOneArgument() {
        QVERIFY(WriteExportPathSetting(Out("my level; rm x.psx").toStdString()));
        SetRunCommand("sh -c 'printf \"<%s>\" \"$@\" > OUT' sh %psx --at %x");
        PressF5();
        WaitForTheEnd();
        QVERIFY(WriteExportPathSetting(Out("level.psx").toStdString()));
        QCOMPARE(FileText(Out("OUT")), "<" + Out("my level; rm x.psx") + "><--at><0>");
    }

    // Untextured walls refuse the export: it says why, and nothing runs.
    void aRefusedExportRunsNothing() {
        BuildMap(false);
        QFile::remove(Out("RAN"));
        SetRunCommand("sh -c 'echo ran > RAN'");
        PressF5();
        QTest::qWait(200);
        QVERIFY(!RunIsGoing());
        QVERIFY(!QFile::exists(Out("RAN")));
        QCOMPARE(host.messages.size(), size_t(1));
        QCOMPARE(host.messages[0].caption,
                 std::string("Could not export to PSX.  Untextured Polygons Present"));
        QCOMPARE(QString(StatusText()),
                 QString("Export to Psx did not complete: the run command was not run."));
    }

    // The exit status and the output's last lines are told in the Run window.
    void aNonZeroStatusIsTold() {
        SetRunCommand("sh -c 'echo built the disc; echo no emulator >&2; exit 3'");
        PressF5();
        WaitForTheEnd();
        const QString text = RunWindowText();
        QVERIFY2(text.contains("\"sh\" exited with status 3."), qPrintable(text));
        QVERIFY(text.contains("built the disc") && text.contains("no emulator"));
        QCOMPARE(QString(StatusText()), QString("\"sh\" exited with status 3."));
    }

    void aCommandThatCannotStartIsTold() {
        SetRunCommand(temp.filePath("no such emulator") + " %psx");
        PressF5();
        QTRY_VERIFY(RunWindowText().contains("could not be started"));
        QVERIFY(!RunIsGoing());
    }

    // While the command sleeps the editor handles its events and commands; a second
    // F5 asks first: No keeps the command, Yes stops it and runs it again.
    void theEditorGoesOnWhileItRuns() {
        SetRunCommand("sleep 60");
        PressF5();
        QTRY_VERIFY(RunIsGoing());
        bool handled = false;
        QTimer::singleShot(0, [&handled] { handled = true; });
        QTRY_VERIFY(handled);
        ChooseMenu(IDM_SELECT_ALL_FLOORS);
        QCOMPARE(doc.numSelected, 2);
        QVERIFY(RunIsGoing());

        host.answer = ANSWER_NO;
        PressF5();
        QVERIFY(AskedToStop(host));
        QVERIFY(RunIsGoing());
        QVERIFY(!RunWindowText().contains("was stopped"));

        host.Clear();
        host.answer = ANSWER_YES;
        PressF5();
        QVERIFY(AskedToStop(host));
        QVERIFY(RunIsGoing()); // the new run
        StopRun();
        WaitForTheEnd();
        QVERIFY(RunWindowText().contains("\"sleep\" was stopped."));
    }

    // No run command: the item opens Tools > Settings, whose run command field then
    // gives the command; nothing is exported.
    void anEmptyCommandOpensTheSettings() {
        SetRunCommand("");
        QFile::remove(Out("level.psx"));
        QString field = "not seen";
        QTimer::singleShot(0, [&field] {
            auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            if (auto* edit = dialog->findChild<QLineEdit*>("runCommand")) field = edit->text();
            dialog->reject();
        });
        PressF5();
        QCOMPARE(field, QString(""));
        QVERIFY(!QFile::exists(Out("level.psx")));
        QVERIFY(!RunIsGoing());
    }

    // Unsaved changes stay unsaved unless "Save before running" is on; %map is the
    // map's file.
    void savingFirstIsASetting() {
        const QString map = temp.filePath("maps/yard.map");
        QVERIFY(SaveMapFile(map.toStdString()));
        doc.workPlane.y = -64;
        QVERIFY(EditAddTiles(GridRect{1200, 600, 1800, 0}));
        for (int f = 0; f < doc.numFloors; ++f) // so that the export goes through
            doc.floors[f].textureState = TEXTURE_STATE_TEXTURED, doc.floors[f].TexId = 0;
        for (int w = 0; w < doc.numWalls; ++w)
            ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED, ActiveWalls()[w].TexId = 0;
        UpdateViews(VIEW_TITLE, VIEWS_NOW);
        QVERIFY(!undoHistory.IsClean());
        const QByteArray before = [&] {
            QFile f(map);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        SetRunCommand("sh -c 'echo %map > OUT'");
        PressF5();
        WaitForTheEnd();
        QCOMPARE(FileText(Out("OUT")), map + "\n");
        QVERIFY(!undoHistory.IsClean());
        QFile unchanged(map);
        QVERIFY(unchanged.open(QIODevice::ReadOnly));
        QCOMPARE(unchanged.readAll(), before);

        QVERIFY(SetSwitchSetting(SETTING_SAVE_BEFORE_RUNNING, true));
        PressF5();
        WaitForTheEnd();
        QVERIFY(SetSwitchSetting(SETTING_SAVE_BEFORE_RUNNING, false));
        QVERIFY(undoHistory.IsClean());
        QFile saved(map);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll() != before);
        ForgetMapFile();
    }
};

QTEST_MAIN(ExportAndRunTest)
#include "export_and_run_test.moc"
