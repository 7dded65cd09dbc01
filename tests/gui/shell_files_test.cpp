// shell_files_test.cpp — File's new commands in the real frame: Save to Current File,
// Export As…, the recent maps, the question when the frame closes on unsaved work; the
// Tools plan view options, Edit > Raise/Lower Selection, Help > Controls… and where the
// Level Check window opens.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "base/commands.h"
#include "base/controls.h"
#include "base/recent_maps.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/map_file.h"
#include "document/selection.h"
#include "document/undo_history.h"
#include "levelcheck/level_check_window.h"
#include "shell/command_line.h"
#include "shell/controls_window.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/level_check_views.h"
#include "shell/main_frame.h"
#include "shell/map_file_commands.h"
#include "shell/menu_commands.h"
#include "shell/settings.h"
#include "shell/start_up.h"
#include "tests/gui/frame_input_helpers.h"
#include "tests/support/recording_host.h"
#include "topview/screen_to_world.h"
#include "topview/top_view_widget.h"
#include "ui/key_bindings.h"

namespace {
QString chooserAnswer;
int chooserCalls = 0;
FileChooserRequest lastRequest{nullptr, {}, {}, {}, false, false, {}};
QString AnswerFile(const FileChooserRequest& request) {
    ++chooserCalls;
    lastRequest = request;
    return chooserAnswer;
}

QStringList questions; // what AskSaveChanges was asked
int questionAnswer = ANSWER_CANCEL;
int Answer(const QString& text) {
    questions << text;
    return questionAnswer;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString MapStateText() {
    return hMainWnd->MapStateField()->text();
}

// A tile added as one step, so the map differs from its file: at a height of its own
// each time, so that it differs also from a map an earlier change was saved into (its
// colours alone could repeat: an editor started again within the same second draws the
// same random colours).
void ChangeTheMap() {
    static int changes = 0;
    doc.workPlane.y = static_cast<int16_t>(-64 * (1 + changes++ % 100));
    QVERIFY(EditAddTiles(GridRect{0, 600, 600, 0})); // the cell from (0, 0) to (600, 600)
    UpdateViews(VIEW_TITLE, VIEWS_NOW);
}
} // namespace

class ShellFilesTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost host;
    MainFrame* frame = nullptr;

    QString Maps(const QString& name) { return temp.filePath("maps/" + name); }
    void Start() {
        ResetDocument();
        undoHistory.Reset();
        frame = StartEditor();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
    }
    void Stop() {
        delete frame;
        frame = nullptr;
    }
    // Opens `path` through File > Open.
    void Open(const QString& path) {
        chooserAnswer = path;
        ChooseMenu(IDM_OPEN);
        QCOMPARE(QString::fromStdString(MapFilePath()), path);
    }
    // Makes the frame the active window, as a click on it does, so its keys reach it.
    void FocusFrame() {
        frame->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == frame);
    }
    QList<QAction*> RecentItems() {
        QList<QAction*> items;
        for (int i = 0; i < RECENT_MAP_LIMIT; ++i) {
            QAction* item = frame->CommandAction(IDM_RECENT_MAP_1 + i);
            if (item && item->isVisible()) items << item;
        }
        return items;
    }

  private slots:
    void initTestCase() {
        UseTemporaryWorkFolder(temp);
        RunFileChooser = AnswerFile;
        AskSaveChanges = Answer;
        for (int i = 1; i <= 9; ++i) {
            ResetDocument();
            AddFloorTile(MapVertex{static_cast<int16_t>(600 * i), 0, 0, 0});
            QVERIFY(SaveMap(Maps(QString("m%1.map").arg(i)).toLocal8Bit().constData()));
        }
        Start();
    }
    void cleanupTestCase() {
        Stop();
        RunFileChooser = RunFileDialog;
        AskSaveChanges = AskSaveChangesBox;
    }
    void init() {
        host.Clear();
        host.answer = ANSWER_OK;
        chooserCalls = 0;
        questions.clear();
        questionAnswer = ANSWER_NO; // a map left changed by a case goes when the next opens
    }

    // The new items' places, texts, ids and keys; the existing items gain keys.
    void newItemsAndKeys() {
        struct Row {
            int id;
            const char* text;
            QKeySequence key;
        } rows[] = {
            {IDM_NEW, "New", QKeySequence("Ctrl+N")},
            {IDM_OPEN, "Open", QKeySequence("Ctrl+O")},
            {IDM_SAVE, "Save", QKeySequence("Ctrl+Shift+S")},
            {IDM_SAVE_CURRENT, "Save to Current File", QKeySequence("Ctrl+S")},
            {IDM_EXPORT_AS, "Export As…", QKeySequence()},
            {IDM_RAISE, "Raise Selection", QKeySequence("PgUp")},
            {IDM_LOWER, "Lower Selection", QKeySequence("PgDown")},
            {IDM_SHOW_HEIGHTS, "Show Heights", QKeySequence()},
            {IDM_SHOW_TEXTURES, "Show Textures", QKeySequence()},
            {IDM_SQUARE_TILES, "Square Tiles", QKeySequence()},
            {IDM_CONTROLS, "Controls…", QKeySequence()},
        };
        for (const Row& row : rows) {
            QAction* item = frame->CommandAction(row.id);
            QVERIFY2(item, row.text);
            QCOMPARE(item->text(), QString::fromUtf8(row.text));
            QCOMPARE(item->shortcut(), row.key);
        }
        // File ends with Exit, a separator, the two new items, a separator, the recent maps.
        const QList<QAction*> file = frame->menuBar()->actions()[0]->menu()->actions();
        QCOMPARE(file[6]->data().toInt(), int(IDM_EXIT));
        QVERIFY(file[7]->isSeparator());
        QCOMPARE(file[8]->data().toInt(), int(IDM_SAVE_CURRENT));
        QCOMPARE(file[9]->data().toInt(), int(IDM_EXPORT_AS));
        QVERIFY(file[10]->isSeparator());
        QCOMPARE(file[11]->data().toInt(), int(IDM_RECENT_MAP_1));
        // Help ends with a separator and Controls…
        const QList<QAction*> help = frame->menuBar()->actions()[5]->menu()->actions();
        QCOMPARE(help.size(), 4);
        QVERIFY(help[2]->isSeparator());
        QCOMPARE(help[3]->data().toInt(), int(IDM_CONTROLS));
        for (int id : {IDM_SHOW_HEIGHTS, IDM_SHOW_TEXTURES, IDM_SQUARE_TILES}) {
            QVERIFY(frame->CommandAction(id)->isCheckable());
            QVERIFY(!frame->CommandAction(id)->isChecked()); // off by default
        }
    }

    // Ctrl+S writes the open map's file without a chooser and clears "(modified)"; a
    // map without a file asks for a name as Save does; the chooser starts in the map's
    // folder.
    void saveToCurrentFileWritesWithoutAChooser() {
        Open(Maps("m1.map"));
        ChangeTheMap();
        QVERIFY(MapStateText().endsWith("(modified)"));
        chooserCalls = 0;
        FocusFrame();
        QTest::keyClick(frame, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(chooserCalls, 0);
        QCOMPARE(MapStateText(), QString("m1.map"));
        const int floors = doc.numFloors;
        ResetDocument();
        QVERIFY(LoadMap(Maps("m1.map").toLocal8Bit().constData()));
        QCOMPARE(doc.numFloors, floors);

        // Ctrl+Shift+S still asks, starting in the map's folder.
        chooserAnswer = Maps("copy.map");
        QTest::keyClick(frame, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(chooserCalls, 1);
        QCOMPARE(lastRequest.directory, temp.filePath("maps"));
        QVERIFY(QFileInfo::exists(Maps("copy.map")));
    }

    // After File > New the map has no file: Ctrl+S asks for a name (a cancelled chooser
    // writes nothing) and never writes the new map over the file opened before.
    void saveToCurrentFileAfterNewAsksForAName() {
        Open(Maps("m3.map"));
        QFile opened(Maps("m3.map"));
        QVERIFY(opened.open(QIODevice::ReadOnly));
        const QByteArray before = opened.readAll();
        opened.close();
        ChooseMenu(IDM_NEW);
        QVERIFY(MapFilePath().empty());
        QVERIFY(MapStateText().startsWith("untitled"));
        ChangeTheMap();
        chooserCalls = 0;
        chooserAnswer.clear(); // cancelled
        FocusFrame();
        QTest::keyClick(frame, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(chooserCalls, 1);
        QCOMPARE(lastRequest.save, true);
        QVERIFY(MapStateText().endsWith("(modified)"));
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(opened.readAll(), before);
        opened.close();

        chooserAnswer = Maps("new.map");
        QTest::keyClick(frame, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(chooserCalls, 2);
        QCOMPARE(QString::fromStdString(MapFilePath()), Maps("new.map"));
        QCOMPARE(MapStateText(), QString("new.map"));
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(opened.readAll(), before);
    }

    // Export As…: the chooser starts at the map's name with the export's extension; the
    // chosen file becomes the export file.
    void exportAsChoosesTheExportFile() {
        Open(Maps("m2.map"));
        SelectAllFloors();
        QVERIFY(EditAssignTexture(0, false));
        chooserAnswer = temp.filePath("out/chosen");
        ChooseMenu(IDM_EXPORT_AS);
        QCOMPARE(chooserCalls, 2); // Open, Export As
        QCOMPARE(lastRequest.initialPath, QString("m2.psx"));
        QCOMPARE(lastRequest.directory, temp.filePath("maps"));
        QVERIFY(QFileInfo::exists(temp.filePath("out/chosen.psx")));
        QCOMPARE(QString::fromStdString(ExportPath()), temp.filePath("out/chosen.psx"));
    }

    // Each map opened goes first in File; eight at most; "&1 name" numbering.
    void recentMapsNewestFirstAtMostEight() {
        for (int i = 1; i <= 9; ++i)
            Open(Maps(QString("m%1.map").arg(i)));
        Open(Maps("m4.map"));
        const QList<QAction*> items = RecentItems();
        QCOMPARE(items.size(), RECENT_MAP_LIMIT);
        const QStringList expected = {"&1 m4.map", "&2 m9.map", "&3 m8.map", "&4 m7.map",
                                      "&5 m6.map", "&6 m5.map", "&7 m3.map", "&8 m2.map"};
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(items[i]->text(), expected[i]);
        // Choosing one opens it.
        ChooseMenu(IDM_RECENT_MAP_1 + 2);
        QCOMPARE(QString::fromStdString(MapFilePath()), Maps("m8.map"));
        QCOMPARE(RecentItems()[0]->text(), QString("&1 m8.map"));
    }

    // Closing on a modified map asks; Cancel keeps the editor and the map, Discard
    // closes, Save writes the file and closes. Unchanged, nothing is asked.
    void closingAsksAboutUnsavedWork() {
        struct Row {
            const char* name;
            int answer;
            bool closes;
            bool written;
        } rows[] = {{"Cancel", ANSWER_CANCEL, false, false},
                    {"Discard", ANSWER_NO, true, false},
                    {"Save", ANSWER_YES, true, true}};
        for (const Row& row : rows) {
            Stop();
            Start();
            Open(Maps("m5.map"));
            const QDateTime before = QFileInfo(Maps("m5.map")).lastModified();
            QTest::qWait(20);
            ChangeTheMap();
            const int floors = doc.numFloors;
            questions.clear();
            questionAnswer = row.answer;
            ChooseMenu(IDM_EXIT);
            QCOMPARE(questions, QStringList{"Save changes to m5.map?"});
            QVERIFY2(frame->isVisible() != row.closes, row.name);
            QCOMPARE(doc.numFloors, floors);
            QVERIFY2((QFileInfo(Maps("m5.map")).lastModified() != before) == row.written, row.name);
        }
        // A saved map closes without a question.
        Stop();
        Start();
        Open(Maps("m6.map"));
        questions.clear();
        QVERIFY(frame->close());
        QVERIFY(questions.isEmpty());
        Stop();
        Start();
    }

    // New, Open, a recent map and a map named at start-up ask on a changed map, as
    // closing does: Cancel changes nothing, Discard replaces the map, Save writes it
    // first. On an unchanged map nothing is asked.
    void replacingAChangedMapAsksFirst() {
        struct Command {
            const char* name;
            void (*run)();
            const char* opens; // the map that replaces m5.map ("" for New)
        } commands[] = {
            {"New", [] { ChooseMenu(IDM_NEW); }, ""},
            {"Open", [] { ChooseMenu(IDM_OPEN); }, "m2.map"},
            {"a recent map", [] { ChooseMenu(IDM_RECENT_MAP_1 + 1); }, "m2.map"},
            {"the map named at start-up", [] { OpenMapAtStartUp(chooserAnswer); }, "m2.map"},
        };
        struct Answer {
            const char* name;
            int answer;
            bool replaced, written;
        } answers[] = {{"Cancel", ANSWER_CANCEL, false, false},
                       {"Discard", ANSWER_NO, true, false},
                       {"Save", ANSWER_YES, true, true}};
        for (const Command& command : commands) {
            for (const Answer& answer : answers) {
                const QString what = QString("%1, %2").arg(command.name, answer.name);
                questionAnswer = ANSWER_NO; // the last case's changes go
                Open(Maps("m2.map"));
                Open(Maps("m5.map")); // m2.map is the second recent map
                const QByteArray saved = ReadAll(Maps("m5.map"));
                ChangeTheMap();
                const int floors = doc.numFloors;
                questions.clear();
                questionAnswer = answer.answer;
                chooserAnswer = Maps("m2.map");
                chooserCalls = 0;
                command.run();
                QTRY_VERIFY2(!questions.isEmpty(), qPrintable(what));
                QCOMPARE(questions, QStringList{"Save changes to m5.map?"});
                const QString expected =
                    answer.replaced ? QString(command.opens).isEmpty() ? QString() : Maps(command.opens)
                                    : Maps("m5.map");
                QTRY_COMPARE(QString::fromStdString(MapFilePath()), expected);
                if (!answer.replaced) {
                    QVERIFY2(doc.numFloors == floors && !undoHistory.IsClean(), qPrintable(what));
                    QVERIFY2(chooserCalls == 0, qPrintable(what)); // Open asks before its chooser
                }
                QVERIFY2((ReadAll(Maps("m5.map")) != saved) == answer.written, qPrintable(what));
                if (answer.written) QVERIFY(WriteFile(Maps("m5.map"), saved)); // back as it was
            }
            // Unchanged, the map is replaced without a question.
            questionAnswer = ANSWER_NO;
            Open(Maps("m5.map"));
            questions.clear();
            chooserAnswer = Maps("m2.map");
            command.run();
            QTRY_COMPARE(QString::fromStdString(MapFilePath()),
                         QString(command.opens).isEmpty() ? QString() : Maps(command.opens));
            QVERIFY2(questions.isEmpty(), command.name);
        }
    }

    // A Save that fails keeps the editor open.
    void failedSaveKeepsTheEditorOpen() {
        Open(Maps("m7.map"));
        ChangeTheMap();
        QFile::remove(Maps("m7.map"));
        QVERIFY(QDir().mkpath(Maps("m7.map/blocked"))); // a folder where the file was
        questionAnswer = ANSWER_YES;
        QVERIFY(!frame->close());
        QVERIFY(frame->isVisible());
        QCOMPARE(questions.size(), 1);
        QCOMPARE(host.messages.size(), size_t(1)); // why the save failed
        QDir(Maps("m7.map")).removeRecursively();
    }

    // The plan view options are checkable, remembered, and drive the top view.
    void planViewOptionsAreRemembered() {
        struct Row {
            int id;
            bool* option;
            SettingKey key;
        } rows[] = {{IDM_SHOW_HEIGHTS, &TopShowHeights, SETTING_SHOW_HEIGHTS},
                    {IDM_SHOW_TEXTURES, &TopShowTextures, SETTING_SHOW_TEXTURES},
                    {IDM_SQUARE_TILES, &TopSquareTiles, SETTING_SQUARE_TILES}};
        for (const Row& row : rows) {
            ChooseMenu(row.id);
            QVERIFY(*row.option);
            QVERIFY(frame->CommandAction(row.id)->isChecked());
            QVERIFY(ReadSwitchSetting(row.key));
            ChooseMenu(row.id);
            QVERIFY(!*row.option);
            QVERIFY(!ReadSwitchSetting(row.key));
        }
    }

    // Page Up and Page Down raise and lower the selected floors.
    void pageUpRaisesAndPageDownLowers() {
        ResetDocument();
        const int f = AddFloorTile(MapVertex{0, 0, 0, 0});
        AddToSelection(SELECT_FLOOR, f);
        FocusFrame();
        QTest::keyClick(frame, Qt::Key_PageUp);
        QCOMPARE(static_cast<int>(doc.vertices[doc.floors[f].vertexIndex[0]].y), -HEIGHT_STEP);
        QCOMPARE(QString(undoHistory.UndoName()), QString("Raise Selection"));
        QTest::keyClick(frame, Qt::Key_PageDown);
        QTest::keyClick(frame, Qt::Key_PageDown);
        QCOMPARE(static_cast<int>(doc.vertices[doc.floors[f].vertexIndex[0]].y), HEIGHT_STEP);
    }

    // Help > Controls… lists every row of the table under its window.
    void controlsWindowListsTheTable() {
        ChooseMenu(IDM_CONTROLS);
        QDialog* window = ControlsWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* tree = window->findChild<QTreeWidget*>("controls");
        QVERIFY(tree);
        const std::vector<ControlLine> lines = ControlsLines(CurrentKeysOfRow, nullptr);
        size_t rows = 0;
        for (int g = 0; g < tree->topLevelItemCount(); ++g) {
            QTreeWidgetItem* group = tree->topLevelItem(g);
            for (int r = 0; r < group->childCount(); ++r, ++rows) {
                QVERIFY(rows < lines.size());
                QCOMPARE(group->text(0), QString::fromStdString(lines[rows].place));
                QCOMPARE(group->child(r)->text(0), QString::fromStdString(lines[rows].input));
                QCOMPARE(group->child(r)->text(1), QString::fromStdString(lines[rows].action));
            }
        }
        QCOMPARE(rows, lines.size());
        window->close();
    }

    // The Level Check window opens clear of the top view.
    void levelCheckOpensBesideTheTopView() {
        ChooseMenu(IDM_CHECK_LEVEL);
        LevelCheckWindow* window = LevelCheckWindowOfFrame();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QWidget* top = hTopWnd;
        const QRect topOnScreen(top->mapToGlobal(QPoint(0, 0)), top->size());
        QVERIFY2(!window->frameGeometry().intersects(topOnScreen), qPrintable(QString("window at %1,%2 %3x%4")
                                                                                  .arg(window->x())
                                                                                  .arg(window->y())
                                                                                  .arg(window->width())
                                                                                  .arg(window->height())));
        window->close();
    }
};

QTEST_MAIN(ShellFilesTest)
#include "shell_files_test.moc"
