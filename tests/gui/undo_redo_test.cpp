// undo_redo_test.cpp — undo and redo on the real editor frame: every undoable command
// done through its window or menu item is one named step that Ctrl+Z takes back to the
// map's saved bytes and Ctrl+Shift+Z / Ctrl+Y bring again, whichever window has the
// focus; the Edit menu's items name the step; a refused Open records nothing; the
// status field shows the map's name and whether it was modified.
#include <GL/gl.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QOpenGLWidget>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/edge_flags.h"
#include "document/entities.h"
#include "document/floors.h"
#include "document/lighting.h"
#include "document/map_document.h"
#include "document/map_file.h"
#include "document/selection.h"
#include "document/texture_assign.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "preview/preview_widget.h"
#include "shell/autosave.h"
#include "shell/file_choosers.h"
#include "shell/map_file_commands.h"
#include "shell/menu_commands.h"
#include "shell/start_up.h"
#include "shell/title_and_menu.h"
#include "tests/gui/frame_input_helpers.h"
#include "tests/gui/toolbox_test_helpers.h"
#include "tests/support/map_bytes.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"
#include "toolbox/entity_dialogs.h"

namespace {

// The file chooser answers from here, first first; "" cancels.
QStringList chooserAnswers;
QString AnswerChooser(const FileChooserRequest&) {
    return chooserAnswers.isEmpty() ? QString() : chooserAnswers.takeFirst();
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

QLineEdit* HeightBox() {
    return qobject_cast<QLineEdit*>(hToolboxDlg->Control(IDC_HEIGHT_EDIT));
}

// A key pressed with the keyboard focus in `target`.
void PressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers keys) {
    target->setFocus();
    QTest::keyClick(target, key, keys);
}
void PressUndo(QWidget* target) {
    PressKey(target, Qt::Key_Z, Qt::ControlModifier);
}
void PressRedo(QWidget* target) {
    PressKey(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

QAction* Item(int id) {
    return hMainWnd->CommandAction(id);
}


void Select(const std::vector<int>& floors) {
    doc.numSelected = 0;
    for (int f : floors)
        AddToSelection(SELECT_FLOOR, f);
}

Entity Light(const char* name, float x, float z) {
    Entity e{};
    SetEntityName(e, name);
    e.x = x, e.z = z;
    e.lightEnabled = 1;
    e.red = 1, e.green = 0.5f, e.blue = 0.25f, e.intensity = 2;
    return e;
}

// Picks row `row` in the Select Entity dialog and presses OK.
void ChooseEntityRow(SelectEntityDialog* d, int row) {
    d->findChild<QListWidget*>(QString::number(IDC_SELECT_LIST))->setCurrentRow(row);
    QTest::mouseClick(d->findChild<QAbstractButton*>("1"), Qt::LeftButton);
}

// Renames the entity in the Entity Properties dialog and presses OK.
void RenameEntity(EntityPropertiesDialog* d, const char* name) {
    auto* field = d->findChild<QLineEdit*>(QString::number(IDC_ENTITY_NAME));
    field->clear();
    QTest::keyClicks(field, name);
    QTest::mouseClick(d->findChild<QAbstractButton*>(QString::number(IDC_ENTITY_OK)), Qt::LeftButton);
}

} // namespace

class UndoRedoTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost* host = nullptr;
    MainFrame* frame = nullptr;
    int stoneSlot = -1, grassSlot = -1;
    QString otherMap; // a saved map File > Open brings in

    QString TempPath(const QString& name) const { return temp.filePath(name); }

    // The map every command starts from: six tiles in two rows at different heights
    // (so walls stand between them), two of them textured, and a light. The history
    // then starts here, clean.
    void StartFromFixture() {
        ResetDocument();
        ResetWallBanks();
        for (int i = 0; i < 6; ++i) {
            doc.workPlane.y = static_cast<int16_t>(i < 3 ? 0 : -128);
            AddFloorTile(
                MapVertex{static_cast<int16_t>(600 * (i % 3)), 0, static_cast<int16_t>(600 * (i / 3)), 0});
        }
        doc.workPlane.y = 0;
        Select({0, 1});
        AssignTexture(Textures[stoneSlot].TexId, true);
        RegenerateWalls();
        doc.entities[0] = Light("lamp", 900, 600);
        doc.numEntities = 1;
        doc.numSelected = 0;
        ComputeVertexLighting();
        StartHistoryHere();
    }

    // The views show the map, its edge flags up to date as a step leaves them, then the
    // history starts from it.
    void StartHistoryHere() {
        RefreshEdgeFlags();
        UpdateViews(VIEWS_ALL | VIEW_TITLE, VIEWS_LATER_THEN_NOW);
        undoHistory.Reset();
        UpdateMenuAndTitle();
        PlaceEntityPending = 0;
        host->Clear();
    }

    // The Undo and Redo items as the user reads them.
    void ExpectItems(const QString& undo, const QString& redo) {
        QCOMPARE(Item(IDM_UNDO)->text(), undo);
        QCOMPARE(Item(IDM_UNDO)->isEnabled(), undo != "Undo");
        QCOMPARE(Item(IDM_REDO)->text(), redo);
        QCOMPARE(Item(IDM_REDO)->isEnabled(), redo != "Redo");
    }

    // A 2 x 2 drag in the top view on empty ground.
    void DragFourTiles() { LeftDrag(hTopWnd, TopTile(-1800, -1800), TopTile(-600, -600)); }

    QImage TopViewPicture() { return static_cast<QOpenGLWidget*>(hTopWnd)->grabFramebuffer(); }

  private slots:
    void initTestCase() {
        // A map a case leaves changed is discarded when the next case replaces it.
        AskSaveChanges = [](const QString&) { return int(ANSWER_NO); };
        UseTemporaryWorkFolder(temp);
        if (QTest::currentTestFailed()) return;
        host = new ScopedRecordingHost;
        RunFileChooser = AnswerChooser;

        ResetDocument();
        frame = StartEditor();
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        stoneSlot = SlotNamed("stone.tim");
        grassSlot = SlotNamed("grass.tim");
        QVERIFY(stoneSlot >= 0 && grassSlot >= 0);

        // Before anything was opened or saved the map is untitled and unmodified, and
        // there is nothing to undo.
        QCOMPARE(frame->MapStateField()->text(), QString("untitled"));
        QVERIFY(frame->MapStateField()->isVisible());
        ExpectItems("Undo", "Redo");

        // A map of its own for File > Open: one grass tile far away.
        AddFloorTile(MapVertex{3000, 64, 3000, 0});
        Select({0});
        AssignTexture(Textures[grassSlot].TexId, false);
        otherMap = TempPath("maps/other.map");
        QVERIFY(SaveMap(otherMap.toLocal8Bit().constData()));
    }
    void cleanupTestCase() {
        delete frame;
        RunFileChooser = RunFileDialog;
        delete host;
    }
    void init() {
        ResetDocument();
        ResetWallBanks();
        chooserAnswers.clear();
        StartHistoryHere();
    }

    void menuItemsAndTheirKeys() {
        QCOMPARE(Item(IDM_UNDO)->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
        QCOMPARE(Item(IDM_REDO)->shortcuts(),
                 (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
        ExpectItems("Undo", "Redo");
        // Nothing to take: the keys and the items change nothing.
        PressUndo(hTopWnd);
        PressRedo(hTopWnd);
        Item(IDM_UNDO)->trigger();
        QCOMPARE(undoHistory.StepCount(), 0);
        QCOMPARE(doc.numFloors, 0);
    }

    void dragUndoneAndRedoneByTheKeys() {
        PaintCounter topPaints, previewPaints;
        static_cast<QWidget*>(hTopWnd)->installEventFilter(&topPaints);
        static_cast<QWidget*>(hPreviewWnd)->installEventFilter(&previewPaints);
        const QString emptyTitle = frame->windowTitle();
        const QImage emptyPicture = TopViewPicture();

        DragFourTiles();
        QCOMPARE(doc.numFloors, 4);
        QVERIFY(frame->windowTitle().startsWith("Polys[4] "));
        const QString tiledTitle = frame->windowTitle();
        const QImage tiledPicture = TopViewPicture();
        QVERIFY(tiledPicture != emptyPicture);
        QCOMPARE(undoHistory.StepCount(), 1);
        ExpectItems("Undo Add Tiles", "Redo");

        struct Row {
            const char* what;
            Qt::Key key;
            Qt::KeyboardModifiers keys;
        } redoKeys[] = {{"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
                        {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier}};
        for (const Row& row : redoKeys) {
            topPaints.paints = previewPaints.paints = 0;
            PressUndo(hTopWnd);
            QCOMPARE(doc.numFloors, 0);
            QCOMPARE(frame->windowTitle(), emptyTitle);
            QTRY_VERIFY2(topPaints.paints > 0 && previewPaints.paints > 0, row.what);
            QVERIFY2(TopViewPicture() == emptyPicture, row.what);
            ExpectItems("Undo", "Redo Add Tiles");

            topPaints.paints = previewPaints.paints = 0;
            PressKey(hTopWnd, row.key, row.keys);
            QVERIFY2(doc.numFloors == 4, row.what);
            QCOMPARE(frame->windowTitle(), tiledTitle);
            QTRY_VERIFY2(topPaints.paints > 0 && previewPaints.paints > 0, row.what);
            QVERIFY2(TopViewPicture() == tiledPicture, row.what);
            ExpectItems("Undo Add Tiles", "Redo");
        }
        // The menu items do the same.
        Item(IDM_UNDO)->trigger();
        QCOMPARE(doc.numFloors, 0);
        Item(IDM_REDO)->trigger();
        QCOMPARE(doc.numFloors, 4);
        static_cast<QWidget*>(hTopWnd)->removeEventFilter(&topPaints);
        static_cast<QWidget*>(hPreviewWnd)->removeEventFilter(&previewPaints);
    }

    // The keys work wherever the focus is in the frame; in the height box they undo the
    // map, not the box's text, and the editing height stays.
    void keysWorkWhicheverWindowHasTheFocus() {
        struct Row {
            const char* where;
            std::function<QWidget*()> target;
        } rows[] = {
            {"height box", [] { return static_cast<QWidget*>(HeightBox()); }},
            {"toolbox button", [] { return hToolboxDlg->Control(IDC_ROTATE_TEXTURE); }},
            {"top view", [] { return static_cast<QWidget*>(hTopWnd); }},
            {"preview", [] { return static_cast<QWidget*>(hPreviewWnd); }},
            {"texture browser", [] { return static_cast<QWidget*>(hTextureWnd); }},
            {"frame", [this] { return static_cast<QWidget*>(frame); }},
        };
        for (const Row& row : rows) {
            ResetDocument();
            // The box shows the height again: text typed in an earlier row would be
            // taken as the height when the focus leaves the box.
            hToolboxDlg->ShowHeight();
            StartHistoryHere();
            DragFourTiles();
            QWidget* target = row.target();
            if (target == HeightBox()) {
                // Typing in the box gives its own undo something to take back.
                HeightBox()->setFocus();
                QTest::keyClicks(HeightBox(), "7");
            }
            const QString boxText = HeightBox()->text();
            PressUndo(target);
            QVERIFY2(doc.numFloors == 0, row.where);
            QVERIFY2(HeightBox()->text() == boxText, row.where);
            QCOMPARE(static_cast<int>(doc.workPlane.y), 0);
            PressRedo(target);
            QVERIFY2(doc.numFloors == 4, row.where);
            PressUndo(target);
            PressKey(target, Qt::Key_Y, Qt::ControlModifier);
            QVERIFY2(doc.numFloors == 4, row.where);
            QVERIFY2(HeightBox()->text() == boxText, row.where);
        }
    }

    // Only Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y are answered.
    void otherKeysDoNothing() {
        DragFourTiles();
        LeftDrag(hTopWnd, TopTile(0, 0), TopTile(600, 600));
        Item(IDM_UNDO)->trigger(); // one step to undo, one to redo
        const std::vector<uint8_t> map = MapBytes();
        struct Row {
            Qt::Key key;
            Qt::KeyboardModifiers keys;
        } rows[] = {{Qt::Key_Z, Qt::NoModifier},
                    {Qt::Key_Z, Qt::ShiftModifier},
                    {Qt::Key_Z, Qt::AltModifier},
                    {Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier},
                    {Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier},
                    {Qt::Key_Backspace, Qt::AltModifier},
                    {Qt::Key_Delete, Qt::NoModifier}};
        for (const Row& row : rows) {
            PressKey(hTopWnd, row.key, row.keys);
            QVERIFY2(undoHistory.Position() == 1 && MapBytes() == map,
                     qPrintable(QKeySequence(row.key | row.keys).toString()));
        }
    }

    // Each undoable command through its window or menu item: one step with its name;
    // undo brings back the map's bytes and selection from before it, redo those after.
    void everyCommandIsOneStep() {
        struct Row {
            const char* name;
            std::vector<int> selected; // floors selected before the command
            std::function<void()> act;
        };
        const Row rows[] = {
            {"Add Tiles", {}, [] { LeftDrag(hTopWnd, TopTile(600, 0), TopTile(1800, 1200)); }},
            {"Place Entity",
             {},
             [] {
                 PressToolbox(IDC_ADD_ENTITY);
                 WhenModal<EntityPropertiesDialog>(
                     [](EntityPropertiesDialog* d) { RenameEntity(d, "torch"); });
                 QTest::mouseClick(hTopWnd, Qt::LeftButton, Qt::NoModifier, TopPixel(300, 300));
                 QCOMPARE(doc.numEntities, 2);
             }},
            {"Move Edge Up", {4}, [] { PressToolbox(IDC_UP); }},
            {"Move Edge Down", {1}, [] { PressToolbox(IDC_DOWN); }},
            {"Assign Height",
             {0, 4},
             [] {
                 SendToolboxCommand(CMD_SET_HEIGHT, 192);
                 PressToolbox(IDC_ASSIGN);
             }},
            {"Rotate Texture", {0}, [] { PressToolbox(IDC_ROTATE_TEXTURE); }},
            {"Flip Texture V", {1}, [] { PressToolbox(IDC_FLIP_V); }},
            {"Flip Texture H", {0, 1}, [] { PressToolbox(IDC_FLIP_H); }},
            {"Edit Entity",
             {},
             [] {
                 WhenModal<SelectEntityDialog>([](SelectEntityDialog* d) {
                     WhenModal<EntityPropertiesDialog>(
                         [](EntityPropertiesDialog* e) { RenameEntity(e, "torch"); });
                     ChooseEntityRow(d, 0);
                 });
                 PressToolbox(IDC_EDIT_ENTITY);
                 QCOMPARE(QString(doc.entities[0].name), QString("torch"));
             }},
            {"Copy Entity",
             {},
             [] {
                 WhenModal<SelectEntityDialog>([](SelectEntityDialog* d) { ChooseEntityRow(d, 0); });
                 PressToolbox(IDC_COPY_ENTITY);
                 QCOMPARE(doc.numEntities, 2);
             }},
            {"Delete Entity",
             {},
             [] {
                 WhenModal<SelectEntityDialog>([](SelectEntityDialog* d) { ChooseEntityRow(d, 0); });
                 PressToolbox(IDC_DELETE_ENTITY);
                 QCOMPARE(doc.numEntities, 0);
             }},
            {"Assign Texture", {2, 3}, [this] { AssignFromBrowser(grassSlot); }},
            {"Span Texture", {3, 4, 5}, [this] { AssignFromBrowser(grassSlot, Qt::ShiftModifier); }},
            {"Assign Texture",
             {5},
             [this] {
                 QTest::mouseClick(hTextureWnd, Qt::LeftButton, Qt::NoModifier, BrowserPixel(grassSlot));
                 ChooseMenu(IDM_ASSIGN_TO_SELECTION);
             }},
            {"Delete Polygons",
             {1, 2},
             [] {
                 ChooseMenu(IDM_DELETE_SELECTED);
                 QCOMPARE(doc.numFloors, 4);
             }},
            {"New", {0, 5}, [] { ChooseMenu(IDM_NEW); }},
            {"Open",
             {},
             [this] {
                 chooserAnswers = {otherMap};
                 ChooseMenu(IDM_OPEN);
                 QCOMPARE(doc.numFloors, 1);
             }},
        };
        for (const Row& row : rows) {
            const QString name = QString::fromLatin1(row.name);
            StartFromFixture();
            Select(row.selected);
            const std::vector<uint8_t> before = MapBytes();
            const std::vector<SelectionEntry> selectionBefore = CurrentSelectionEntries();
            row.act();
            QVERIFY2(!QTest::currentTestFailed(), row.name);
            QVERIFY2(undoHistory.StepCount() == 1, row.name);
            QCOMPARE(QString(undoHistory.UndoName()), name);
            ExpectItems("Undo " + name, "Redo");
            const std::vector<uint8_t> after = MapBytes();
            const std::vector<SelectionEntry> selectionAfter = CurrentSelectionEntries();
            QVERIFY2(after != before, row.name);
            const int height = doc.workPlane.y;

            PressUndo(hTopWnd);
            QVERIFY2(MapBytes() == before, row.name);
            QVERIFY2(SameSelection(CurrentSelectionEntries(), selectionBefore), row.name);
            QVERIFY2(doc.workPlane.y == height, row.name); // the editing height stays
            ExpectItems("Undo", "Redo " + name);

            PressRedo(hTopWnd);
            QVERIFY2(MapBytes() == after, row.name);
            QVERIFY2(SameSelection(CurrentSelectionEntries(), selectionAfter), row.name);
            ExpectItems("Undo " + name, "Redo");
        }
    }

    // Commands that end up changing nothing record nothing, also after a step the views
    // have drawn since.
    void unchangedMapRecordsNoStep() {
        const std::function<void()> rows[] = {
            [] { PressToolbox(IDC_UP); }, // no floor selected: only the height moves
            [] {
                Select({});
                ChooseMenu(IDM_DELETE_SELECTED);
            },
            [] {
                WhenModal<SelectEntityDialog>(
                    [](SelectEntityDialog* d) { static_cast<QDialog*>(d)->reject(); });
                PressToolbox(IDC_DELETE_ENTITY);
            },
            [] {
                WhenModal<SelectEntityDialog>([](SelectEntityDialog* d) {
                    WhenModal<EntityPropertiesDialog>(
                        [](EntityPropertiesDialog* e) { static_cast<QDialog*>(e)->reject(); });
                    ChooseEntityRow(d, 0);
                });
                PressToolbox(IDC_EDIT_ENTITY);
            },
        };
        for (const auto& act : rows) {
            StartFromFixture();
            LeftDrag(hTopWnd, TopTile(600, 0), TopTile(1800, 1200));
            const std::vector<uint8_t> before = MapBytes();
            act();
            QCOMPARE(undoHistory.StepCount(), 1);
            QVERIFY(MapBytes() == before);
            ExpectItems("Undo Add Tiles", "Redo");
        }
    }

    // A drag that runs into the end of the floor table is applied up to that cell and
    // undone as one step.
    void dragStoppedByAFullTableIsOneStep() {
        for (int i = 0; i < MAX_FLOORS - 2; ++i)
            AddFloorTile(MapVertex{static_cast<int16_t>(-18000 + 600 * (i % 60)), 0,
                                   static_cast<int16_t>(6000 + 600 * (i / 60)), 0});
        RegenerateWalls();
        StartHistoryHere();
        const std::vector<uint8_t> before = MapBytes();
        DragFourTiles(); // two fit
        QCOMPARE(doc.numFloors, MAX_FLOORS);
        QVERIFY(!host->messages.empty()); // the full table was told
        QCOMPARE(undoHistory.StepCount(), 1);
        ExpectItems("Undo Add Tiles", "Redo");
        PressUndo(hTopWnd);
        QCOMPARE(doc.numFloors, MAX_FLOORS - 2);
        QVERIFY(MapBytes() == before);
    }

    // A file that is refused records no step and leaves the map as it was.
    void refusedOpenRecordsNothing() {
        QFile bad(TempPath("maps/bad.map"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a map at all");
        bad.close();
        for (const QString& path : {TempPath("maps/missing.map"), bad.fileName()}) {
            ResetDocument();
            StartHistoryHere();
            DragFourTiles();
            const std::vector<uint8_t> map = MapBytes();
            const QString field = frame->MapStateField()->text();
            chooserAnswers = {path};
            ChooseMenu(IDM_OPEN);
            QVERIFY2(!host->messages.empty(), qPrintable(path)); // the refusal is told
            QCOMPARE(undoHistory.StepCount(), 1);
            ExpectItems("Undo Add Tiles", "Redo");
            QVERIFY(MapBytes() == map);
            QCOMPARE(frame->MapStateField()->text(), field);
        }
    }

    // The field names the map last opened or saved and says "modified" while the map
    // differs from it; undoing back to that point clears it. Autosave, export and save
    // record no step.
    void statusFieldShowsTheNameAndWhetherModified() {
        QLabel* field = frame->MapStateField();
        QVERIFY(hStatusWnd->findChildren<QLabel*>().contains(field));
        QVERIFY(field->geometry().left() > frame->StatusLabel()->geometry().left());
        DragFourTiles();
        QVERIFY(field->text().endsWith(" (modified)"));

        chooserAnswers = {TempPath("maps/level.map")};
        ChooseMenu(IDM_SAVE);
        QCOMPARE(field->text(), QString("level.map"));
        QCOMPARE(undoHistory.StepCount(), 1);

        LeftDrag(hTopWnd, TopTile(0, 0), TopTile(600, 600));
        QCOMPARE(field->text(), QString("level.map (modified)"));
        Autosave();
        ChooseMenu(IDM_EXPORT_PSX);
        QCOMPARE(undoHistory.StepCount(), 2);
        QCOMPARE(field->text(), QString("level.map (modified)"));
        PressUndo(hTopWnd); // back to the saved map
        QCOMPARE(field->text(), QString("level.map"));
        PressUndo(hTopWnd); // before it
        QCOMPARE(field->text(), QString("level.map (modified)"));
        PressRedo(hTopWnd);
        QCOMPARE(field->text(), QString("level.map"));

        // Open names the other file and is clean; undoing the Open is not.
        chooserAnswers = {otherMap};
        ChooseMenu(IDM_OPEN);
        QCOMPARE(field->text(), QString("other.map"));
        ExpectItems("Undo Open", "Redo");
        PressUndo(hTopWnd);
        QCOMPARE(doc.numFloors, 4);
        QCOMPARE(field->text(), QString("other.map (modified)"));
        // The status line's own text is left as the commands set it.
        SetStatusText("Ready");
        PressRedo(hTopWnd);
        QCOMPARE(frame->StatusLabel()->text(), QString("Ready"));
    }
};

QTEST_MAIN(UndoRedoTest)
#include "undo_redo_test.moc"
