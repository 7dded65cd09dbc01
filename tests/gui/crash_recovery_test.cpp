// crash_recovery_test.cpp — the real editor killed with SIGKILL after its autosave, and
// the next start asking about it: Recover, Open Saved and Discard; a clean exit asking
// nothing; two editors at once keeping their own autosaves and markers, and a map named
// at start-up finding the crash of its own run.
#include <QAbstractButton>
#include <QDateTime>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "base/recent_maps.h"
#include "document/autosave_file.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/map_file.h"
#include "document/run_marker.h"
#include "document/undo_history.h"
#include "shell/autosave.h"
#include "shell/crash_recovery.h"
#include "shell/file_choosers.h"
#include "shell/main_frame.h"
#include "shell/map_file_commands.h"
#include "shell/run_place.h"
#include "shell/settings.h"
#include "shell/start_up.h"
#include "tests/gui/frame_input_helpers.h"
#include "tests/support/recording_host.h"
#include "ui/view_host.h"

namespace {

// Saves a map of `tiles` tiles in a row to `path`.
void SaveTiles(const QString& path, int tiles) {
    ResetDocument();
    for (int i = 0; i < tiles; ++i)
        AddFloorTile(MapVertex{static_cast<int16_t>(600 * i), 0, 0, 0});
    QVERIFY(SaveMap(path.toLocal8Bit().constData()));
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The note beside the autosave of run place `slot`, when it names `map`.
bool NoteNames(int slot, const QString& map, AutosaveOwner* owner) {
    const QByteArray text =
        ReadAll(QString::fromStdString(AutosaveOwnerPath(AutosaveSlotPath(AutosavePath(), slot))));
    return ParseAutosaveOwner(text.toStdString(), owner) && owner->map == map.toLocal8Bit().toStdString();
}

} // namespace

class CrashRecoveryTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost* host = nullptr;
    std::vector<std::unique_ptr<QProcess>> editors;

    QString Maps(const QString& name) { return temp.filePath("maps/" + name); }

    // The real editor on `map`, with this test's settings and data folders, on the
    // test's display.
    QProcess* StartEditorProcess(const QString& map) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", temp.filePath("user"));
        env.insert("XDG_CONFIG_DIRS", temp.filePath("system"));
        env.insert("XDG_DATA_HOME", temp.filePath("data"));
        env.insert("HOME", temp.path());
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(temp.filePath("work"));
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationDirPath() + "/mapedit", {map});
        editors.push_back(std::move(process));
        return editors.back().get();
    }
    // SIGKILL: nothing of the editor's own runs any more.
    void Kill(QProcess* editor) {
        editor->kill();
        QVERIFY(editor->waitForFinished(30000));
        QCOMPARE(editor->exitStatus(), QProcess::CrashExit);
    }
    // The editor on `map` until its autosave's note names the map, then killed; the map's
    // file then changes (`tilesAfter` tiles), so the autosave holds what the file
    // does not. Returns the note.
    AutosaveOwner CrashOn(const QString& map, int tilesAfter) {
        AutosaveOwner owner;
        QProcess* editor = StartEditorProcess(map);
        [&] { QVERIFY(editor->waitForStarted(30000)); }();
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(NoteNames(0, map, &owner) &&
                                         owner.run.rfind(std::to_string(editor->processId()) + "-", 0) == 0,
                                     60000);
        }();
        Kill(editor);
        SaveTiles(map, tilesAfter);
        return owner;
    }
    // This process starts as the editor does after the crash: its place, the frame, then
    // the question, answered with the button `answer` once it shows. Returns the text.
    QString StartAndAnswer(const QString& map, const QString& answer, MainFrame** frame) {
        ResetDocument();
        undoHistory.Reset();
        ForgetMapFile();
        BeginRun(map.toLocal8Bit().toStdString());
        *frame = StartEditor();
        QString text;
        bool seen = false;
        WhenDialogOpens<QMessageBox>(
            [&text, answer](QMessageBox* box) {
                text = box->objectName() + ": " + box->text();
                // The autosave ticks while the question waits: this run writes its
                // (empty) map over the place's autosave, twice.
                WriteRunAutosave(nullptr);
                doc.TopX += 600;
                WriteRunAutosave(nullptr);
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == answer) QTest::mouseClick(button, Qt::LeftButton);
            },
            &seen);
        RecoverOrOpenAtStartUp(map);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(seen && !RecoveryQuestion(), 30000); }();
        QTest::qWait(50); // the answer's work and the map named at start-up
        return text;
    }
    void Stop(MainFrame* frame) {
        AskSaveChanges = [](const QString&) { return int(ANSWER_NO); };
        delete frame;
        EndRun();
    }

  private slots:
    void initTestCase() {
        UseTemporaryWorkFolder(temp);
        if (QTest::currentTestFailed()) return;
        host = new ScopedRecordingHost;
        SetApplicationNames(); // the editor's data folder, where its markers and autosaves are
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Tarnwick");
        settings.setValue("AutosaveSeconds", "1"); // the autosave follows a change within a second
        settings.sync();
    }
    void cleanupTestCase() {
        for (auto& editor : editors)
            if (editor->state() != QProcess::NotRunning) editor->kill(), editor->waitForFinished(10000);
        delete host;
        AskSaveChanges = AskSaveChangesBox;
    }

    // kill -9 after the autosave; the next start asks, naming the map and the time.
    void theNextStartAsksAndEachAnswerDoesWhatItSays() {
        struct Row {
            const char* answer;
            int floors;    // what the editor then shows
            bool modified; // the map counts as changed
        } rows[] = {{"Recover", 2, true}, {"Open Saved", 5, false}, {"Discard", 5, false}};
        for (const Row& row : rows) {
            const QString map = Maps("level.map");
            SaveTiles(map, 2);
            const AutosaveOwner note = CrashOn(map, 5);
            if (QTest::currentTestFailed()) return;
            const QString marker = QString::fromStdString(RunMarkerPath(UserDataFolder(), 0));
            QVERIFY2(!ReadAll(marker).isEmpty(), row.answer); // the killed run's marker stays
            MainFrame* frame = nullptr;
            const QString text =
                StartAndAnswer(row.answer == QString("Discard") ? map : QString(), row.answer, &frame);
            QVERIFY2(text.startsWith("recoveryQuestion: "), qPrintable(text));
            QVERIFY2(text.contains("level.map"), qPrintable(text));
            QVERIFY2(text.contains(QDateTime::fromSecsSinceEpoch(note.saved).toString("yyyy-MM-dd hh:mm:ss")),
                     qPrintable(text));
            QVERIFY2(doc.numFloors == row.floors, row.answer);
            QCOMPARE(QString::fromStdString(MapFilePath()), map); // Discard: the map named at start-up
            QVERIFY2(undoHistory.IsClean() != row.modified, row.answer);
            for (const std::string& recent : ReadRecentMapsSetting())
                QVERIFY2(recent.find("autosave") == std::string::npos, recent.c_str());
            if (row.modified) {
                // Ctrl+S writes the recovered map to its own file.
                QCOMPARE(QString(undoHistory.UndoName()), QString("Recover Autosave"));
                QVERIFY(SaveToCurrentFile());
                QVERIFY(LoadMap(map.toLocal8Bit().constData()));
                QCOMPARE(doc.numFloors, 2);
            }
            Stop(frame);
            QVERIFY2(!QFile::exists(marker), row.answer); // a clean exit leaves no marker
        }
    }

    // The autosave follows a change within the setting's seconds, without a beep, and
    // an idle map is not written again; a value that cannot be read falls back to 30.
    void theAutosaveFollowsAChangeWithoutABeep() {
        ResetDocument();
        undoHistory.Reset();
        BeginRun("");
        MainFrame* frame = StartEditor();
        QCOMPARE(QuickAutosaveSeconds(), 1);
        StartQuickAutosave(frame);
        host->Clear();
        const QString autosave = QString::fromStdString(RunAutosavePath());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(autosave), 10000); // the map as it starts
        QVERIFY(EditAddTiles(GridRect{0, 600, 600, 0}));
        const std::vector<uint8_t> changed = SerializeMap();
        QTRY_VERIFY_WITH_TIMEOUT(
            ReadAll(autosave) ==
                QByteArray(reinterpret_cast<const char*>(changed.data()), static_cast<int>(changed.size())),
            10000);
        AutosaveOwner owner;
        QVERIFY(ParseAutosaveOwner(
            ReadAll(QString::fromStdString(AutosaveOwnerPath(RunAutosavePath()))).toStdString(), &owner));
        QCOMPARE(owner.run, RunId());
        QVERIFY(owner.modified);
        QVERIFY(host->beeps.empty());
        QVERIFY(host->messages.empty());
        QVERIFY(!QuickAutosave()); // unchanged since: nothing written

        struct Row {
            const char* value;
            int seconds;
            bool told;
        } rows[] = {{"0", 0, false},   {"300", 300, false}, {" 45 ", 45, false},
                    {"301", 30, true}, {"-1", 30, true},    {"soon", 30, true}};
        for (const Row& row : rows) {
            QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tarnwick")
                .setValue("AutosaveSeconds", row.value);
            SetStatusText("");
            QVERIFY2(QuickAutosaveSeconds() == row.seconds, row.value);
            QVERIFY2(QString(StatusText()).contains("AutosaveSeconds") == row.told, row.value);
        }
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tarnwick").setValue("AutosaveSeconds", "1");
        Stop(frame);
    }

    // A clean exit (here a termination signal, which closes the frame) asks nothing next time.
    void aCleanExitAsksNothing() {
        const QString map = Maps("clean.map");
        SaveTiles(map, 3);
        QProcess* editor = StartEditorProcess(map);
        QVERIFY(editor->waitForStarted(30000));
        AutosaveOwner owner;
        QTRY_VERIFY_WITH_TIMEOUT(NoteNames(0, map, &owner), 60000);
        editor->terminate();
        QVERIFY(editor->waitForFinished(30000));
        SaveTiles(map, 4); // the file changes afterwards: still no crash to tell of
        QVERIFY(!QFile::exists(QString::fromStdString(RunMarkerPath(UserDataFolder(), 0))));
        BeginRun("");
        RecoveryOffer offer;
        QVERIFY(!TakeRecoveryOffer(&offer));
        EndRun();
    }

    // Two editors at once each keep their own marker and autosave; after both crash, a
    // start naming one of the maps asks about that one.
    void twoEditorsAtOnceKeepApart() {
        const QString a = Maps("a.map"), b = Maps("b.map");
        SaveTiles(a, 1);
        SaveTiles(b, 2);
        QProcess* first = StartEditorProcess(a);
        QVERIFY(first->waitForStarted(30000));
        AutosaveOwner ownerA, ownerB;
        QTRY_VERIFY_WITH_TIMEOUT(NoteNames(0, a, &ownerA), 60000);
        QProcess* second =
            StartEditorProcess("../maps/b.map"); // relative to its folder: the note names it whole
        QVERIFY(second->waitForStarted(30000));
        QTRY_VERIFY_WITH_TIMEOUT(NoteNames(1, b, &ownerB), 60000);
        QVERIFY(RunSlotBusy(UserDataFolder(), 0));
        QVERIFY(RunSlotBusy(UserDataFolder(), 1));
        QVERIFY(ownerA.run != ownerB.run);
        QTest::qWait(1500); // more ticks: neither writes over the other's
        QVERIFY(NoteNames(0, a, &ownerA));
        QVERIFY(NoteNames(1, b, &ownerB));
        Kill(first);
        Kill(second);
        SaveTiles(a, 3);
        SaveTiles(b, 4);

        MainFrame* frame = nullptr;
        const QString text = StartAndAnswer(b, "Recover", &frame);
        QVERIFY2(text.contains("b.map"), qPrintable(text));
        QCOMPARE(QString::fromStdString(MapFilePath()), b);
        QCOMPARE(doc.numFloors, 2);
        QCOMPARE(QString::fromStdString(RunAutosavePath()),
                 QString::fromStdString(AutosaveSlotPath(AutosavePath(), 1)));
        Stop(frame);
        // The other crash waits for the next start.
        BeginRun("");
        RecoveryOffer offer;
        QVERIFY(TakeRecoveryOffer(&offer));
        QCOMPARE(QString::fromStdString(offer.owner.map), a);
        EndRun();
    }
};

QTEST_MAIN(CrashRecoveryTest)
#include "crash_recovery_test.moc"
