// level_check_window_test.cpp — the level check in the real frame: Tools > Check Level…
// opens the window, choosing a finding selects its polygons, the window and the status
// bar's summary follow every change to the map, and the visible set shaded in the top
// view.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

#include "base/byte_io.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/map_file.h"
#include "document/selection.h"
#include "document/texture_names.h"
#include "document/walls.h"
#include "levelcheck/level_check_field.h"
#include "levelcheck/level_check_window.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/level_check_views.h"
#include "shell/main_frame.h"
#include "shell/map_file_commands.h"
#include "shell/menu_commands.h"
#include "shell/start_up.h"
#include "shell/title_and_menu.h"
#include "tests/gui/frame_input_helpers.h"
#include "tests/gui/level_check_test_setup.h"
#include "tests/gui/temporary_settings.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"
#include "topview/top_view_widget.h"
#include "ui/editing_state.h"
#include "ui/view_host.h"
#include "ui/visible_set_overlay.h"

namespace {

QString chooserAnswer;
QString AnswerFile(const FileChooserRequest&) {
    return chooserAnswer;
}

// Pixels of exactly this colour.
int Count(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// Pixels clearly red: the summary's text when something is over.
int RedPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
    return n;
}

// The shades of the top view's visible set (light blue: drawn; orange: cut).
const QRgb KEPT_SHADE = qRgb(150, 200, 255);
const QRgb CUT_SHADE = qRgb(255, 180, 110);

} // namespace

class LevelCheckWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost* host = nullptr;
    MainFrame* frame = nullptr;

    QString TempPath(const QString& name) { return temp.filePath(name); }
    QOpenGLWidget* TopView() { return static_cast<QOpenGLWidget*>(static_cast<QWidget*>(hTopWnd)); }
    LevelCheckField* Field() { return LevelCheckSummaryField(); }

    static QStringList Rows(LevelCheckWindow* window) {
        QStringList rows;
        for (int i = 0; i < window->FindingList()->count(); ++i)
            rows << window->FindingList()->item(i)->text();
        return rows;
    }

    static void ClickRow(LevelCheckWindow* window, int row) {
        QListWidget* list = window->FindingList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    static void ClickBox(QCheckBox* box) {
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
    }

    // The view's centre shows world (x, z), zoom 20 (10240 units across).
    static void LookAt(int x, int z) {
        doc.TopX = x;
        doc.TopZ = -z;
        doc.zoom = 20.0;
        UpdateViews(VIEW_TOP, VIEWS_NOW);
    }

  private slots:
    void initTestCase() {
        // A map a case leaves changed is discarded when the next case replaces it.
        AskSaveChanges = [](const QString&) { return int(ANSWER_NO); };
        UseTemporaryTextureFolder(temp);
        // Two textures on one place in video memory, right of the display area.
        for (const char* name : {"stone.tim", "moss.tim"}) {
            QFile file(TempPath(QString("tims/") + name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(TimAt(640, 0));
        }
        host = new ScopedRecordingHost;
        RunFileChooser = AnswerFile;
        ResetDocument();
        frame = StartEditor();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QCOMPARE(TextureCount, 2);
    }
    void cleanupTestCase() {
        delete frame;
        RunFileChooser = RunFileDialog;
        delete host;
    }
    void init() {
        if (LevelCheckWindow* window = LevelCheckWindowOfFrame()) window->close();
        ResetDocument();
        ResetWallBanks();
        PlaceEntityPending = 0;
        UpdateViews(VIEW_TITLE, VIEWS_NOW);
        host->Clear();
    }

    // Settings…, a separator and Check Level… keep their places; items added later
    // follow after a separator of their own.
    void toolsPopupBeginsWithSettingsAndCheckLevel() {
        QList<QAction*> popups = frame->menuBar()->actions();
        QCOMPARE(popups[4]->text(), QString("&Tools"));
        QList<QAction*> items = popups[4]->menu()->actions();
        QVERIFY(items.size() >= 3);
        if (items.size() > 3) QVERIFY(items[3]->isSeparator());
        QCOMPARE(items[0]->data().toInt(), int(IDM_SETTINGS));
        QVERIFY(items[1]->isSeparator());
        QCOMPARE(items[2]->text(), QString::fromUtf8("Check Level…"));
        QCOMPARE(items[2]->data().toInt(), 40041);
    }

    // The map: floor 0 stone, floor 1 untextured, floor 2 moss (its image lies on
    // stone's), and an entity over no floor.
    void choosingAFindingSelectsItsPolygons() {
        for (int i = 0; i < 3; ++i)
            AddFloorTile(MapVertex{static_cast<int16_t>(600 * i), 0, 0, 0});
        doc.floors[0].textureState = doc.floors[2].textureState = TEXTURE_STATE_TEXTURED;
        doc.floors[0].TexId = doc.floors[2].TexId = -1;
        doc.floors[0].keptName = KeepTextureName("stone.tim");
        doc.floors[2].keptName = KeepTextureName("moss.tim");
        Entity lost{};
        std::strcpy(lost.name, "lost");
        lost.x = 9000;
        doc.entities[0] = lost;
        doc.numEntities = 1;
        const QString path = TempPath("untextured.map");
        QVERIFY(SaveMap(path.toLocal8Bit().constData()));
        ResetDocument();
        chooserAnswer = path;
        ClickMenuItem("File", IDM_OPEN);
        QCOMPARE(doc.numFloors, 3);
        QVERIFY(frame->windowTitle().startsWith("Polys[3] Sides[0] Selected[0]"));

        LevelCheckWindow* window = OpenLevelCheck();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->parentWidget(), static_cast<QWidget*>(frame));
        QCOMPARE(window->windowTitle(), QString("Level Check"));
        const QStringList rows = Rows(window);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], QString("Error: 1 polygon has no texture: tile (1, 0) at x 600 z 0"));
        QVERIFY2(rows[1].startsWith("Error: The images of \"moss.tim\""), qPrintable(rows[1]));
        QCOMPARE(rows[2], QString("Warning: Entity \"lost\" at x 9000 z 0 stands over no floor"));

        // The untextured polygon; the top view is centred on it.
        doc.TopX = 5000, doc.TopZ = 4000;
        ClickRow(window, 0);
        QCOMPARE(doc.TopX, 900);
        QCOMPARE(doc.TopZ, -300);
        QCOMPARE(doc.numSelected, 1);
        QCOMPARE(doc.selection[0].kind, SELECT_FLOOR);
        QCOMPARE(doc.selection[0].index, 1);
        QCOMPARE(frame->windowTitle(),
                 QString("Polys[3] Sides[0] Selected[1] Textured[-1] Total[3] Entities[1] SideVerts[0]"));
        QCOMPARE(window->FindingList()->currentRow(), 0);

        // A finding about textures: the polygons using them.
        ClickRow(window, 1);
        QCOMPARE(doc.numSelected, 2);
        QCOMPARE(doc.selection[0].index, 0);
        QCOMPARE(doc.selection[1].index, 2);
        QVERIFY(frame->windowTitle().contains("Selected[2]"));

        // A finding that concerns no polygon leaves the selection and the view as they are.
        doc.TopX = 77;
        ClickRow(window, 2);
        QCOMPARE(doc.numSelected, 2);
        QCOMPARE(doc.TopX, 77);
        QVERIFY(window->Note()->text().contains("no polygon"));

        // Return on the list chooses too, and leaves the window open.
        window->FindingList()->setFocus();
        window->FindingList()->setCurrentRow(0);
        QTest::keyClick(window->FindingList(), Qt::Key_Return);
        QCOMPARE(doc.numSelected, 1);
        QVERIFY(window->isVisible());
    }

    void summaryTextForEachBudget_data() {
        QTest::addColumn<int>("vertices");
        QTest::addColumn<long>("places");
        QTest::addColumn<bool>("setsOver");
        QTest::addColumn<int>("errors");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("over");
        QTest::newRow("empty") << 0 << 0L << false << 0 << "Verts 0/8000 · Sets 0% · no errors" << false;
        QTest::newRow("the example") << 3120 << 26870L << false << 2
                                     << "Verts 3120/8000 · Sets 41% · 2 errors" << true;
        QTest::newRow("one error") << 4 << 1L << false << 1 << "Verts 4/8000 · Sets 0% · 1 error" << true;
        QTest::newRow("at the limits")
            << 8000 << 65535L << false << 0 << "Verts 8000/8000 · Sets 100% · no errors" << false;
        QTest::newRow("one place short of 100%")
            << 0 << 65534L << false << 0 << "Verts 0/8000 · Sets 99% · no errors" << false;
        QTest::newRow("vertices over")
            << 8001 << 0L << false << 1 << "Verts 8001/8000 · Sets 0% · 1 error" << true;
        QTest::newRow("a set that cannot be stored")
            << 100 << 70000L << true << 1 << "Verts 100/8000 · Sets 106% · 1 error" << true;
    }
    void summaryTextForEachBudget() {
        QFETCH(int, vertices);
        QFETCH(long, places);
        QFETCH(bool, setsOver);
        QFETCH(int, errors);
        QFETCH(QString, text);
        QFETCH(bool, over);
        const LevelBudget budget = {vertices, 8000, places, 65535, setsOver, errors};
        QCOMPARE(QString::fromStdString(LevelBudgetText(budget)), text);
        QCOMPARE(LevelBudgetOver(budget), over);
    }

    void statusFieldFollowsTheMapAndTurnsRed() {
        LevelCheckField* field = Field();
        QVERIFY(field);
        QCOMPARE(field->parentWidget(), static_cast<QWidget*>(frame->statusBar()));
        QVERIFY(field->isVisible());
        QVERIFY(field->x() > frame->StatusLabel()->x()); // at the right of the status line
        SetStatusText("Ready");
        QCOMPARE(field->text(), QString::fromUtf8("Verts 0/8000 · Sets 0% · no errors"));
        QVERIFY(!field->Over());
        QCOMPARE(RedPixels(field->grab().toImage()), 0);

        // A dense block of 30 x 30 textured tiles: its visible sets pass what the map
        // file can address.
        for (int i = 0; i < 30; ++i)
            for (int j = 0; j < 30; ++j)
                AddFloorTile(MapVertex{static_cast<int16_t>(600 * i), 0, static_cast<int16_t>(600 * j), 0});
        for (int f = 0; f < doc.numFloors; ++f)
            Texture(doc.floors[f], "stone.tim");
        UpdateViews(VIEW_TITLE, VIEWS_NOW);
        const LevelBudget budget = LevelCheckBudget();
        QVERIFY(budget.setsOver);
        QCOMPARE(budget.errors, 1);
        QCOMPARE(
            field->text(),
            QString::fromUtf8("Verts 961/8000 · Sets %1% · 1 error").arg(budget.setPlaces * 100 / 65535));
        QVERIFY(budget.setPlaces > 65535);
        QVERIFY(field->Over());
        QVERIFY(RedPixels(field->grab().toImage()) > 0);
        // The title keeps the counts alone, the status line its own text.
        QCOMPARE(frame->windowTitle(), QString::fromStdString(FormatTitle()));
        QCOMPARE(frame->StatusLabel()->text(), QString("Ready"));

        // Deleting the tiles through the menu brings the map back under every limit.
        ClickMenuItem("&Edit", IDM_SELECT_ALL_FLOORS);
        ClickMenuItem("&Edit", IDM_DELETE_SELECTED);
        QCOMPARE(doc.numFloors, 0);
        QCOMPARE(field->text(), QString::fromUtf8("Verts 0/8000 · Sets 0% · no errors"));
        QVERIFY(!field->Over());
        QCOMPARE(RedPixels(field->grab().toImage()), 0);
    }

    void windowFollowsChangesWhileOpen() {
        LevelCheckWindow* window = OpenLevelCheck();
        QVERIFY(window);
        QCOMPARE(window->FindingList()->count(), 0);
        QVERIFY(window->findChild<QLabel*>("summary")->text().startsWith("No findings"));

        // A click in the top view adds an untextured tile.
        QWidget* top = TopView();
        QTest::mouseClick(top, Qt::LeftButton, {}, QPoint(top->width() / 2, top->height() / 2));
        QCOMPARE(doc.numFloors, 1);
        QCOMPARE(Rows(window), QStringList{"Error: 1 polygon has no texture: tile (-1, 0) at x -600 z 0"});
        QCOMPARE(window->findChild<QLabel*>("summary")->text(),
                 QString("1 error, 0 warnings (errors first)"));
        QCOMPARE(Field()->text(), QString::fromUtf8("Verts 4/8000 · Sets 0% · 1 error"));

        // File > New empties the list again.
        ClickMenuItem("File", IDM_NEW);
        QCOMPARE(doc.numFloors, 0);
        QCOMPARE(window->FindingList()->count(), 0);

        // Closed, it is left alone; opened again, it is current.
        QTest::mouseClick(window->findChild<QPushButton*>(), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QTest::mouseClick(top, Qt::LeftButton, {}, QPoint(top->width() / 2, top->height() / 2));
        QCOMPARE(window->FindingList()->count(), 0);
        QCOMPARE(OpenLevelCheck(), window);
        QCOMPARE(Rows(window), QStringList{"Error: 1 polygon has no texture: tile (-1, 0) at x -600 z 0"});
    }

    // 14 x 14 tiles in a checkerboard of two heights, with their walls: a set holds
    // more than the console draws.
    void visibleSetIsShadedInTheTopView() {
        for (int i = 0; i < 14; ++i)
            for (int j = 0; j < 14; ++j)
                AddFloorTile(MapVertex{static_cast<int16_t>(600 * i),
                                       static_cast<int16_t>((i + j) % 2 ? -128 : 0),
                                       static_cast<int16_t>(600 * j), 0});
        RegenerateWalls();
        QVERIFY(doc.numWalls > 0);
        LookAt(4500, 4500); // the middle of tile (7, 7)
        LevelCheckWindow* window = OpenLevelCheck();
        QVERIFY(window);
        QCheckBox* box = window->VisibleSetBox();
        QVERIFY(!box->isEnabled()); // nothing selected

        // Shift and a click on the middle tile select it (and the walls along it).
        QWidget* top = TopView();
        QTest::mouseClick(top, Qt::LeftButton, Qt::ShiftModifier,
                          QPoint(top->width() / 2, top->height() / 2));
        const int floor = SoleSelectedFloor();
        QVERIFY(floor >= 0);
        QCOMPARE(int(doc.vertices[doc.floors[floor].vertexIndex[0]].x / 600), 7);
        QVERIFY(box->isEnabled());
        FloorVisibleSet set;
        QVERIFY(LevelCheckFloorSet(floor, set));
        QVERIFY(!set.cutFloors.empty() || !set.cutWalls.empty());

        const QImage plain = TopView()->grabFramebuffer();
        QCOMPARE(Count(plain, KEPT_SHADE), 0);
        ClickBox(box);
        QVERIFY(box->isChecked());
        QCOMPARE(TopViewVisibleSet.floor, floor);
        QCOMPARE(TopViewVisibleSet.keptFloors, set.keptFloors);
        QCOMPARE(TopViewVisibleSet.cutWalls, set.cutWalls);
        const QImage shaded = TopView()->grabFramebuffer();
        QVERIFY(shaded != plain);
        QVERIFY(Count(shaded, KEPT_SHADE) > 0);
        QVERIFY(Count(shaded, CUT_SHADE) > 0);
        QVERIFY(window->findChild<QLabel*>("setNote")->text().startsWith(QString("Floor %1:").arg(floor)));

        // Off again: the plain view.
        ClickBox(box);
        QCOMPARE(TopViewVisibleSet.floor, -1);
        QCOMPARE(TopView()->grabFramebuffer(), plain);

        // The shading follows the selection: another single floor, then two floors.
        ClickBox(box);
        SelectPolygons({0}, {});
        UpdateViews(VIEW_TITLE, VIEWS_NOW);
        QCOMPARE(TopViewVisibleSet.floor, 0);
        SelectPolygons({0, 1}, {});
        UpdateViews(VIEW_TITLE, VIEWS_NOW);
        QVERIFY(!box->isEnabled());
        QCOMPARE(TopViewVisibleSet.floor, -1);

        // Closing the window takes the shading away.
        SelectPolygons({floor}, {});
        UpdateViews(VIEW_TITLE, VIEWS_NOW);
        QCOMPARE(TopViewVisibleSet.floor, floor);
        window->close();
        QCOMPARE(TopViewVisibleSet.floor, -1);
        QCOMPARE(Count(TopView()->grabFramebuffer(), KEPT_SHADE), 0);
    }
};

QTEST_MAIN(LevelCheckWindowTest)
#include "level_check_window_test.moc"
