// blocks_test.cpp — blocks of tiles through the real frame: the select tool's click and
// Ctrl + click, copy and paste with the outline placed by a click or cancelled by
// Escape, the Delete and arrow keys, an entity dragged, the eyedropper, Replace Texture
// Everywhere through its dialog, Select Same Texture and Select Connected from the menu,
// and every step undone back to the bytes before it.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <functional>
#include <vector>

#include "document/block.h"
#include "document/edge_flags.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/selection.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "shell/block_commands.h"
#include "shell/frame_views.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/start_up.h"
#include "shell/title_and_menu.h"
#include "tests/gui/frame_input_helpers.h"
#include "tests/support/map_bytes.h"
#include "tests/support/recording_host.h"
#include "topview/pointer_field.h"
#include "topview/top_view_edit.h"
#include "ui/editing_state.h"
#include "ui/select_tool.h"
#include "ui/view_host.h"

namespace {

QAction* Item(int id) {
    return hMainWnd->CommandAction(id);
}

// A key pressed with the keyboard focus where the user left it.
void Press(Qt::Key key, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus, "nothing has the keyboard focus");
    QTest::keyClick(focus, key, keys);
}

void Click(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    Mouse(hTopWnd, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, keys);
    Mouse(hTopWnd, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, keys);
}
void MoveTo(QPoint at) {
    Mouse(hTopWnd, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}

// The floors selected, in order.
std::vector<int> SelectedFloors() {
    std::vector<int> floors;
    for (int i = 0; i < doc.numSelected; ++i)
        if (doc.selection[i].kind == SELECT_FLOOR) floors.push_back(doc.selection[i].index);
    return floors;
}

// Index of the floor whose corner 0 is (x, z), or -1.
int FloorAt(int x, int z) {
    for (int i = 0; i < doc.numFloors; ++i) {
        const MapVertex& v = doc.vertices[doc.floors[i].vertexIndex[0]];
        if (v.x == x && v.z == z) return i;
    }
    return -1;
}

// Gives a polygon a library texture, as assigning it would.
void GiveTexture(MapPolygon& p, const char* name) {
    p.textureState = TEXTURE_STATE_TEXTURED;
    p.TexId = SlotNamed(name);
}

// The selection as (kind, index) pairs, in order.
std::vector<std::pair<int, int>> Selection() {
    std::vector<std::pair<int, int>> entries;
    for (int i = 0; i < doc.numSelected; ++i)
        entries.push_back({doc.selection[i].kind, doc.selection[i].index});
    return entries;
}

// In Replace Texture Everywhere's dialog: OK is off until a name is chosen; clicks the
// row of `name` and then OK, or Cancel when `name` is null. Tells what it saw.
struct ReplaceDialogSeen {
    bool shown = false, okOffAtFirst = false, named = false, okOnWhenChosen = false;
    QString label;
};
void AnswerReplaceDialog(const char* name, ReplaceDialogSeen* seen) {
    WhenDialogOpens<QDialog>(
        [name, seen](QDialog* dialog) {
            auto* names = dialog->findChild<QListWidget*>("textureNames");
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            if (!names || !buttons || dialog->objectName() != "replaceTextureDialog") {
                dialog->reject();
                return;
            }
            for (QLabel* label : dialog->findChildren<QLabel*>())
                seen->label += label->text();
            seen->okOffAtFirst = !buttons->button(QDialogButtonBox::Ok)->isEnabled();
            if (!name) {
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                return;
            }
            const QList<QListWidgetItem*> rows = names->findItems(name, Qt::MatchExactly);
            seen->named = rows.size() == 1;
            if (!seen->named) {
                dialog->reject();
                return;
            }
            names->scrollToItem(rows[0]);
            QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, names->visualItemRect(rows[0]).center());
            seen->okOnWhenChosen = buttons->button(QDialogButtonBox::Ok)->isEnabled();
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        },
        &seen->shown);
}

class BlocksTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost* host = nullptr;
    MainFrame* frame = nullptr;

    // Three tiles in a row at x 0..1800, z 0..600, the middle one raised (walls between),
    // the first textured, and a light over the last, near its far corner. The view shows them; the history
    // starts here; the select tool is off.
    void StartFromFixture() {
        ResetDocument();
        ResetWallBanks();
        for (int i = 0; i < 3; ++i)
            AddFloorTile(
                MapVertex{static_cast<int16_t>(600 * i), static_cast<int16_t>(i == 1 ? -128 : 0), 0, 0});
        doc.floors[0].textureState = TEXTURE_STATE_TEXTURED;
        doc.floors[0].TexId = SlotNamed("stone.tim");
        Entity& light = doc.entities[0];
        std::memset(&light, 0, sizeof light);
        std::strcpy(light.name, "lamp");
        light.x = 1700, light.y = -200, light.z = 500; // off the tile's middle
        light.lightEnabled = 1, light.red = light.green = light.blue = 1, light.intensity = 2;
        doc.numEntities = 1;
        RegenerateWalls();
        RefreshEdgeFlags();
        doc.TopX = 900, doc.TopZ = -300, doc.zoom = 10;
        doc.numSelected = 0;
        SelectToolOn = false;
        PlacingBlock.reset();
        undoHistory.Reset();
        UpdateMenuAndTitle();
        UpdateViews(VIEW_PREVIEW | VIEW_TOP, VIEWS_NOW);
        host->Clear();
    }

    void UndoAllTo(const std::vector<uint8_t>& before) {
        while (undoHistory.CanUndo())
            Item(IDM_UNDO)->trigger();
        QVERIFY(MapBytes() == before);
    }

  private slots:
    void initTestCase() {
        UseTemporaryWorkFolder(temp);
        if (QTest::currentTestFailed()) return;
        host = new ScopedRecordingHost;
        ResetDocument();
        frame = StartEditor();
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        QVERIFY(SlotNamed("stone.tim") >= 0);
        QVERIFY(!SelectToolOn); // off by default
    }
    void cleanupTestCase() {
        delete frame;
        delete host;
    }
    void init() { StartFromFixture(); }

    void itemsAndKeys() {
        QCOMPARE(Item(IDM_SELECT_TOOL)->text(), QString("Select Tool"));
        QVERIFY(Item(IDM_SELECT_TOOL)->isCheckable());
        QVERIFY(!Item(IDM_SELECT_TOOL)->isChecked());
        QCOMPARE(Item(IDM_SELECT_TOOL)->shortcut(), QKeySequence("S"));
        QCOMPARE(Item(IDM_COPY)->shortcut(), QKeySequence("Ctrl+C"));
        QCOMPARE(Item(IDM_CUT)->shortcut(), QKeySequence("Ctrl+X"));
        QCOMPARE(Item(IDM_PASTE)->shortcut(), QKeySequence("Ctrl+V"));
        QCOMPARE(Item(IDM_DUPLICATE)->shortcut(), QKeySequence("Ctrl+D"));
        QCOMPARE(Item(IDM_DELETE_SELECTED)->shortcut(), QKeySequence(Qt::Key_Delete));
        QCOMPARE(Item(IDM_ROTATE_CW)->text(), QString("Rotate Selection 90°"));
        QCOMPARE(Item(IDM_REPLACE_TEXTURE)->text(), QString("Replace Texture Everywhere…"));
    }

    // A click gives the plan the focus; S turns the tool on; a click selects the tile
    // under the pointer, Ctrl + click adds or removes one; no tile is added or reset.
    void selectToolClickAndCtrlClick() {
        const std::vector<uint8_t> before = MapBytes();
        Click(TopTile(0, 0), Qt::ShiftModifier); // Shift + click only selects, the tool is off
        QVERIFY(static_cast<QWidget*>(hTopWnd)->hasFocus());
        Press(Qt::Key_S);
        QVERIFY(SelectToolOn);
        QVERIFY(Item(IDM_SELECT_TOOL)->isChecked());
        Click(TopTile(600, 0));
        QCOMPARE(SelectedFloors(), std::vector<int>{FloorAt(600, 0)});
        Click(TopTile(1200, 0), Qt::ControlModifier);
        QCOMPARE(SelectedFloors(), (std::vector<int>{FloorAt(600, 0), FloorAt(1200, 0)}));
        Click(TopTile(600, 0), Qt::ControlModifier);
        QCOMPARE(SelectedFloors(), std::vector<int>{FloorAt(1200, 0)});
        Click(TopTile(0, 0));
        QCOMPARE(SelectedFloors(), std::vector<int>{FloorAt(0, 0)});
        Click(TopTile(-1200, -1200)); // empty ground: nothing selected, nothing added
        QCOMPARE(doc.numSelected, 0);
        QCOMPARE(doc.numFloors, 3);
        QVERIFY(MapBytes() == before);
        QCOMPARE(undoHistory.StepCount(), 0);
        // A drag selects as Shift + drag does.
        LeftDrag(hTopWnd, TopTile(0, 0), TopTile(1200, -600));
        QCOMPARE(SelectedFloors(), (std::vector<int>{FloorAt(0, 0), FloorAt(600, 0)}));
        QCOMPARE(doc.numFloors, 3);
        QVERIFY(PointerField()->text().startsWith("Select Tool"));
        Press(Qt::Key_S);
        QVERIFY(!SelectToolOn);
    }

    // The tool is remembered in the settings, off by default.
    void selectToolIsASetting() {
        QSettings user(temp.filePath("user") + "/Tarnwick.conf", QSettings::IniFormat);
        QCOMPARE(user.value("SelectTool", "0").toString(), QString("0"));
        Item(IDM_SELECT_TOOL)->trigger();
        user.sync();
        QCOMPARE(user.value("SelectTool").toString(), QString("1"));
        Item(IDM_SELECT_TOOL)->trigger();
        user.sync();
        QCOMPARE(user.value("SelectTool").toString(), QString("0"));
        QVERIFY(!SelectToolOn);
    }

    // Ctrl+C, Ctrl+V: the outline follows the pointer; Escape cancels; a click places.
    void copyPastePlacesWithAClickAndEscapeCancels() {
        const std::vector<uint8_t> before = MapBytes();
        SelectToolOn = true;
        Click(TopTile(0, 0));
        Click(TopTile(600, 0), Qt::ControlModifier);
        Press(Qt::Key_C, Qt::ControlModifier);
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime && mime->hasFormat(BLOCK_MIME_TYPE));
        QVERIFY(mime->text().startsWith("mapedit block 1"));

        Press(Qt::Key_V, Qt::ControlModifier);
        QVERIFY(PlacingBlock.has_value());
        MoveTo(TopTile(0, -1800));
        QVERIFY(PointerField()->text().contains("block 2"));
        Press(Qt::Key_Escape);
        QVERIFY(!PlacingBlock.has_value());
        Click(TopTile(0, -1800)); // with nothing to place, the select tool only selects
        QVERIFY(MapBytes() == before);

        Press(Qt::Key_V, Qt::ControlModifier);
        MoveTo(TopTile(600, -1800)); // the block's middle cell (its second tile) under the pointer
        Click(TopTile(600, -1800));
        QVERIFY(!PlacingBlock.has_value());
        QCOMPARE(doc.numFloors, 5);
        QCOMPARE(QString(undoHistory.UndoName()), QString("Paste"));
        const int pasted = FloorAt(0, -1800);
        QVERIFY(pasted >= 0);
        QCOMPARE(doc.floors[pasted].TexId, SlotNamed("stone.tim"));
        QCOMPARE(doc.vertices[doc.floors[FloorAt(600, -1800)].vertexIndex[0]].y, int16_t(-128));
        QCOMPARE(SelectedFloors(), (std::vector<int>{pasted, FloorAt(600, -1800)}));
        UndoAllTo(before);

        // The right button cancels too; text that is no block is refused.
        Press(Qt::Key_V, Qt::ControlModifier);
        Mouse(hTopWnd, QEvent::MouseButtonPress, TopTile(0, -1800), Qt::RightButton, Qt::RightButton);
        QVERIFY(!PlacingBlock.has_value());
        QGuiApplication::clipboard()->setText("hello");
        Press(Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!PlacingBlock.has_value());
        QCOMPARE(host->messages.size(), size_t(1));
        QVERIFY(host->messages[0].text.find("no block") != std::string::npos);
    }

    void deleteKeyAndArrows() {
        const std::vector<uint8_t> before = MapBytes();
        SelectToolOn = true;
        Click(TopTile(1200, 0));
        Press(Qt::Key_Right);
        QCOMPARE(FloorAt(1200, 0), -1);
        QVERIFY(FloorAt(1800, 0) >= 0);
        QCOMPARE(doc.entities[0].x, 2300.0f); // the light moved with its tile
        Press(Qt::Key_Up);
        QVERIFY(FloorAt(1800, 600) >= 0);
        Press(Qt::Key_Delete);
        QCOMPARE(doc.numFloors, 2);
        QCOMPARE(QString(undoHistory.UndoName()), QString("Delete Polygons"));
        UndoAllTo(before);
    }

    void entityDragged() {
        const std::vector<uint8_t> before = MapBytes();
        const float lit = doc.vertexColours[doc.floors[0].vertexIndex[0]].r;
        SelectToolOn = true;
        LeftDrag(hTopWnd, TopPixel(1700, 500), TopPixel(300, 300));
        QVERIFY(std::abs(doc.entities[0].x - 300) < 20);
        QCOMPARE(doc.entities[0].y, -200.0f);
        QCOMPARE(doc.numFloors, 3);
        QVERIFY(doc.vertexColours[doc.floors[0].vertexIndex[0]].r != lit); // the light now reaches it
        QCOMPARE(undoHistory.StepCount(), 1);
        QCOMPARE(QString(undoHistory.UndoName()), QString("Move Entity"));
        // Shift snaps to the tile centre.
        LeftDrag(hTopWnd, TopPixel(doc.entities[0].x, 300), TopPixel(700, 100), Qt::ShiftModifier);
        QCOMPARE(doc.entities[0].x, 900.0f);
        QCOMPARE(doc.entities[0].z, 300.0f);
        UndoAllTo(before);
    }

    // Escape during each kind of drag: the rectangle goes (or the entity goes back), the
    // release adds and selects nothing, and no step is recorded.
    void escapeCancelsEveryDrag() {
        struct Row {
            const char* name;
            bool selectTool;
            Qt::KeyboardModifiers keys;
            QPoint from, to;
        } rows[] = {
            {"tile drag", false, Qt::NoModifier, TopPixel(2500, 1500), TopPixel(4300, -900)},
            {"Shift selection drag", false, Qt::ShiftModifier, TopPixel(-500, 900), TopPixel(2300, -300)},
            {"select tool rectangle", true, Qt::NoModifier, TopPixel(-500, 900), TopPixel(2300, -300)},
            {"entity drag", true, Qt::NoModifier, TopPixel(1700, 500), TopPixel(300, 300)},
        };
        for (const Row& row : rows) {
            StartFromFixture();
            const std::vector<uint8_t> before = MapBytes();
            const std::vector<SelectionEntry> selected = CurrentSelectionEntries();
            SelectToolOn = row.selectTool;
            Mouse(hTopWnd, QEvent::MouseButtonPress, row.from, Qt::LeftButton, Qt::LeftButton, row.keys);
            for (int i = 1; i <= 4; ++i)
                Mouse(hTopWnd, QEvent::MouseMove, row.from + (row.to - row.from) * i / 4, Qt::NoButton,
                      Qt::LeftButton, row.keys);
            QVERIFY2(AddingTiles || SelectingArea || MapBytes() != before, row.name); // the drag is on
            QTest::keyClick(hTopWnd, Qt::Key_Escape);
            QVERIFY2(!AddingTiles && !SelectingArea, row.name); // the rectangle is not drawn
            QVERIFY2(MapBytes() == before, row.name);           // the entity stands where it stood
            QVERIFY2(!PointerField()->text().contains("tiles"), row.name);
            // The pointer goes on moving and the button comes up: nothing more happens.
            Mouse(hTopWnd, QEvent::MouseMove, row.to + QPoint(30, 30), Qt::NoButton, Qt::LeftButton,
                  row.keys);
            Mouse(hTopWnd, QEvent::MouseButtonRelease, row.to + QPoint(30, 30), Qt::LeftButton, Qt::NoButton,
                  row.keys);
            QVERIFY2(MapBytes() == before, row.name);
            QVERIFY2(SameSelection(CurrentSelectionEntries(), selected), row.name);
            QVERIFY2(undoHistory.StepCount() == 0, row.name);
            QVERIFY2(!undoHistory.Recording(), row.name);
            // The next drag works as ever.
            SelectToolOn = false;
            LeftDrag(hTopWnd, TopPixel(2500, 1500), TopPixel(3700, 300));
            QVERIFY2(FloorAt(2400, 600) >= 0 && FloorAt(3000, 600) >= 0, row.name);
            QVERIFY2(undoHistory.StepCount() == 1, row.name);
        }
        StartFromFixture();
    }

    void eyedropperInTheTopView() {
        const std::vector<uint8_t> before = MapBytes();
        CurrentTexture = -1;
        Click(TopTile(0, 0), Qt::AltModifier);
        QCOMPARE(CurrentTexture, SlotNamed("stone.tim"));
        Click(TopTile(600, 0), Qt::AltModifier); // untextured: the current texture stays
        QCOMPARE(CurrentTexture, SlotNamed("stone.tim"));
        QVERIFY(MapBytes() == before);
        QCOMPARE(doc.numFloors, 3);
    }

    // Texture > Replace Texture Everywhere…: the dialog names the selected floor's texture
    // and lists the library; Cancel changes nothing; a name and OK give every polygon of
    // that texture, floors and walls, the chosen one as one step, the count on the
    // status line, and the undo gives the bytes before.
    void replaceTextureEverywhereThroughItsDialog() {
        QVERIFY(SlotNamed("brick.tim") >= 0);
        GiveTexture(doc.floors[2], "stone.tim");
        QVERIFY(doc.numWalls >= 2);
        GiveTexture(ActiveWalls()[1], "stone.tim");
        GiveTexture(ActiveWalls()[0], "grass.tim");
        undoHistory.Reset();
        UpdateViews(VIEW_PREVIEW | VIEW_TOP, VIEWS_NOW);
        const std::vector<uint8_t> before = MapBytes();
        CurrentTexture = SlotNamed("grass.tim"); // the selection's texture comes first
        SelectToolOn = true;
        Click(TopTile(0, 0));

        ReplaceDialogSeen cancelled;
        AnswerReplaceDialog(nullptr, &cancelled);
        ClickMenuItem("Texture", IDM_REPLACE_TEXTURE);
        QTRY_VERIFY(cancelled.shown);
        QVERIFY(cancelled.okOffAtFirst);
        QVERIFY2(cancelled.label.contains("stone.tim"), qPrintable(cancelled.label));
        QVERIFY(MapBytes() == before);
        QCOMPARE(undoHistory.StepCount(), 0);

        ReplaceDialogSeen chosen;
        AnswerReplaceDialog("brick.tim", &chosen);
        ClickMenuItem("Texture", IDM_REPLACE_TEXTURE);
        QTRY_VERIFY(chosen.shown);
        QVERIFY(chosen.named);
        QVERIFY(chosen.okOnWhenChosen);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        const int brick = SlotNamed("brick.tim");
        QCOMPARE(doc.floors[0].TexId, brick);
        QCOMPARE(doc.floors[2].TexId, brick);
        QCOMPARE(ActiveWalls()[1].TexId, brick);
        QCOMPARE(ActiveWalls()[0].TexId, SlotNamed("grass.tim")); // another texture: kept
        QCOMPARE(doc.floors[1].textureState, TEXTURE_STATE_UNTEXTURED);
        QCOMPARE(QString(StatusText()), QString("Replaced the texture of 3 polygons"));
        QCOMPARE(undoHistory.StepCount(), 1);
        QCOMPARE(QString(undoHistory.UndoName()), QString("Replace Texture"));
        ClickMenuItem("&Edit", IDM_UNDO);
        QVERIFY(MapBytes() == before);
    }

    // Edit > Select Connected and Select Same Texture, chosen from the menu with the mouse:
    // the selection grows as the status line says; the map and the history stay as they
    // were. With nothing selected, Same Texture looks for the browser's current texture.
    void selectSameTextureAndConnectedFromTheMenu() {
        AddFloorTile(MapVertex{0, 0, 600, 0}); // floor 3, level with floor 0 beside it
        RegenerateWalls();
        RefreshEdgeFlags();
        GiveTexture(doc.floors[2], "stone.tim");
        QVERIFY(doc.numWalls >= 2);
        GiveTexture(ActiveWalls()[1], "stone.tim");
        undoHistory.Reset();
        UpdateViews(VIEW_PREVIEW | VIEW_TOP, VIEWS_NOW);
        const std::vector<uint8_t> before = MapBytes();
        SelectToolOn = true;
        const std::vector<std::pair<int, int>> stone = {
            {SELECT_FLOOR, 0}, {SELECT_FLOOR, 2}, {SELECT_WALL, 1}};

        Click(TopTile(0, 0));
        ClickMenuItem("&Edit", IDM_SELECT_CONNECTED); // floor 1 is raised: a step
        QCOMPARE(SelectedFloors(), (std::vector<int>{0, 3}));
        QCOMPARE(QString(StatusText()), QString("1 floor tiles added to the selection"));

        Click(TopTile(0, 0));
        ClickMenuItem("&Edit", IDM_SELECT_SAME_TEXTURE);
        QCOMPARE(Selection(), stone);
        QCOMPARE(QString(StatusText()), QString("3 polygons selected"));

        ClickMenuItem("&Edit", IDM_UNSELECT_ALL);
        CurrentTexture = -1;
        ClickMenuItem("&Edit", IDM_SELECT_SAME_TEXTURE);
        QCOMPARE(doc.numSelected, 0);
        QVERIFY(QString(StatusText()).startsWith("No texture to look for"));

        const int slot = SlotNamed("stone.tim");
        QVERIFY(static_cast<QWidget*>(hTextureWnd)->rect().contains(BrowserPixel(slot)));
        QTest::mouseClick(hTextureWnd, Qt::LeftButton, {}, BrowserPixel(slot));
        QCOMPARE(CurrentTexture, slot);
        ClickMenuItem("&Edit", IDM_SELECT_SAME_TEXTURE);
        QCOMPARE(Selection(), stone);

        QVERIFY(MapBytes() == before);
        QCOMPARE(undoHistory.StepCount(), 0);
    }

    // Every command that changes the selection shows the new count in the title at once,
    // the select tool's clicks and the grown selections included.
    void theTitleCountsTheSelectionAfterEachSelectingCommand() {
        AddFloorTile(MapVertex{0, 0, 600, 0}); // floor 3, level with floor 0 beside it
        RegenerateWalls();
        RefreshEdgeFlags();
        UpdateMenuAndTitle();
        UpdateViews(VIEW_PREVIEW | VIEW_TOP, VIEWS_NOW);
        SelectToolOn = true;
        struct Case {
            const char* name;
            std::function<void()> act;
            int selected;
        };
        const Case cases[] = {
            {"select tool click", [] { Click(TopTile(600, 0)); }, 1},
            {"select tool Ctrl + click adds", [] { Click(TopTile(1200, 0), Qt::ControlModifier); }, 2},
            {"select tool Ctrl + click removes", [] { Click(TopTile(1200, 0), Qt::ControlModifier); }, 1},
            {"select tool click on the first tile", [] { Click(TopTile(0, 0)); }, 1},
            {"Select Connected", [] { ClickMenuItem("&Edit", IDM_SELECT_CONNECTED); }, 2},
            {"Unselect All", [] { ClickMenuItem("&Edit", IDM_UNSELECT_ALL); }, 0},
            {"Select Same Texture of the current texture",
             [] {
                 CurrentTexture = SlotNamed("stone.tim");
                 ClickMenuItem("&Edit", IDM_SELECT_SAME_TEXTURE);
             },
             1},
            {"select tool click on empty ground", [] { Click(TopTile(-1200, -1200)); }, 0},
        };
        for (const Case& c : cases) {
            c.act();
            QCOMPARE(doc.numSelected, c.selected);
            const QString count = QString("Selected[%1]").arg(c.selected);
            QVERIFY2(frame->windowTitle().contains(count), qPrintable(QString(c.name) + ": " + frame->windowTitle()));
        }
    }
};

} // namespace

QTEST_MAIN(BlocksTest)
#include "blocks_test.moc"
