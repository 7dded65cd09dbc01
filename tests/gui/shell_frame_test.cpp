// shell_frame_test.cpp — the real main frame under Xvfb: layout, background, menu,
// title and check marks, the file commands with the chooser replaced, autosave,
// import, information dialogs and the GL error report.
#include <GL/gl.h>
#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <new>
#include <sys/stat.h>

#include "browser/texture_browser_widget.h"
#include "document/autosave_file.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/map_file.h"
#include "document/selection.h"
#include "document/texture_names.h"
#include "document/walls.h"
#include "levelcheck/level_check_window.h"
#include "preview/preview_widget.h"
#include "shell/autosave.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/info_dialogs.h"
#include "shell/layout.h"
#include "shell/level_check_views.h"
#include "shell/load_progress.h"
#include "shell/main_frame.h"
#include "shell/map_file_commands.h"
#include "shell/menu_commands.h"
#include "shell/settings.h"
#include "shell/start_up.h"
#include "shell/title_and_menu.h"
#include "shell/undo_commands.h"
#include "tests/gui/temporary_settings.h"
#include "tests/gui/toolbox_test_helpers.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "textures/texture_library.h"
#include "toolbox/entity_dialogs.h"
#include "toolbox/toolbox_dialog.h"
#include "topview/top_view_widget.h"
#include "ui/bitmaps.h"
#include "ui/editing_state.h"
#include "ui/gl_support.h"

namespace {

// The chooser seam: records what it was asked and answers with a preset path.
QString chooserAnswer;
// Every request the stubbed chooser has received in the current case. init clears it, so index 0
// is always the first chooser a case opens.
QList<FileChooserRequest> chooserRequests;
// Installed as RunFileChooser in initTestCase, so every file command asks this function instead of
// a real dialog. It logs the request and returns chooserAnswer; the cases use an empty answer as a
// cancelled chooser.
QString StubChooser(const FileChooserRequest& request) {
    chooserRequests.append(request);
    return chooserAnswer;
}

// Adds one floor tile and an entity, and regenerates the walls.
void BuildSmallMap() {
    // Two separate tiles, so after this the map holds two floors: Select All Floors then selects
    // 2, and the title shows Polys[2].
    AddFloorTile(MapVertex{0, 0, 0, 0});
    AddFloorTile(MapVertex{600, -128, 0, 0});
    // Walls are derived from the floors. The cases read doc.numWalls and doc.numSideVertices
    // instead of assuming fixed counts.
    RegenerateWalls();
    // Value-initialised, so every field except the name and x stays zero. The entity is written
    // straight into slot 0 and the count is set by hand.
    Entity entity{};
    std::strcpy(entity.name, "start");
    entity.x = 300;
    doc.entities[0] = entity;
    doc.numEntities = 1;
}

// Wraps a Latin-1 literal so titles can be compared against it without a second QString
// construction at each call.
QString Expected(const char* format) {
    return QString::fromLatin1(format);
}

} // namespace

// One MainFrame is built in initTestCase and shared by every case, as are the global doc and
// window handles. init empties the map before each case, so a case may leave the map changed but
// must restore any other global it alters.
class ShellFrameTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    // Records message boxes and beeps instead of showing them. The cases read host->messages and
    // host->beeps to see what the user would have been told.
    ScopedRecordingHost* host = nullptr;
    MainFrame* frame = nullptr;

    QString TempPath(const char* name) { return temp.filePath(name); }
    // Walks every command id from IDM_NEW to IDM_ABOUT in increasing order and skips ids that have
    // no action. The result is therefore sorted by id, and the expected lists are written in that
    // order (for example {40010, 40018}).
    QList<int> CheckedIds() {
        QList<int> ids;
        for (int id = IDM_NEW; id <= IDM_ABOUT; ++id)
            if (QAction* action = frame->CommandAction(id); action && action->isChecked()) ids.append(id);
        return ids;
    }

    // Gives floor 0 a texture that is in no folder and saves the map as `name` in the
    // test's folder. The path, or "" when the save failed.
    QString SaveWithAMissingTexture(const char* name) {
        // TexId -1 means no loaded texture backs the floor, while the textured state and the kept
        // name make the save write "no-such-texture.tim" into the file.
        doc.floors[0].textureState = TEXTURE_STATE_TEXTURED;
        doc.floors[0].TexId = -1;
        doc.floors[0].keptName = KeepTextureName("no-such-texture.tim");
        QString path = TempPath(name);
        // An empty QString marks a failed save, so callers check isEmpty before opening the file.
        return SaveMap(path.toLocal8Bit().constData()) ? path : QString();
    }

  private slots:
    // The order matters. The save question is answered before anything can ask it, settings point
    // at the temporary folder before StartEditor reads them, and the chooser stub is in place
    // before any command runs.
    void initTestCase() {
        // A map a case leaves changed is discarded when the next case replaces it.
        AskSaveChanges = [](const QString&) { return int(ANSWER_NO); };
        UseTemporarySettings(temp);
        host = new ScopedRecordingHost;
        RunFileChooser = StubChooser;
        // The editor starts on an empty map, which is what the first title check in
        // startupBuildsEveryWindowAndTitle expects.
        ResetDocument();
        frame = StartEditor();
        QVERIFY(frame);
        // The rest of the code reaches the frame through the global hMainWnd, so it must be this
        // same object.
        QCOMPARE(hMainWnd, frame);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
    }
    // The frame is deleted before the host, so the recording host stays installed while the frame
    // is torn down. The real file dialog is put back as the chooser.
    void cleanupTestCase() {
        delete frame;
        RunFileChooser = RunFileDialog;
        delete host;
    }
    // Each case starts with an empty map and no wall banks, no recorded messages or beeps, no
    // chooser requests, and an empty answer. An empty answer means a chooser opened without a
    // preset path acts as cancelled.
    void init() {
        ResetDocument();
        ResetWallBanks();
        host->Clear();
        chooserRequests.clear();
        chooserAnswer.clear();
    }

    // --- start-up ---
    void startupBuildsEveryWindowAndTitle() {
        // StartEditor must have set all five global window handles.
        QVERIFY(hPreviewWnd && hTopWnd && hTextureWnd && hToolboxDlg && hStatusWnd);
        QStringList captions;
        for (QMdiSubWindow* child : frame->Desk()->subWindowList()) {
            QVERIFY(child->isVisible());
            captions << child->windowTitle();
            // No MDI child may offer the system menu.
            QVERIFY(!(child->windowFlags() & Qt::WindowSystemMenuHint));
        }
        for (const char* caption : {"Preview", "Top View", "Texture Browser"})
            QVERIFY(captions.contains(caption));
        // The toolbox is also hosted in an MDI child window, which the layout cases depend on.
        QVERIFY(frame->ChildWindowOf(static_cast<QWidget*>(hToolboxDlg)));
        QVERIFY(frame->AutosaveTimer().isActive());
        // 300000 ms is a five-minute autosave period.
        QCOMPARE(frame->AutosaveTimer().interval(), 300000);
        UpdateMenuAndTitle();
        QCOMPARE(frame->windowTitle(),
                 Expected("Polys[0] Sides[0] Selected[0] Textured[-1] Total[0] Entities[0] SideVerts[0]"));
        // Start-up wrote the default texture directory to the user's settings.
        QSettings user(TempPath("user") + "/Tarnwick.conf", QSettings::IniFormat);
        // The default texture directory is the working directory plus "/tims/", including the
        // trailing slash.
        QCOMPARE(user.value("TexturePath").toString(), QDir::currentPath() + "/tims/");
    }

    void statusLineKeepsTheLastText() {
        SetStatusText("Ready");
        // StatusText returns the last text set. The label and the size grip are then checked on
        // the real status bar.
        QCOMPARE(QString(StatusText()), QString("Ready"));
        SetStatusText("x 600 z 1200");
        QCOMPARE(QString(StatusText()), QString("x 600 z 1200"));
        QCOMPARE(frame->StatusLabel()->text(), QString("x 600 z 1200"));
        QVERIFY(hStatusWnd->isSizeGripEnabled());
    }

    // --- menu ---
    void menuHoldsEveryPopupAndItemInOrder() {
        // 0 stands for a separator.
        const QList<QPair<QString, QList<int>>> expected = {
            {"File",
             {40001, 40014, 0, 40013, 40016, 0, 40002, 0, IDM_SAVE_CURRENT, IDM_EXPORT_AS, 0, 40090, 40091,
              40092, 40093, 40094, 40095, 40096, 40097, 0, IDM_EXPORT_AND_RUN}},
            {"&Edit",
             {40012, 40025, 40030, 0, 40026, 40027, 40029, 40028, 0, 40006, 0, 40022, 0, 40007, 0, IDM_UNDO,
              IDM_REDO, 0, 40050, 0, 40051, 40052, 40053, 40054, 0, 40055, 40056, 40057, 40058, 40072, 40073,
              0, 40059, 40060, 0, IDM_SELECT_WALL_RUN, 0, IDM_RAMP, IDM_STAIRS, IDM_SET_CORNER_HEIGHTS,
              IDM_SMOOTH}},
            {"Texture",
             {40003, 40008, 0, 40061, IDM_IMPORT_IMAGE, 0, IDM_SPAN_TEXTURE, IDM_FIT_WALL_STACK, IDM_FIT_WALL_RUN,
              IDM_TEXTURE_PLACEMENT, 0, IDM_REIMPORT_PICTURES}},
            {"&Preview",
             {40011, 40010, 40009, 0, 40017, 40018, 40019, 40020, 40021, 0, 40004, 0, 40042, 0, IDM_WALK}},
            {"&Tools",
             {IDM_SETTINGS, 0, IDM_CHECK_LEVEL, 0, IDM_VIDEO_MEMORY, 0, IDM_SHOW_HEIGHTS, IDM_SHOW_TEXTURES,
              IDM_SQUARE_TILES}},
            {"Help", {40023, 40031, 0, IDM_CONTROLS}},
        };
        // Comparing the counts first keeps the indexing below inside both lists.
        QList<QAction*> popups = frame->menuBar()->actions();
        QCOMPARE(popups.size(), expected.size());
        for (int p = 0; p < expected.size(); ++p) {
            QCOMPARE(popups[p]->text(), expected[p].first);
            QList<QAction*> items = popups[p]->menu()->actions();
            QCOMPARE(items.size(), expected[p].second.size());
            for (int i = 0; i < items.size(); ++i) {
                int id = expected[p].second[i];
                // A separator must sit exactly where the list has 0, and nowhere else.
                QCOMPARE(items[i]->isSeparator(), id == 0);
                // The command id lives in QAction::data, which is also how CommandAction finds an
                // action.
                if (id) QCOMPARE(items[i]->data().toInt(), id);
            }
        }
        // Labels looked up by id. Every id here must have an action, because the lookup's result
        // is used without a null check.
        const QList<QPair<int, QString>> texts = {{40001, "New"},
                                                  {40014, "Open"},
                                                  {40013, "Save"},
                                                  {40016, "Export to Psx"},
                                                  {40002, "Exit"},
                                                  {40012, "Select All Floors"},
                                                  {40025, "Select All Walls"},
                                                  {40030, "Select All Triangles"},
                                                  {40026, "Select All Untextured"},
                                                  {40027, "Select All Untextured Floors"},
                                                  {40029, "Select All Untextured Walls"},
                                                  {40028, "Select All Untextured Triangles"},
                                                  {40006, "Unselect All"},
                                                  {40022, "Invert Selection"},
                                                  {40007, "Delete Selected Polygons"},
                                                  {40003, "Import"},
                                                  {40008, "Assign to selection"},
                                                  {40011, "Wireframe"},
                                                  {40010, "Textured Tiles"},
                                                  {40009, "Solid Fill"},
                                                  {40017, "Move Speed 1"},
                                                  {40018, "Move Speed 2"},
                                                  {40019, "Move Speed 3"},
                                                  {40020, "Move Speed 4"},
                                                  {40021, "Move Speed 5"},
                                                  {40004, "Reset Camera"},
                                                  {40042, "PlayStation Look"},
                                                  {40023, "OpenGL Info"},
                                                  {40041, "Check Level…"},
                                                  {40031, "About"},
                                                  {IDM_UNDO, "Undo"},
                                                  {IDM_REDO, "Redo"},
                                                  {40050, "Select Tool"},
                                                  {40051, "Copy"},
                                                  {40052, "Cut"},
                                                  {40053, "Paste"},
                                                  {40054, "Duplicate"},
                                                  {40055, "Rotate Selection 90°"},
                                                  {40056, "Rotate Selection 90° Anticlockwise"},
                                                  {40057, "Mirror Selection"},
                                                  {40058, "Mirror Selection Front-Back"},
                                                  {40059, "Select Same Texture"},
                                                  {40060, "Select Connected"},
                                                  {40061, "Replace Texture Everywhere…"},
                                                  {IDM_IMPORT_IMAGE, "Import Image…"},
                                                  {IDM_VIDEO_MEMORY, "Video Memory…"},
                                                  {IDM_SELECT_WALL_RUN, "Select Wall Run"},
                                                  {IDM_SPAN_TEXTURE, "Span Texture…"},
                                                  {IDM_FIT_WALL_STACK, "Fit to Wall Stack"},
                                                  {IDM_FIT_WALL_RUN, "Fit to Wall Stack Across the Run"},
                                                  {IDM_TEXTURE_PLACEMENT, "Texture Placement…"},
                                                  {IDM_RAMP, "Ramp…"},
                                                  {IDM_STAIRS, "Stairs…"},
                                                  {IDM_SET_CORNER_HEIGHTS, "Set Corner Heights…"},
                                                  {IDM_SMOOTH, "Smooth"},
                                                  {IDM_REIMPORT_PICTURES, "Re-import Changed Pictures"},
                                                  {IDM_WALK, "Walk"},
                                                  {IDM_EXPORT_AND_RUN, "Export and Run"}};

        for (const auto& [id, text] : texts)
            QCOMPARE(frame->CommandAction(id)->text(), text);
        // PREVIEW_POPUP_INDEX must match the Preview popup's position, which is fourth in the list
        // above.
        QCOMPARE(popups[PREVIEW_POPUP_INDEX]->text(), QString("&Preview"));
    }

    // Each row triggers one command and gives the resulting render mode, move speed and the two
    // marks expected. The render rows are 40011 for 1, 40010 for 0 and 40009 for 2. The speed rows
    // are 40017 for 0.5, 40019 for 5, 40020 for 15 and 40021 for 30, while the starting 1.0 is
    // marked by 40018. For example, "speed 3" leaves RenderMode 0 and sets moveSpeed 5.0, which
    // marks 40010 and 40019.
    void renderModeAndSpeedCommandsMoveTheMarks_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("renderMode");
        QTest::addColumn<float>("speed");
        QTest::addColumn<QList<int>>("marked");
        // Start state: RENDER_TEXTURED and speed 1.
        QTest::newRow("wireframe") << 40011 << 1 << 1.0f << QList<int>{40011, 40018};
        QTest::newRow("textured") << 40010 << 0 << 1.0f << QList<int>{40010, 40018};
        QTest::newRow("solid") << 40009 << 2 << 1.0f << QList<int>{40009, 40018};
        QTest::newRow("speed 1") << 40017 << 0 << 0.5f << QList<int>{40010, 40017};
        QTest::newRow("speed 3") << 40019 << 0 << 5.0f << QList<int>{40010, 40019};
        QTest::newRow("speed 4") << 40020 << 0 << 15.0f << QList<int>{40010, 40020};
        QTest::newRow("speed 5") << 40021 << 0 << 30.0f << QList<int>{40010, 40021};
    }
    void renderModeAndSpeedCommandsMoveTheMarks() {
        QFETCH(int, command);
        QFETCH(int, renderMode);
        QFETCH(float, speed);
        QFETCH(QList<int>, marked);
        // Syncs the marks to the start state first, so the check sees only the effect of the
        // command.
        UpdateMenuAndTitle();
        frame->CommandAction(command)->trigger();
        QCOMPARE(doc.RenderMode, renderMode);
        QCOMPARE(doc.moveSpeed, speed);
        // Exactly one render mode mark and one speed mark. The item previously marked in the same
        // group must have been cleared.
        QCOMPARE(CheckedIds(), marked);
        // Choosing the marked item again keeps it marked (the item does not toggle off).
        frame->CommandAction(command)->trigger();
        QCOMPARE(CheckedIds(), marked);
    }

    // Marks come only from exact matches: mode 7 and speed 2.0 match no item, so nothing is
    // checked.
    void unknownRenderModeAndSpeedMarkNothing() {
        doc.RenderMode = 7;
        doc.moveSpeed = 2.0f;
        UpdateMenuAndTitle();
        QCOMPARE(CheckedIds(), QList<int>{});
    }

    // Title arithmetic: Polys is the floor count, Selected the selected count, Total floors plus
    // walls, and SideVerts doc.numSideVertices. With 2 floors and, say, 8 walls, the title reads
    // Total[10].
    void selectionCommandsUpdateTheTitle() {
        BuildSmallMap();
        frame->CommandAction(IDM_SELECT_ALL_FLOORS)->trigger();
        QCOMPARE(doc.numSelected, 2);
        QString walls = QString::number(doc.numWalls);
        QCOMPARE(frame->windowTitle(),
                 QString("Polys[2] Sides[%1] Selected[2] Textured[-1] Total[%2] Entities[1] "
                         "SideVerts[%3]")
                     .arg(walls)
                     .arg(2 + doc.numWalls)
                     .arg(doc.numSideVertices));
        // Each selection command refreshes the title straight away, without an explicit
        // UpdateMenuAndTitle.
        frame->CommandAction(IDM_UNSELECT_ALL)->trigger();
        QVERIFY(frame->windowTitle().contains("Selected[0]"));
        frame->CommandAction(IDM_SELECT_ALL_FLOORS)->trigger();
        // Deleting both floors also removes every wall, so the title shows Sides[0].
        frame->CommandAction(IDM_DELETE_SELECTED)->trigger();
        QCOMPARE(doc.numFloors, 0);
        QVERIFY(frame->windowTitle().startsWith("Polys[0] Sides[0] Selected[0]"));
    }

    // New clears floors, vertices and walls but keeps the entity list, so the title still shows
    // Entities[1].
    void newKeepsTheEntities() {
        BuildSmallMap();
        QVERIFY(doc.numWalls > 0);
        frame->CommandAction(IDM_NEW)->trigger();
        QCOMPARE(doc.numFloors, 0);
        QCOMPARE(doc.numVertices, 0);
        QCOMPARE(doc.numWalls, 0);
        QCOMPARE(doc.numEntities, 1);
        QCOMPARE(frame->windowTitle(),
                 Expected("Polys[0] Sides[0] Selected[0] Textured[-1] Total[0] Entities[1] SideVerts[0]"));
    }

    // With CurrentTexture at -1, assigning leaves the selected floors untextured.
    void assignToSelectionUsesTheChosenTexture() {
        BuildSmallMap();
        frame->CommandAction(IDM_SELECT_ALL_FLOORS)->trigger();
        CurrentTexture = -1;
        frame->CommandAction(IDM_ASSIGN_TO_SELECTION)->trigger();
        QCOMPARE(doc.floors[0].textureState, TEXTURE_STATE_UNTEXTURED);
        int textures = TextureCount;
        if (TextureCount == 0) TextureCount = 1; // slot 0 stands for a loaded texture
        CurrentTexture = 0;
        frame->CommandAction(IDM_ASSIGN_TO_SELECTION)->trigger();
        // Restored before the checks, so a failing QCOMPARE, which returns at once, cannot leave
        // the faked count behind.
        TextureCount = textures;
        for (int f = 0; f < 2; ++f) {
            QCOMPARE(doc.floors[f].textureState, TEXTURE_STATE_TEXTURED);
            QCOMPARE(doc.floors[f].TexId, 0);
        }
        // Set back to -1 so later cases do not start with a chosen texture.
        CurrentTexture = -1;
    }

    // --- file commands ---
    void saveAndOpenGoThroughTheChooser() {
        BuildSmallMap();
        doc.moveSpeed = 2.0f; // matches none of the five speeds
        int walls = doc.numWalls;
        // A typed name without an extension gets ".map".
        chooserAnswer = TempPath("level");
        frame->CommandAction(IDM_SAVE)->trigger();
        // Save asked the chooser exactly once, with a save-mode request, the map filter and "map"
        // as the default suffix that produced level.map.
        QCOMPARE(chooserRequests.size(), 1);
        QCOMPARE(chooserRequests[0].title, QString("Save Map in Internal Format"));
        QVERIFY(chooserRequests[0].save);
        QCOMPARE(chooserRequests[0].filters, (QStringList{"Map files (*.map)", "All Files (*.*)"}));
        QCOMPARE(chooserRequests[0].defaultSuffix, QString("map"));
        QVERIFY(QFile::exists(TempPath("level.map")));
        QCOMPARE(host->messages.size(), size_t(0));

        // New followed by a changed speed and selection, so the open must restore the saved 2.0
        // and not keep what is in memory.
        frame->CommandAction(IDM_NEW)->trigger();
        doc.moveSpeed = 1.0f;
        doc.numSelected = 0;
        chooserAnswer = TempPath("level.map");
        frame->CommandAction(IDM_OPEN)->trigger();
        QCOMPARE(chooserRequests.size(), 2);
        QCOMPARE(chooserRequests[1].title, QString("Load Map in Internal Format"));
        QVERIFY(!chooserRequests[1].save);
        // The open request does not demand that the file exist, unlike the import chooser.
        QVERIFY(!chooserRequests[1].mustExist);
        QCOMPARE(host->messages.size(), size_t(0));
        QCOMPARE(doc.numFloors, 2);
        QCOMPARE(doc.numWalls, walls);
        QCOMPARE(doc.numEntities, 1);
        QCOMPARE(doc.moveSpeed, 2.0f);
        // The refresh after loading wrote the title and left every speed unmarked.
        QVERIFY(frame->windowTitle().startsWith("Polys[2] Sides[" + QString::number(walls) + "]"));
        // The loaded speed 2.0 matches no speed item, so the only mark left is the render mode's.
        QCOMPARE(CheckedIds(), QList<int>{IDM_TEXTURED_TILES});
    }

    // Overwrites the saved zoom with 0, -3 and NaN in turn. Each load must replace the zoom with
    // 10.0, and painting the top view afterwards must raise no message.
    void openedMapWithAnUnusableZoomDrawsWithoutErrors() {
        BuildSmallMap();
        const std::string path = TempPath("zoom.map").toStdString();
        QVERIFY(SaveMap(path.c_str()));
        const std::vector<uint8_t> saved = ReadBytes(path);
        for (double zoom : {0.0, -3.0, std::nan("")}) {
            std::vector<uint8_t> bytes = saved;
            std::memcpy(bytes.data() + 24, &zoom, sizeof zoom); // the zoom field, little-endian host
            QVERIFY(WriteBytes(path, bytes));
            // init runs once per case, so each pass clears the map and the recorded messages
            // itself.
            ResetDocument();
            host->Clear();
            chooserAnswer = QString::fromStdString(path);
            frame->CommandAction(IDM_OPEN)->trigger();
            QCOMPARE(doc.numFloors, 2);
            QCOMPARE(doc.zoom, 10.0);
            // repaint paints synchronously, so any error it reports is recorded before the check
            // below.
            static_cast<QWidget*>(hTopWnd)->repaint();
            // On failure the first message's text is printed. The empty check avoids indexing an
            // empty vector.
            QVERIFY2(host->messages.empty(), host->messages.empty() ? "" : host->messages[0].text.c_str());
        }
    }

    // An empty answer cancels both commands. Each still asked the chooser, giving 2 requests, but
    // the map, the title and the messages stay as they were.
    void cancelledChoosersChangeNothing() {
        BuildSmallMap();
        UpdateMenuAndTitle();
        QString title = frame->windowTitle();
        chooserAnswer.clear();
        frame->CommandAction(IDM_OPEN)->trigger();
        frame->CommandAction(IDM_SAVE)->trigger();
        QCOMPARE(chooserRequests.size(), 2);
        QCOMPARE(doc.numFloors, 2);
        QCOMPARE(frame->windowTitle(), title);
        QCOMPARE(host->messages.size(), size_t(0));
    }

    // Saving into a folder that does not exist fails. The failure must give one error box owned by
    // the frame, naming the path, with no file created and the map untouched.
    void failedSaveIsTold() {
        BuildSmallMap();
        chooserAnswer = TempPath("no-such-folder/level.map");
        frame->CommandAction(IDM_SAVE)->trigger();
        QCOMPARE(host->messages.size(), size_t(1));
        QVERIFY(host->messages[0].ownedByFrame);
        QCOMPARE(host->messages[0].icon, ICON_ERROR);
        QVERIFY(QString::fromStdString(host->messages[0].text).contains(chooserAnswer));
        QVERIFY(!QFile::exists(chooserAnswer));
        QCOMPARE(doc.numFloors, 2);
    }

    // Two failures in a row, a missing file and then junk bytes. Each gives exactly one message
    // and leaves the 2 floors, the entity and the title as they were.
    void openOfAMissingOrBadFileIsToldAndKeepsTheMap() {
        BuildSmallMap();
        chooserAnswer = TempPath("missing.map");
        frame->CommandAction(IDM_OPEN)->trigger();
        QCOMPARE(host->messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(host->messages[0].text).contains(chooserAnswer));
        QCOMPARE(doc.numFloors, 2);

        host->Clear();
        QFile bad(TempPath("bad.map"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a map at all");
        bad.close();
        chooserAnswer = bad.fileName();
        frame->CommandAction(IDM_OPEN)->trigger();
        QCOMPARE(host->messages.size(), size_t(1)); // the loader's own refusal
        QCOMPARE(doc.numFloors, 2);
        QCOMPARE(doc.numEntities, 1);
        QVERIFY(frame->windowTitle().startsWith("Polys[2]"));
    }

    // Three outcomes: a successful write, a refusal because the walls are untextured, and a write
    // failure because the "nowhere" folder is never created.
    void exportStatusLineNamesBothFilesOnlyAfterAWrite_data() {
        QTest::addColumn<QString>("exportFile");
        QTest::addColumn<bool>("textured");
        QTest::addColumn<bool>("written");
        QTest::newRow("written") << "out/level.psx" << true << true;
        QTest::newRow("refused: untextured polygons") << "out/refused.psx" << false << false;
        QTest::newRow("failed: no such folder") << "nowhere/level.psx" << true << false;
    }
    void exportStatusLineNamesBothFilesOnlyAfterAWrite() {
        QFETCH(QString, exportFile);
        QFETCH(bool, textured);
        QFETCH(bool, written);
        // Floors and walls below use texture 0, so at least one texture must be loaded.
        QVERIFY(TextureCount > 0);
        // Creates the "out" folder used by the first two rows. The third row's folder stays
        // absent.
        QVERIFY(QDir().mkpath(TempPath("out")));
        const QString psx = TempPath(exportFile.toLatin1().constData());
        // chopped(4) drops ".psx", so ".../out/level.psx" pairs with ".../out/level.tui".
        const QString tui = psx.chopped(4) + ".tui";
        // The export writes to the path stored under ExportPath; the check below looks for the
        // file there. The key is removed right after the command, so later cases see no stored
        // path.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tarnwick").setValue("ExportPath", psx);
        BuildSmallMap();
        // The comma operator sets both fields in one statement. Every floor is textured in every
        // row, so only the walls decide a refusal.
        for (int f = 0; f < doc.numFloors; ++f)
            doc.floors[f].textureState = TEXTURE_STATE_TEXTURED, doc.floors[f].TexId = 0;
        // The whole comma expression is the loop body, so each wall gets TexId 0 while only its
        // textured state depends on the row.
        for (int w = 0; w < doc.numWalls; ++w)
            ActiveWalls()[w].textureState = textured ? TEXTURE_STATE_TEXTURED : TEXTURE_STATE_UNTEXTURED,
            ActiveWalls()[w].TexId = 0;
        // A success shown before must not stand for this export.
        SetStatusText("Exported earlier.psx and earlier.tui");
        frame->CommandAction(IDM_EXPORT_PSX)->trigger();
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tarnwick").remove("ExportPath");
        // The pair of files exists only in the written row. A refusal or failed write must leave
        // neither complete.
        QCOMPARE(QFile::exists(psx) && QFile::exists(tui), written);
        // A refused map is told by what to fix: the untextured walls counted, and the
        // Level Check window open on them, a click selecting them.
        const bool refused = !textured;
        // The expected status line for each row. For example, with 8 walls a refusal reads "Export
        // to Psx refused: 8 wall quads have no texture"; with 1 wall it reads "1 wall quad has no
        // texture".
        const QString expected = written   ? "Exported " + psx + " and " + tui
                                 : refused ? QString("Export to Psx refused: %1 wall quad%2 no texture")
                                                 .arg(doc.numWalls)
                                                 .arg(doc.numWalls == 1 ? " has" : "s have")
                                           : QString("Export to Psx did not complete");
        // The status label must show the same text, confirming it was written through
        // SetStatusText.
        QCOMPARE(QString(StatusText()), expected);
        QCOMPARE(frame->StatusLabel()->text(), QString(StatusText()));
        // The Level Check window must be shown only on a refusal. In the other rows it may not
        // exist at all.
        LevelCheckWindow* window = LevelCheckWindowOfFrame();
        QCOMPARE(window && window->isVisible(), refused);
        if (!refused) return;
        // The list's current row must point at an untextured-surface finding. A click on that
        // row's centre must select every wall it names.
        QListWidget* list = window->FindingList();
        const int row = list->currentRow();
        QVERIFY(row >= 0 && row < static_cast<int>(window->Findings().size()));
        QCOMPARE(window->Findings()[row].kind, CHECK_UNTEXTURED);
        // Zeroed first, so the count checked below comes from the click alone.
        doc.numSelected = 0;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        QCOMPARE(doc.numSelected, doc.numWalls);
        // Closed so the next row starts with the window hidden.
        window->close();
    }

    void openRefusesAFifoAndListsMissingTextures() {
        BuildSmallMap();
        QString fifo = TempPath("pipe.map");
        // mkfifo returns 0 on success. Opening a FIFO for reading would wait for a writer, so the
        // command has to refuse it before it opens the file.
        QCOMPARE(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
        chooserAnswer = fifo;
        frame->CommandAction(IDM_OPEN)->trigger();  // refused at once, not waited on
        QCOMPARE(host->messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(host->messages[0].text).contains("not a regular file (a FIFO)"));
        QCOMPARE(doc.numFloors, 2);

        // A map whose texture is not in the texture folder opens, says so once, and
        // keeps the name for the next save.
        host->Clear();
        QString path = SaveWithAMissingTexture("water.map");
        QVERIFY(!path.isEmpty());
        ResetDocument();
        chooserAnswer = path;
        frame->CommandAction(IDM_OPEN)->trigger();
        // The floors load despite the unknown texture, and exactly one note names it.
        QCOMPARE(doc.numFloors, 2);
        QCOMPARE(host->messages.size(), size_t(1));
        QCOMPARE(host->messages[0].caption, std::string("Missing textures"));
        QVERIFY(QString::fromStdString(host->messages[0].text).contains("no-such-texture.tim"));
        QCOMPARE(KeptTextureName(doc.floors[0]), "no-such-texture.tim");
    }

    void missingTexturesAreToldOverTheRefreshedViews() {
        // What the frame shows when the note comes up.
        struct TitleAtMessage : RecordingHost {
            QStringList titles, states;
            int MessageBox(const char* text, const char* caption, bool owned, HostIcon icon,
                           HostButtons buttons) override {
                titles << hMainWnd->windowTitle();
                states << MapStateText();
                return RecordingHost::MessageBox(text, caption, owned, icon, buttons);
            }
        } seeing;
        BuildSmallMap();
        QString path = SaveWithAMissingTexture("refreshed.map");
        QVERIFY(!path.isEmpty());
        // Starts from a cleared title (Polys[0]), so a title that was not refreshed before the
        // note would fail the startsWith check.
        NewMap();
        UpdateMenuAndTitle();
        chooserAnswer = path;
        // The recording host is swapped in only for the open and restored before any check. A
        // failing QCOMPARE returns early and would otherwise leave the local object installed
        // after it is destroyed.
        Host* previous = SetHost(&seeing);
        frame->CommandAction(IDM_OPEN)->trigger();
        SetHost(previous);
        QCOMPARE(seeing.messages.size(), size_t(1));
        QCOMPARE(seeing.messages[0].caption, std::string("Missing textures"));
        QVERIFY2(seeing.titles[0].startsWith("Polys[2] "), qPrintable(seeing.titles[0]));
        // The state text is the file name without its folder.
        QCOMPARE(seeing.states[0], QString("refreshed.map"));
    }

    void openOfAFileLargerThanAnyMapIsRefused() {
        BuildSmallMap();
        QString huge = TempPath("huge.map");
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 64 << 30 is 68719476736 bytes, the figure the message must quote. The resize makes a
        // sparse file, so no disk space is used, and the file is removed at the end.
        QVERIFY(file.resize(qint64(64) << 30)); // sparse
        file.close();
        chooserAnswer = huge;
        frame->CommandAction(IDM_OPEN)->trigger();
        QCOMPARE(host->messages.size(), size_t(1));
        const QString text = QString::fromStdString(host->messages[0].text);
        QVERIFY2(text.contains("68719476736 bytes long") && text.contains("largest map file"),
                 qPrintable(text));
        QVERIFY(text.contains("The open map has not been changed."));
        QCOMPARE(doc.numFloors, 2);
        QFile::remove(huge);
    }

    // The chooser throws std::bad_alloc while Open runs. The command must stop with one "Not
    // enough memory" message naming the autosave path, leave the map in place, and leave an
    // autosave that loads back to the same 2 floors.
    void aCommandOutOfMemoryStopsAndTheMapIsAutosaved() {
        BuildSmallMap();
        const QString autosave = QString::fromStdString(AutosavePath());
        // Removed first, so loading it later proves this command wrote it.
        QFile::remove(autosave);
        RunFileChooser = [](const FileChooserRequest&) -> QString { throw std::bad_alloc(); };
        frame->CommandAction(IDM_OPEN)->trigger();
        // The stub is put back before the checks, so a failure cannot leave the throwing chooser
        // installed.
        RunFileChooser = StubChooser;
        QCOMPARE(host->messages.size(), size_t(1));
        QCOMPARE(host->messages[0].caption, std::string("Not enough memory"));
        QVERIFY2(QString::fromStdString(host->messages[0].text).contains("autosaved to " + autosave),
                 host->messages[0].text.c_str());
        QCOMPARE(doc.numFloors, 2);
        NewMap();
        QVERIFY(LoadMap(autosave.toLocal8Bit().constData()));
        QCOMPARE(doc.numFloors, 2);
    }

    // Loads through LoadProgressStep with the window as its context. After the load the bar must
    // read 100 and the caption must have moved to the regenerating text.
    void loadProgressWindowFollowsTheLoad() {
        BuildSmallMap();
        QVERIFY(SaveMap(TempPath("progress.map").toLocal8Bit().constData()));
        LoadProgressWindow progress(frame);
        QCOMPARE(progress.windowTitle(), QString("Loading Map"));
        QCOMPARE(progress.Caption(), QString("PLEASE WAIT..."));
        progress.Open();
        QVERIFY(progress.isVisible());
        QVERIFY(LoadMap(TempPath("progress.map").toLocal8Bit().constData(), LoadProgressStep, &progress));
        QCOMPARE(progress.Progress(), 100);
        QCOMPARE(progress.Caption(), QString("Load Complete.  Regenerating Map"));
    }

    void importChoosesATimFileAndLeavesTheLibrary() {
        int count = TextureCount;
        chooserAnswer.clear();
        // With an empty answer the import reports "Error in Common Control" in a frame-owned box
        // without a caption. The request asks for an existing .tim file with the "tim" suffix.
        frame->CommandAction(IDM_IMPORT)->trigger();
        QCOMPARE(host->messages.size(), size_t(1));
        QCOMPARE(host->messages[0].text, std::string("Error in Common Control"));
        QVERIFY(!host->messages[0].hasCaption);
        QVERIFY(host->messages[0].ownedByFrame);
        QCOMPARE(chooserRequests[0].title, QString("Open"));
        QCOMPARE(chooserRequests[0].filters, (QStringList{"Tim files (*.tim)", "All Files (*.*)"}));
        QCOMPARE(chooserRequests[0].defaultSuffix, QString("tim"));
        QVERIFY(chooserRequests[0].mustExist);

        host->Clear();
        chooserAnswer = TempPath("wall.tim");
        // Choosing a file leaves the texture library's count unchanged and raises no message.
        frame->CommandAction(IDM_IMPORT)->trigger();
        QCOMPARE(host->messages.size(), size_t(0));
        QCOMPARE(TextureCount, count);
        // The next chooser starts with the file chosen last.
        chooserAnswer.clear();
        frame->CommandAction(IDM_IMPORT)->trigger();
        // The cancelled third import still asked the chooser, and that request starts at the
        // previously chosen path.
        QCOMPARE(chooserRequests.last().initialPath, TempPath("wall.tim"));
        // A FIFO chosen as the texture is not waited on.
        host->Clear();
        QCOMPARE(mkfifo(TempPath("pipe.tim").toLocal8Bit().constData(), 0600), 0);
        chooserAnswer = TempPath("pipe.tim");
        // The FIFO is neither waited on nor reported, and the library count stays the same.
        frame->CommandAction(IDM_IMPORT)->trigger();
        QCOMPARE(host->messages.size(), size_t(0));
        QCOMPARE(TextureCount, count);
    }

    // --- autosave ---
    void autosaveWritesTheMapWhenTheTimerFires() {
        BuildSmallMap();
        QString path = QString::fromStdString(AutosavePath());
        // The autosave lives in the temporary "data" folder, which XDG_DATA_HOME points at;
        // failedAutosaveIsShownWithoutBlocking restores it to the same folder.
        QCOMPARE(path, TempPath("data") + "/Tarnwick/mapedit/autosave.map");
        QFile::remove(path);
        // A 5 ms interval lets the timer fire within QTRY_VERIFY's wait. The normal period is put
        // back once the file appears.
        frame->AutosaveTimer().setInterval(5);
        QTRY_VERIFY(QFile::exists(path));
        frame->AutosaveTimer().setInterval(AUTOSAVE_PERIOD_MS);
        // A successful autosave is signalled by an information beep only, never a message box.
        QVERIFY(!host->beeps.empty());
        QCOMPARE(host->beeps[0], BEEP_INFORMATION);
        QCOMPARE(host->messages.size(), size_t(0));
        // The file holds the map: load it back over an empty one.
        int floors = doc.numFloors;
        // The map is cleared before loading, so the floor count can only come from the file.
        NewMap();
        QVERIFY(LoadMap(path.toLocal8Bit().constData()));
        QCOMPARE(doc.numFloors, floors);
    }

    void failedAutosaveIsShownWithoutBlocking() {
        // A file where the data folder should be makes every save fail.
        QFile blocker(TempPath("blocked"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_DATA_HOME", TempPath("blocked").toLocal8Bit());
        // Even after two failures in a row no modal box is raised. The environment is restored
        // before the checks, so later autosaves go to the right folder.
        Autosave();
        Autosave();
        qputenv("XDG_DATA_HOME", TempPath("data").toLocal8Bit());
        QCOMPARE(host->messages.size(), size_t(0)); // no modal box
        QVERIFY(QString(StatusText()).startsWith("Autosave to "));
        QVERIFY(QString(StatusText()).contains("failed"));
        // The failure note is a visible, non-modal window. It is deleted through the QPointer so
        // no note is left over for later cases.
        QPointer<QWidget> note = AutosaveFailureNote();
        QVERIFY(note && note->isVisible());
        QVERIFY(!note->isModal());
        delete note.data();
    }

    // --- layout and background ---
    void layoutArithmetic_data() {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("status");
        QTest::addColumn<QRect>("preview");
        QTest::addColumn<QRect>("top");
        QTest::addColumn<QRect>("browser");
        QTest::addColumn<QPoint>("toolbox");
        // Worked row: width 1024 minus the 128-wide browser column leaves 896, split into two 448
        // halves. Height 700 minus the status bar's 20 leaves 680, so each view gets 340 and the
        // toolbox sits at y 340.
        QTest::newRow("1024x700") << QSize(1024, 700) << 20 << QRect(0, 0, 448, 340)
                                  << QRect(448, 0, 448, 340) << QRect(896, 0, 128, 680) << QPoint(0, 340);
        // Odd sizes: 1025 - 128 = 897, and 897 / 2 truncates to 448, so the column starts at 897.
        // The height 681 halves to 340.
        QTest::newRow("odd width") << QSize(1025, 701) << 20 << QRect(0, 0, 448, 340)
                                   << QRect(448, 0, 448, 340) << QRect(897, 0, 128, 681) << QPoint(0, 340);
        // Narrower than the column: the browser starts at 100 - 128 = -28. 10 - 22 is negative, so
        // the browser's height and both views' sizes come out as 0.
        QTest::newRow("narrower than the column")
            << QSize(100, 10) << 22 << QRect(0, 0, 0, 0) << QRect(0, 0, 0, 0) << QRect(-28, 0, 128, 0)
            << QPoint(0, 0);
    }
    void layoutArithmetic() {
        QFETCH(QSize, client);
        QFETCH(int, status);
        // A pure function of the client width, client height and status bar height, so it can be
        // checked without a window.
        ChildLayout layout = ComputeChildLayout(client.width(), client.height(), status);
        // QTEST compares against the column of the same name in the current row.
        QTEST(layout.preview, "preview");
        QTEST(layout.topView, "top");
        QTEST(layout.browser, "browser");
        QTEST(layout.toolbox, "toolbox");
    }

    void resizingTheFramePlacesTheChildren_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("even") << QSize(1100, 800);
        QTest::newRow("odd") << QSize(1031, 777);
    }
    void resizingTheFramePlacesTheChildren() {
        QFETCH(QSize, size);
        // showNormal makes sure the resize applies to a non-maximised frame.
        frame->showNormal();
        frame->resize(size);
        // QTRY_COMPARE waits for the window manager to apply the size. processEvents then lets the
        // frame lay out its children.
        QTRY_COMPARE(frame->size(), size);
        QCoreApplication::processEvents();
        int w = frame->Desk()->width();
        int statusHeight = frame->statusBar()->height();
        int h = frame->Desk()->height() + statusHeight;
        // The desk plus the status bar fill everything below the menu bar, so h is the layout's
        // client height.
        QCOMPARE(h, frame->height() - frame->menuBar()->height());
        // The same arithmetic as ComputeChildLayout, applied to the live desk and status bar.
        int halfW = (w - 128) / 2, halfH = (h - statusHeight) / 2;
        auto childOf = [this](void* view) {
            return frame->ChildWindowOf(static_cast<QWidget*>(view))->geometry();
        };
        QCOMPARE(childOf(hPreviewWnd), QRect(0, 0, halfW, halfH));
        QCOMPARE(childOf(hTopWnd), QRect(halfW, 0, halfW, halfH));
        QCOMPARE(childOf(hTextureWnd), QRect(w - 128, 0, 128, h - statusHeight));
        QMdiSubWindow* toolbox = frame->ChildWindowOf(static_cast<QWidget*>(hToolboxDlg));
        QSize toolboxSize = toolbox->size();
        QCOMPARE(toolbox->pos(), QPoint(0, halfH));
        frame->resize(size + QSize(30, 20));
        // Only the toolbox's position follows the new half height. Its size must stay what it was.
        QTRY_COMPARE(toolbox->pos(), QPoint(0, (h + 20 - statusHeight) / 2));
        QCOMPARE(toolbox->size(), toolboxSize);

        // Where no child lies the stone tiles show: columns every 80, rows every 79.
        QImage desk = frame->Desk()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage stone = StoneBitmap().convertToFormat(QImage::Format_RGB32);
        int ha = desk.height();
        // One point one pixel left of the browser column on the bottom row, and one further left
        // and 60 rows up. Each must match the stone bitmap at its coordinates wrapped by 80 and
        // 79.
        int spots[][2] = {{frame->Desk()->width() - 129, ha - 1}, {frame->Desk()->width() - 140, ha - 60}};
        for (auto& spot : spots)
            QCOMPARE(desk.pixel(spot[0], spot[1]), stone.pixel(spot[0] % 80, spot[1] % 79));
    }

    // --- dialogs ---
    void infoDialogsOpenCentredAndCloseOnlyByOk() {
        // Each call makes a new dialog. Both stand at the same centred position over the frame's
        // client area, using their outer frame size.
        QPointer<InfoDialog> first = ShowGlInfoDialog(frame);
        QPointer<InfoDialog> second = ShowGlInfoDialog(frame);
        QVERIFY(first && second && first != second);
        QCOMPARE(first->windowTitle(), QString("OpenGL Information"));
        QVERIFY(!first->isModal());
        QCOMPARE(first->pos(), second->pos());
        QRect client = FrameClientRect();
        QCOMPARE(first->pos(),
                 CentredPosition(client.topLeft(), client.size(), first->frameGeometry().size()));
        // The vendor and version fields are filled from the preview's GL context, and every text
        // field is read-only.
        QVERIFY(!first->findChild<QLineEdit*>("vendor")->text().isEmpty());
        QVERIFY(!first->findChild<QLineEdit*>("version")->text().isEmpty());
        QVERIFY(first->findChild<QLineEdit*>("renderer")->isReadOnly());
        QVERIFY(first->findChild<QPlainTextEdit*>("extensions")->isReadOnly());

        // Escape, Return and close() must all leave the dialog open. Only the OK click closes it,
        // and the QPointer going null shows it was deleted, not just hidden.
        QTest::keyClick(first, Qt::Key_Escape);
        QTest::keyClick(first, Qt::Key_Return);
        first->close();
        QCoreApplication::processEvents();
        QVERIFY(first && first->isVisible());
        QTest::mouseClick(first->findChild<QPushButton*>("ok"), Qt::LeftButton);
        QTRY_VERIFY(first.isNull());
        QVERIFY(second && second->isVisible());
        QTest::mouseClick(second->findChild<QPushButton*>("ok"), Qt::LeftButton);
        QTRY_VERIFY(second.isNull());

        QPointer<InfoDialog> about = ShowAboutDialog(frame);
        QCOMPARE(about->windowTitle(), QString("About"));
        // About has no close button, and its credits label holds three lines, which means two
        // newlines.
        QVERIFY(!(about->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(about->findChild<QLabel*>("credits")->text().count('\n'), 2);
        QTest::keyClick(about, Qt::Key_Escape);
        QVERIFY(about && about->isVisible());
        QTest::mouseClick(about->findChild<QPushButton*>("ok"), Qt::LeftButton);
        QTRY_VERIFY(about.isNull());
    }

    // Tab moves no focus and Enter presses nothing; OK is drawn as the default button
    // and only a click on it closes the dialog.
    void infoDialogsKeepTheFocusOnTabAndOkIsTheDefault() {
        // Runs for both dialogs. The GL dialog has four focus stops to check, About only OK.
        for (bool about : {false, true}) {
            QPointer<InfoDialog> dialog = about ? ShowAboutDialog(frame) : ShowGlInfoDialog(frame);
            auto* ok = dialog->findChild<QPushButton*>("ok");
            QVERIFY(ok->isDefault());
            QList<QWidget*> stops = {ok};
            if (!about)
                stops << dialog->findChild<QLineEdit*>("vendor") << dialog->findChild<QLineEdit*>("version")
                      << dialog->findChild<QPlainTextEdit*>("extensions");
            for (QWidget* stop : stops) {
                stop->setFocus();
                QCOMPARE(dialog->focusWidget(), stop);
                // Tab and Backtab must leave the focus on the same widget each time.
                for (int key : {Qt::Key_Tab, Qt::Key_Backtab}) {
                    QTest::keyClick(stop, static_cast<Qt::Key>(key));
                    QCOMPARE(dialog->focusWidget(), stop);
                }
            }
            ok->setFocus();
            // Return and Enter on the default button must not close the dialog. Events are
            // processed so a queued close would show up.
            for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
                QTest::keyClick(ok, static_cast<Qt::Key>(key));
                QCoreApplication::processEvents();
                QVERIFY(dialog && dialog->isVisible());
            }
            QTest::mouseClick(ok, Qt::LeftButton);
            QTRY_VERIFY(dialog.isNull());
        }
    }

    // "Add Entity" puts the pointer in the middle of the top view's captioned window;
    // the entity dialogs stand centred on the client area with their outer size.
    void addEntityPointsAtTheTopViewWindowAndItsDialogIsCentred() {
        // Clicking Add Entity sets a pending placement. It is cleared at once so no later case
        // places an entity.
        QTest::mouseClick(qobject_cast<QPushButton*>(hToolboxDlg->Control(IDC_ADD_ENTITY)), Qt::LeftButton);
        QCOMPARE(PlaceEntityPending, 1);
        PlaceEntityPending = 0;
        QMdiSubWindow* child = frame->ChildWindowOf(static_cast<QWidget*>(hTopWnd));
        QVERIFY(child);
        QPoint corner = child->mapToGlobal(QPoint(0, 0));
        // The pointer goes to the centre of the top view's MDI child, which includes its caption,
        // in global coordinates.
        QCOMPARE(QCursor::pos(), corner + QPoint(child->width() / 2, child->height() / 2));

        bool seen = false;
        // WhenModal runs the callback once the modal properties dialog opens inside AddEntityAt.
        // The callback checks the centring and cancels through the button whose object name is the
        // cancel id.
        WhenModal<EntityPropertiesDialog>([&seen](EntityPropertiesDialog* d) {
            seen = true;
            QRect client = FrameClientRect();
            QCOMPARE(d->pos(), CentredPosition(client.topLeft(), client.size(), d->frameGeometry().size()));
            d->findChild<QPushButton*>(QString::number(IDC_ENTITY_CANCEL))->click();
        });
        AddEntityAt(0, 0);
        // seen proves the dialog appeared. Cancelling leaves the map empty of entities, as init
        // left it.
        QVERIFY(seen);
        QCOMPARE(doc.numEntities, 0);
    }

    void centringArithmetic() {
        // (1001 - 300) / 2 truncates to 350, plus 10 gives 360. (601 - 200) / 2 is 200, plus 20
        // gives 220.
        QCOMPARE(CentredPosition(QPoint(10, 20), QSize(1001, 601), QSize(300, 200)), QPoint(360, 220));
        // A dialog larger than the area moves up and left, halves truncated toward zero.
        QCOMPARE(CentredPosition(QPoint(0, 0), QSize(100, 100), QSize(201, 103)), QPoint(-50, -1));
    }

    void glErrorsAreReported() {
        auto* preview = static_cast<QOpenGLWidget*>(hPreviewWnd);
        // The preview's context must be current for glGetError. Pending errors are drained so only
        // the next one is reported.
        preview->makeCurrent();
        while (glGetError() != GL_NO_ERROR) {
        }
        // 0 is not a valid matrix mode, so GL records GL_INVALID_ENUM, which is 1280 or 0x500.
        glMatrixMode(0);
        // Captures the line of GL_CHECK, which the report quotes; the two lines must stay
        // adjacent.
        int line = __LINE__ + 1;
        GL_CHECK(GL_SOURCE_SHELL, "glMatrixMode (0)");
        preview->doneCurrent();
        QCOMPARE(host->messages.size(), size_t(1));
        QCOMPARE(QString::fromStdString(host->messages[0].text),
                 QString("Error in WM_CREATE\nglGetError (1280, 0x500)\n Rurozaz %1\nglMatrixMode "
                         "(0)\ninvalid enumerant")
                     .arg(line));
        // The report has no caption and is not owned by the frame.
        QVERIFY(!host->messages[0].hasCaption);
        QVERIFY(!host->messages[0].ownedByFrame);
    }

    void keysOnTheFrameDoNothing() {
        BuildSmallMap();
        UpdateMenuAndTitle();
        QString title = frame->windowTitle();
        frame->setFocus();
        // Delete, N, S and Escape pressed on the frame must not change the map or the title, nor
        // close the frame.
        for (int key : {Qt::Key_Delete, Qt::Key_N, Qt::Key_S, Qt::Key_Escape})
            QTest::keyClick(frame, Qt::Key(key));
        QCOMPARE(doc.numFloors, 2);
        QCOMPARE(frame->windowTitle(), title);
        QVERIFY(frame->isVisible());
    }

    // Runs last: it closes the frame.
    void closingTheFrameWritesTheAutosaveKeepingTheOlderCopies() {
        // The autosave path and its first older copy. Closing must write the current map to the
        // first and keep the previous autosave as the second.
        QString path = QString::fromStdString(AutosavePath());
        QString older = QString::fromStdString(AutosaveCopyPath(AutosavePath(), 1));
        BuildSmallMap();
        // Writes the two-floor map, which the close must push into the older copy.
        Autosave(); // the last good autosave
        int floors = doc.numFloors;
        NewMap(); // an accidental New, then the program is closed
        host->Clear();
        // Should the map count as changed, the question before closing is answered
        // Discard: the autosave is written all the same.
        AskSaveChanges = [](const QString&) { return int(ANSWER_NO); };
        // close() returns true only if the frame accepted the close.
        QVERIFY(frame->close());
        AskSaveChanges = AskSaveChangesBox;
        QCOMPARE(host->messages.size(), size_t(0)); // nothing is asked
        // Each load replaces the map: the newest autosave holds the empty map, and the older copy
        // holds the earlier floors.
        QVERIFY(LoadMap(path.toLocal8Bit().constData()));
        QCOMPARE(doc.numFloors, 0);
        QVERIFY(LoadMap(older.toLocal8Bit().constData()));
        QCOMPARE(doc.numFloors, floors);
    }
};

// QTEST_MAIN creates the application object and runs the private slots in declaration order. That
// order is why the closing case is written last.
QTEST_MAIN(ShellFrameTest)
#include "shell_frame_test.moc"
