// shell_startup_test.cpp — the editor's command line: `mapedit MAP` opening the map at
// start-up as File > Open does (loading window, refusals, the views following), and
// the real program's --help, --version and bad arguments.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "document/floors.h"
#include "document/map_document.h"
#include "document/map_file.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "shell/command_line.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/load_progress.h"
#include "shell/main_frame.h"
#include "shell/map_file_commands.h"
#include "shell/menu_commands.h"
#include "shell/start_up.h"
#include "tests/gui/temporary_settings.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"

namespace {

// The path the test's file chooser hands back; a case sets it before triggering File > Open so the
// open runs with no dialog.
QString chooserAnswer;
// Ignores the request and returns chooserAnswer; installed as RunFileChooser in initTestCase and
// replaced by RunFileDialog again in cleanupTestCase.
QString AnswerChooser(const FileChooserRequest&) {
    return chooserAnswer;
}

// Counts the "Loading Map" windows shown.
class LoadWindowWatcher : public QObject {
  public:
    // Raised once per Show event of a LoadProgressWindow; the filter sits on qApp, so it sees
    // events sent to every object.
    int shown = 0;
    bool eventFilter(QObject* object, QEvent* event) override {
        // Returning false lets the event go on to the window, so watching changes nothing in what
        // the editor shows.
        if (event->type() == QEvent::Show && qobject_cast<LoadProgressWindow*>(object)) ++shown;
        return false;
    }
};

// The result of one run of the editor: `status` is its exit code, or -1 when it crashed or was
// killed after not ending in time.
struct ProgramRun {
    int status;
    QString out, err;
};

} // namespace

class ShellStartupTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    // Records the messages the editor would show; made before the frame and deleted after it in
    // cleanupTestCase.
    ScopedRecordingHost* host = nullptr;
    MainFrame* frame = nullptr;
    // The map saved in initTestCase; `floors` and `walls` are its counts, which the opening cases
    // compare against.
    QString mapPath;
    int floors = 0, walls = 0;

    QString TempPath(const char* name) { return temp.filePath(name); }

    // Runs the real editor beside this test; `display` false takes every display away.
    ProgramRun RunEditor(const QStringList& arguments, bool display) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!display)
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
        // The child writes its settings under program-config, so
        // helpAndVersionPrintWithoutADisplay can tell from that folder whether the editor really
        // started.
        env.insert("XDG_CONFIG_HOME", TempPath("program-config"));
        program.setProcessEnvironment(env);
        program.start(QCoreApplication::applicationDirPath() + "/mapedit", arguments);
        // Waits up to 20 s; on timeout the process is killed and reaped so none is left behind,
        // and the run reports -1 with "did not end" on its error stream.
        if (!program.waitForFinished(20000)) {
            program.kill();
            program.waitForFinished();
            return {-1, "", "did not end"};
        }
        // A crash gives -1 rather than an exit code, so it can never pass as 0 or 1.
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
                QString::fromLocal8Bit(program.readAllStandardOutput()),
                QString::fromLocal8Bit(program.readAllStandardError())};
    }

    // Opens `path` as the command line does, through the event loop, and returns the
    // messages and loading windows it caused.
    int OpenAtStartUp(const QString& path) {
        // The watcher lives on this stack frame, so it must be removed from qApp before returning.
        LoadWindowWatcher watcher;
        qApp->installEventFilter(&watcher);
        OpenMapAtStartUp(path);
        // Either outcome ends the wait; the caller checks which one came.
        (void)QTest::qWaitFor([&] { return doc.numFloors == floors || !host->messages.empty(); }, 2000);
        qApp->removeEventFilter(&watcher);
        return watcher.shown;
    }

  private slots:
    void initTestCase() {
        // A map a case leaves changed is discarded when the next case replaces it.
        AskSaveChanges = [](const QString&) { return int(ANSWER_NO); };
        UseTemporarySettings(temp);
        // folder.map is made as a directory, so opening it as a map is refused.
        for (const char* dir : {"program-config", "folder.map"})
            QVERIFY(QDir().mkpath(TempPath(dir)));
        host = new ScopedRecordingHost;
        RunFileChooser = AnswerChooser;
        // The settings are redirected before StartEditor, so the frame reads only the temporary
        // ones.
        frame = StartEditor();
        QVERIFY(QTest::qWaitForWindowExposed(frame));

        // A saved map of two tiles with their walls.
        ResetDocument();
        AddFloorTile(MapVertex{0, 0, 0, 0});
        AddFloorTile(MapVertex{600, -256, 0, 0});
        RegenerateWalls();
        // The counts are taken after RegenerateWalls, so they include the walls built from the two
        // tiles.
        floors = doc.numFloors;
        walls = doc.numWalls;
        // The space in the name checks that a path with a blank survives saving and the command
        // line.
        mapPath = TempPath("level one.map");
        QVERIFY(SaveMap(mapPath.toLocal8Bit().constData()));
        // Plain text with no map structure; the QFile closes and flushes when it goes out of scope
        // at the end of initTestCase.
        QFile bad(TempPath("bad.map"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a map at all");
    }
    void cleanupTestCase() {
        // The frame is deleted before the host it reports to.
        delete frame;
        RunFileChooser = RunFileDialog;
        delete host;
    }
    // Each case starts from an empty map with no recorded messages, whatever the previous case
    // opened.
    void init() {
        ResetDocument();
        ResetWallBanks();
        TextureLibraryChanged();
        host->Clear();
    }

    void commandLineNamesTheMap_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("map");
        QTest::newRow("no map") << QStringList{"mapedit"} << QString();
        // Everything after "--" is an operand, so "-odd.map" is taken as the map and not as an
        // option.
        QTest::newRow("a map") << QStringList{"mapedit", "levels/a b.map"} << "levels/a b.map";
        QTest::newRow("a map after --") << QStringList{"mapedit", "--", "-odd.map"} << "-odd.map";
    }
    void commandLineNamesTheMap() {
        QFETCH(QStringList, arguments);
        QTEST(ReadCommandLine(arguments), "map");
        // None of these lines asks for anything to be printed, so the program goes on to start.
        QVERIFY(PrintingArguments(arguments).isEmpty());
    }

    void printingOptionsAreTakenFromAnyLine() {
        // Qt's "-platform xcb" and the map are dropped; the program name is kept with the printing
        // option.
        QCOMPARE(PrintingArguments({"mapedit", "-platform", "xcb", "--version", "a.map"}),
                 (QStringList{"mapedit", "--version"}));
        QCOMPARE(PrintingArguments({"mapedit", "-h", "-v"}), (QStringList{"mapedit", "-h", "-v"}));
        // After "--", "--help" is a map name, so nothing is printed.
        QCOMPARE(PrintingArguments({"mapedit", "--", "--help"}), QStringList());
    }

    void mapOnTheCommandLineOpensOnceTheFrameIsUp() {
        LoadWindowWatcher watcher;
        qApp->installEventFilter(&watcher);
        OpenMapAtStartUp(mapPath);
        // The open is queued, so the document is still empty until the event loop runs.
        QCOMPARE(doc.numFloors, 0); // not before the event loop runs
        QTRY_COMPARE(doc.numFloors, floors);
        qApp->removeEventFilter(&watcher);
        QCOMPARE(watcher.shown, 1);
        QCOMPARE(doc.numWalls, walls);
        QVERIFY(host->messages.empty());
        QCOMPARE(QString::fromStdString(MapFilePath()), mapPath);
        QVERIFY(frame->windowTitle().startsWith(QString("Polys[%1] Sides[%2]").arg(floors).arg(walls)));
    }

    void theMapOpenedAtStartUpIsWhereUndoStops() {
        // The document holds another floor first, so the case shows the opened map replacing it.
        AddFloorTile(MapVertex{0, 0, 1200, 0}); // a map before the one named at start-up
        QCOMPARE(OpenAtStartUp(mapPath), 1);
        QCOMPARE(doc.numFloors, floors);
        // Opening at start-up leaves nothing to undo, and the Undo action is disabled to match.
        QVERIFY(!undoHistory.CanUndo());
        QVERIFY(!frame->CommandAction(IDM_UNDO)->isEnabled());
        QVERIFY(undoHistory.IsClean());
        // Triggering the disabled action must leave the opened map as it was.
        frame->CommandAction(IDM_UNDO)->trigger();
        QCOMPARE(doc.numFloors, floors);
    }

    void refusedMapIsToldAsFileOpenTellsItAndTheMapStaysEmpty_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("loadWindows");
        QTest::addColumn<QString>("message");
        // A missing file and a folder are refused before any loading starts; bad.map gets a
        // loading window and is then refused.
        QTest::newRow("missing file") << TempPath("missing.map") << 0 << "could not be opened";
        QTest::newRow("folder") << TempPath("folder.map") << 0 << "could not be opened";
        QTest::newRow("not a map") << TempPath("bad.map") << 1 << "Cannot load the map";
    }
    void refusedMapIsToldAsFileOpenTellsItAndTheMapStaysEmpty() {
        QFETCH(QString, path);
        QFETCH(int, loadWindows);
        QFETCH(QString, message);
        QCOMPARE(OpenAtStartUp(path), loadWindows);
        QCOMPARE(host->messages.size(), size_t(1));
        const RecordedMessage atStartUp = host->messages[0];
        QVERIFY2(QString::fromStdString(atStartUp.text).contains(message), atStartUp.text.c_str());
        QCOMPARE(doc.numFloors, 0);
        QCOMPARE(doc.numWalls, 0);
        QVERIFY(frame->windowTitle().startsWith("Polys[0] Sides[0]"));

        // File > Open of the same file says exactly the same.
        host->Clear();
        chooserAnswer = path;
        frame->CommandAction(IDM_OPEN)->trigger();
        QCOMPARE(host->messages.size(), size_t(1));
        QCOMPARE(host->messages[0].text, atStartUp.text);
        QCOMPARE(host->messages[0].icon, atStartUp.icon);
        QCOMPARE(host->messages[0].ownedByFrame, atStartUp.ownedByFrame);
    }

    void noMapOpensNothing() {
        QCOMPARE(OpenAtStartUp(QString()), 0);
        QVERIFY(host->messages.empty());
        QCOMPARE(doc.numFloors, 0);
    }

    void helpAndVersionPrintWithoutADisplay_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("pattern");
        // The usage line comes first; "--version" and "MAP" must appear somewhere after it.
        QTest::newRow("--help") << "--help" << "^Usage: \\S*mapedit \\[options\\] \\[MAP\\]\\n.*--version.*MAP";
        QTest::newRow("-h") << "-h" << "^Usage: ";
        // Exactly three dotted numbers and one newline, with nothing else printed.
        QTest::newRow("--version") << "--version" << "^mapedit \\d+\\.\\d+\\.\\d+\\n$";
        QTest::newRow("-v") << "-v" << "^mapedit \\d+\\.\\d+\\.\\d+\\n$";
    }
    void helpAndVersionPrintWithoutADisplay() {
        QFETCH(QString, option);
        QFETCH(QString, pattern);
        // Qt's own options and a map beside it change nothing.
        ProgramRun run = RunEditor({"-platform", "offscreen", option, "level.map"}, false);
        QCOMPARE(run.status, 0);
        // DotMatchesEverythingOption lets ".*" cross line breaks in the help text.
        const QRegularExpression expected(pattern, QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(expected.match(run.out).hasMatch(),
                 qPrintable(run.out + run.err));
        // Nothing was started: no default texture folder was written to the settings.
        QVERIFY(!QFile::exists(TempPath("program-config/Tarnwick.conf")));
    }

    void badArgumentsAreToldAndEndTheProgram_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("display");
        QTest::newRow("unknown option")
            << QStringList{"--frobnicate"} << "Unknown option 'frobnicate'" << true;
        QTest::newRow("two maps") << QStringList{"a.map", "b.map"} << "one map at a time, not 2" << true;
        QTest::newRow("two maps, no display")
            << QStringList{"a.map", "b.map"} << "one map at a time, not 2" << false;
        // "-style fusion" is a window option with a value; "a.map" and "-b.map", the latter after
        // "--", then make two maps.
        QTest::newRow("two maps after a window option, no display")
            << QStringList{"-style", "fusion", "a.map", "--", "-b.map"} << "one map at a time, not 2"
            << false;
    }
    void badArgumentsAreToldAndEndTheProgram() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(bool, display);
        ProgramRun run = RunEditor(arguments, display);
        // Every bad argument line ends the program with status 1, with or without a display.
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }
};

QTEST_MAIN(ShellStartupTest)
#include "shell_startup_test.moc"
