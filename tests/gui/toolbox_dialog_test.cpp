// toolbox_dialog_test.cpp — the toolbox's controls, height and texture commands, its
// entity commands and the contour widget, driven with real mouse and key events.
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "document/floors.h"
#include "document/map_document.h"
#include "document/undo_history.h"
#include "shell/frame_views.h"
#include "tests/gui/toolbox_test_helpers.h"
#include "tests/support/recording_host.h"
#include "toolbox/contour_widget.h"
#include "toolbox/entity_dialogs.h"
#include "toolbox/toolbox_dialog.h"
#include "ui/dialog_units.h"

namespace {

// Finds the child whose object name is the decimal form of `id`, so dialog controls must be named
// that way; `findChild` gives nullptr when no child of type `T` has that name.
template <typename T>
T* Child(QWidget* parent, int id) {
    return parent->findChild<T*>(QString::number(id));
}

// Appends an entity by resetting the slot at `numEntities`, giving it an id equal to its index and
// then raising the count, so ids run 0, 1, 2… as the delete and copy tests expect; `qstrncpy` cuts
// the name to fit and ends it with a null.
void AddEntityNamed(const char* name) {
    Entity& e = doc.entities[doc.numEntities];
    e = Entity{};
    e.id = doc.numEntities++;
    qstrncpy(e.name, name, sizeof e.name);
}

// A 600 x 600 floor quad at height 0 with its corner at (x, z).
int AddTile(int x, int z) {
    // `AddFloorTile` signals a full floor table with a negative index; `qFatal` stops the whole
    // run rather than letting a test index floors with it.
    int f = AddFloorTile(MapVertex{(int16_t)x, 0, (int16_t)z, 0});
    if (f < 0) qFatal("no room for a tile");
    return f;
}

}  // namespace

// Each test gets a fresh document and a fresh toolbox from `init`, which `cleanup` deletes; `host`
// records the messages and beeps the toolbox produces, and `host.Clear()` in `init` keeps those
// counts per test.
class ToolboxDialogTest : public QObject {
    Q_OBJECT

    ScopedRecordingHost host;
    // Points at the global `hToolboxDlg` made by `CreateToolbox`; the test owns it and deletes it
    // in `cleanup`.
    ToolboxDialog* box = nullptr;

    // Null when the control with that id is not a push button, such as the height edit.
    QPushButton* Button(int id) { return qobject_cast<QPushButton*>(box->Control(id)); }
    void Click(int id) { QTest::mouseClick(Button(id), Qt::LeftButton); }
    QString HeightText() { return qobject_cast<QLineEdit*>(box->Control(IDC_HEIGHT_EDIT))->text(); }
    // Reads the height through the floor's vertex index table, so a change made through a shared
    // vertex shows here too.
    int16_t CornerHeight(int floor, int corner) { return doc.vertices[doc.floors[floor].vertexIndex[corner]].y; }
    // Appends to the selection with no check for repeats; the order entries are added is the order
    // the toolbox sees them.
    void Select(int32_t kind, int32_t index) { doc.selection[doc.numSelected++] = {kind, index}; }

private slots:
    // The document is reset before the toolbox is created so the toolbox reads the new state;
    // `ActiveEdge` and `PlaceEntityPending` are globals that some tests change, so they are put
    // back here; waiting for exposure lets focus and mouse events reach real widgets.
    void init() {
        ResetDocument();
        host.Clear();
        ActiveEdge = 0;
        PlaceEntityPending = 0;
        CreateToolbox(nullptr);
        box = hToolboxDlg;
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
    }
    // The globals are nulled after the delete so no later test or `CreateToolbox` call sees a
    // pointer to the deleted dialog or to the contour widget that went with it.
    void cleanup() {
        delete box;
        box = nullptr;
        hToolboxDlg = nullptr;
        hContourWnd = nullptr;
    }

    // Positions are given in dialog units and turned into pixels with the base units of the
    // toolbox's own font, so the table holds the same numbers at any font size.
    void controlsSitAtTheirDialogUnitPlaces() {
        QSize base = DialogBaseUnits(box->font());
        QCOMPARE(box->size(), DialogRect(base, 0, 0, 296, 127).size());
        QCOMPARE(box->windowTitle(), QString("Toolbox"));
        struct Row {
            int id;
            const char* text;
            int x, y, w, h;
        } rows[] = {
            {IDC_HEIGHT_EDIT, "", 14, 51, 22, 13},
            {IDC_UP, "Up", 14, 68, 22, 30},
            {IDC_DOWN, "Dn", 14, 18, 22, 30},
            {IDC_CONTOUR_FRAME, nullptr, 39, 19, 92, 78},
            {IDC_ASSIGN, "Assign To Selected", 39, 98, 91, 14},
            {IDC_SWITCH_VERTICES, "Switch Vertices", 153, 36, 62, 12},
            {IDC_ROTATE_TEXTURE, "Rotate Texture", 153, 49, 62, 12},
            {IDC_ADD_ENTITY, "Add Entity", 215, 36, 62, 12},
            {IDC_DELETE_ENTITY, "Delete Entity", 215, 49, 62, 12},
            {IDC_FLIP_V, "Flip Texture (V)", 153, 62, 62, 12},
            {IDC_EDIT_ENTITY, "Edit Entity", 215, 62, 62, 12},
            {IDC_COPY_ENTITY, "Copy Entity", 215, 75, 62, 12},
            {IDC_FLIP_H, "Flip Texture (H)", 153, 75, 62, 12},
        };
        for (const Row& row : rows) {
            QWidget* control = box->Control(row.id);
            QVERIFY2(control, qPrintable(QString::number(row.id)));
            QCOMPARE(control->geometry(), DialogRect(base, row.x, row.y, row.w, row.h));
            // Only push buttons have their text compared, so the edit's empty text and the frame's
            // nullptr text are never checked.
            if (auto* button = qobject_cast<QPushButton*>(control)) QCOMPARE(button->text(), QString(row.text));
        }
        QVERIFY(Button(IDC_ASSIGN)->isDefault());
        QCOMPARE(box->findChildren<QGroupBox*>().size(), 2);
        // The contour widget covers the inside of the sunken frame.
        QVERIFY(hContourWnd);
        QRect frame = box->Control(IDC_CONTOUR_FRAME)->geometry();
        QVERIFY(frame.contains(hContourWnd->geometry()));
        // The 4-pixel allowance leaves room for a 2-pixel border on each side of the sunken frame.
        QVERIFY(hContourWnd->width() >= frame.width() - 4 && hContourWnd->height() >= frame.height() - 4);
        QVERIFY(hContourWnd->isVisible());
    }

    void tabWalksTheControlsAndEnterAssigns() {
        QWidget* edit = box->Control(IDC_HEIGHT_EDIT);
        box->activateWindow();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        const int order[] = {IDC_UP, IDC_DOWN, IDC_ASSIGN, IDC_SWITCH_VERTICES, IDC_ROTATE_TEXTURE, IDC_ADD_ENTITY};
        for (int id : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), box->Control(id));
        }
        // Typing alone changes nothing; Enter in the height box takes the typed height,
        // then presses "Assign To Selected" with it.
        int f = AddTile(0, 0);
        Select(SELECT_FLOOR, f);
        // The editing height starts at -256 so the check after typing shows that typing alone left
        // it unchanged.
        SendToolboxCommand(CMD_SET_HEIGHT, -256);
        edit->setFocus();
        // Ctrl+A selects the text already in the box, so "999" replaces it instead of being added
        // to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "999");
        QCOMPARE(doc.workPlane.y, (int16_t)-256);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(doc.workPlane.y, (int16_t)999);
        for (int c = 0; c < 4; ++c) QCOMPARE(CornerHeight(f, c), (int16_t)999);
        // Escape neither closes nor hides the toolbox.
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(box->isVisible());
    }

    // The height box read on Enter and on leaving it: a whole 16-bit number is taken
    // (box, contour line, no undo step); anything else puts the height back and beeps.
    void heightBoxTakesTypedHeights() {
        // The accepted rows span the full int16 range, -32768 to 32767, and a leading space is
        // allowed; 32768 and -40000 are out of range and "12ab" and "" are not numbers, so each of
        // these restores -768 with one beep; Tab checks the leave-the-box path.
        struct Row {
            const char* typed;
            bool byEnter;
            int height; // the editing height afterwards (start -768)
            bool beeps;
        } rows[] = {
            {"-128", true, -128, false},  {"-128", false, -128, false}, {" 4000", true, 4000, false},
            {"32767", false, 32767, false}, {"-32768", true, -32768, false}, {"32768", true, -768, true},
            {"-40000", false, -768, true}, {"12ab", true, -768, true},   {"", true, -768, true},
            {"", false, -768, true},      {"-768", false, -768, false},
        };
        auto* edit = qobject_cast<QLineEdit*>(box->Control(IDC_HEIGHT_EDIT));
        box->activateWindow();
        for (const Row& row : rows) {
            const QByteArray what = QByteArray(row.typed) + (row.byEnter ? " + Enter" : " + Tab");
            // Every row starts from -768 with an empty history and no beeps, so each row's beep
            // count and undo state belong to that row alone.
            SendToolboxCommand(CMD_SET_HEIGHT, -768);
            undoHistory.Reset();
            host.Clear();
            edit->setFocus();
            QTRY_VERIFY(edit->hasFocus());
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            // Delete after Ctrl+A empties the box, so the rows that type nothing really leave it
            // empty.
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, row.typed);
            QTest::keyClick(edit, row.byEnter ? Qt::Key_Return : Qt::Key_Tab);
            QVERIFY2(doc.workPlane.y == row.height, what);
            QVERIFY2(edit->text() == QString::number(row.height), what);
            QVERIFY2(host.beeps.size() == (row.beeps ? 1u : 0u), what);
            QVERIFY2(!undoHistory.CanUndo(), what);
        }
        // The contour widget draws the taken height.
        QVERIFY(hContourWnd);
        SendToolboxCommand(CMD_SET_HEIGHT, 0);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "-8192");
        QTest::keyClick(edit, Qt::Key_Return);
        const QImage contour = hContourWnd->grab().toImage();
        // -8192 is the top of the contour range, row 0 (see `clickRowsGiveHeights`), so the line
        // is white at the top of the widget.
        QCOMPARE(contour.pixel(contour.width() / 2, 0), qRgb(255, 255, 255));
    }

    // Ten quick Up clicks on one floor's edge undo as one step.
    void tenUpClicksAreOneUndoStep() {
        int f = AddTile(0, 0);
        Select(SELECT_FLOOR, f);
        undoHistory.Reset();
        for (int i = 0; i < 10; ++i) Click(IDC_UP);
        // Each Up adds 64: 10 × 64 = 640 on corner 0, which lies on the default edge 0 together
        // with corner 1.
        QCOMPARE(CornerHeight(f, 0), (int16_t)640);
        QCOMPARE(undoHistory.StepCount(), 1);
        QVERIFY(undoHistory.Undo());
        for (int c = 0; c < 4; ++c) QCOMPARE(CornerHeight(f, c), (int16_t)0);
    }

    void upAndDnStopAtTheLimits() {
        struct Row {
            // From 8191, one step of 64 reaches 8255 and the second is refused, so 8191 is the
            // last height a step may start from; starting at 0, only one click is made.
            int start, button, once;
        } rows[] = {{8191, IDC_UP, 8255}, {-8191, IDC_DOWN, -8255}, {0, IDC_UP, 64}, {0, IDC_DOWN, -64}};
        for (const Row& row : rows) {
            SendToolboxCommand(CMD_SET_HEIGHT, row.start);
            QCOMPARE(HeightText(), QString::number(row.start));
            Click(row.button);
            QCOMPARE((int)doc.workPlane.y, row.once);
            QCOMPARE(HeightText(), QString::number(row.once));
            if (row.start != 0) {  // beyond the limit: nothing
                Click(row.button);
                QCOMPARE((int)doc.workPlane.y, row.once);
            }
        }
    }

    void upMovesTheActiveEdgeOfALoneFloor() {
        int f = AddTile(0, 0);
        int other = AddTile(600, 0);
        // Edge 1 is corners 1 and 2: both are set to the new editing height, 0 + 64, so corner 2
        // drops from 500 to 64 instead of rising to 564.
        doc.vertices[doc.floors[f].vertexIndex[2]].y = 500;  // takes the height itself, not +64
        Select(SELECT_FLOOR, f);
        ActiveEdge = 1;
        Click(IDC_UP);
        const int16_t expected[4] = {0, 64, 64, 0};
        for (int c = 0; c < 4; ++c) QCOMPARE(CornerHeight(f, c), expected[c]);
        QVERIFY2(doc.numWalls > 0, "walls are regenerated after the edge moved");

        // Two polygons selected: only the editing height changes.
        Select(SELECT_FLOOR, other);
        // After the Up the editing height is 64, so Down gives 64 - 64 = 0 and leaves both floors
        // alone, because two polygons are selected.
        Click(IDC_DOWN);
        QCOMPARE((int)doc.workPlane.y, 0);
        for (int c = 0; c < 4; ++c) QCOMPARE(CornerHeight(f, c), expected[c]);
        for (int c = 0; c < 4; ++c) QCOMPARE(CornerHeight(other, c), (int16_t)0);
    }

    void switchVerticesFourTimesComesBackToTheSameEdge() {
        int f = AddTile(0, 0);
        Select(SELECT_FLOOR, f);
        for (int press = 1; press <= 4; ++press) {
            Click(IDC_SWITCH_VERTICES);
            // `ActiveEdge` climbs to 4 without wrapping, yet the Down below moves corners 0 and 1,
            // just as edge 0 does.
            QCOMPARE(ActiveEdge, press);
        }
        Click(IDC_DOWN);  // edge 0: corners 0 and 1
        // Down from 0 sets corners 0 and 1 to -64 and leaves the far edge at 0.
        const int16_t expected[4] = {-64, -64, 0, 0};
        for (int c = 0; c < 4; ++c) QCOMPARE(CornerHeight(f, c), expected[c]);
    }

    void assignSetsSelectedFloorQuadsOnly() {
        // b borders the unselected tile, so a wall rises between them.
        int a = AddTile(0, 0), b = AddTile(600, 0), unselected = AddTile(1200, 0), triangle = AddTile(3000, 0);
        doc.floors[triangle].vertexCount = 3;
        Select(SELECT_FLOOR, a);
        // A wall entry mixed into the selection shows that entries which are not floors are
        // skipped.
        Select(SELECT_WALL, 0);
        Select(SELECT_FLOOR, b);
        Select(SELECT_FLOOR, triangle);
        SendToolboxCommand(CMD_SET_HEIGHT, -640);
        Click(IDC_ASSIGN);
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(CornerHeight(a, c), (int16_t)-640);
            QCOMPARE(CornerHeight(b, c), (int16_t)-640);
            QCOMPARE(CornerHeight(triangle, c), (int16_t)0);
            QCOMPARE(CornerHeight(unselected, c), (int16_t)0);
        }
        // `b` now sits at -640 beside `unselected` at 0, so wall regeneration puts a wall between
        // them.
        QVERIFY(doc.numWalls > 0);
    }

    void textureButtonsTurnAndMirrorTheSelection() {
        struct Row {
            int button;
            // Example: a rotate gives new pair 0 from old pair 1, turning u 0.1, 0.3, 0.5, 0.7
            // into 0.3, 0.5, 0.7, 0.1; Flip V swaps pairs 0↔2 and 1↔3, and Flip H swaps 0↔1 and
            // 2↔3.
            int from[4];  // new pair k comes from old pair from[k]
        } rows[] = {
            {IDC_ROTATE_TEXTURE, {1, 2, 3, 0}}, {IDC_FLIP_V, {2, 3, 0, 1}}, {IDC_FLIP_H, {1, 0, 3, 2}}};
        const TexCoord odd[4] = {{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}, {0.7, 0.8}};
        int f = AddTile(0, 0);
        Select(SELECT_FLOOR, f);
        for (const Row& row : rows) {
            // The coordinates are put back before each button, so each row tests one button alone,
            // not the sum of the ones before it.
            for (int k = 0; k < 4; ++k) doc.floors[f].uv[k] = odd[k];
            Click(row.button);
            for (int k = 0; k < 4; ++k) QCOMPARE(doc.floors[f].uv[k].u, odd[row.from[k]].u);
        }
        for (int k = 0; k < 4; ++k) doc.floors[f].uv[k] = odd[k];
        // Four quarter turns must give back the start; this time `v` is compared, which the table
        // did not check.
        for (int i = 0; i < 4; ++i) Click(IDC_ROTATE_TEXTURE);
        for (int k = 0; k < 4; ++k) QCOMPARE(doc.floors[f].uv[k].v, odd[k].v);
    }

    void setHeightTakesTheLowSixteenBits() {
        // 0x1FFC0 keeps only its low word 0xFFC0, which as int16 is 65472 - 65536 = -64.
        SendToolboxCommand(CMD_SET_HEIGHT, 0x1FFC0);  // low word 0xFFC0 = -64
        QCOMPARE((int)doc.workPlane.y, -64);
        QCOMPARE(HeightText(), QString("-64"));
        SendToolboxCommand(CMD_CREATE_CONTOUR, 0);  // placing again keeps the one widget
        QCOMPARE(box->findChildren<ContourWidget*>().size(), 1);
        SendToolboxCommand(2, 0);  // the cancel id is ignored
        QVERIFY(box->isVisible());
    }

    void contourClickSetsTheHeightShown() {
        QWidget* contour = hContourWnd;
        int h = contour->height();
        // Row 0 at the top is the lowest height, -8192; the bottom row's height comes from the
        // same `ContourHeightAtRow` the widget uses.
        QTest::mouseClick(contour, Qt::LeftButton, {}, QPoint(5, 0));
        QCOMPARE((int)doc.workPlane.y, -8192);
        QCOMPARE(HeightText(), QString("-8192"));
        QTest::mouseClick(contour, Qt::LeftButton, {}, QPoint(5, h - 1));
        QCOMPARE((int)doc.workPlane.y, (int)ContourHeightAtRow(h - 1, h));
        QCOMPARE(HeightText(), QString::number(doc.workPlane.y));
        // The right button does nothing.
        QTest::mouseClick(contour, Qt::RightButton, {}, QPoint(5, h / 2));
        QCOMPARE((int)doc.workPlane.y, (int)ContourHeightAtRow(h - 1, h));
    }

    void editAndCopyWithoutEntitiesTellTheUser() {
        for (int button : {IDC_EDIT_ENTITY, IDC_COPY_ENTITY}) {
            host.Clear();
            Click(button);
            // Each button gives exactly one message, because `host` is cleared for every pass of
            // the loop.
            QCOMPARE(host.messages.size(), size_t(1));
            QCOMPARE(host.messages[0].text,
                     std::string("No Entities defined.  We (the overlords) suggest you define some first."));
            QCOMPARE(host.messages[0].caption, std::string("Minor Problem with attempted edit"));
            QCOMPARE(host.messages[0].icon, ICON_INFORMATION);
            QVERIFY(host.messages[0].ownedByFrame);
        }
    }

    void deleteRenumbersTheEntitiesAfterIt() {
        for (const char* n : {"A", "B", "C"}) AddEntityNamed(n);
        // The handler is armed before the click that opens the dialog; it clicks the button named
        // "1" with row 0 selected, deleting "A".
        WhenModal<SelectEntityDialog>([](SelectEntityDialog* d) {
            auto* list = Child<QListWidget>(d, IDC_SELECT_LIST);
            QCOMPARE(list->count(), 3);
            QCOMPARE(list->currentRow(), 0);  // the first item starts selected
            QTest::mouseClick(Child<QPushButton>(d, 1), Qt::LeftButton);
        });
        Click(IDC_DELETE_ENTITY);
        QCOMPARE(doc.numEntities, 2);
        // The entities after the deleted one move down one place and get new ids equal to their
        // new indices.
        QCOMPARE(QString(doc.entities[0].name), QString("B"));
        QCOMPARE(doc.entities[0].id, 0);
        QCOMPARE(QString(doc.entities[1].name), QString("C"));
        QCOMPARE(doc.entities[1].id, 1);
    }

    void copyIsListedLastUnderTheSameName() {
        for (const char* n : {"Torch", "Crate"}) AddEntityNamed(n);
        WhenModal<SelectEntityDialog>([](SelectEntityDialog* d) {
            auto* list = Child<QListWidget>(d, IDC_SELECT_LIST);
            list->setCurrentRow(0);
            QTest::mouseClick(Child<QPushButton>(d, 1), Qt::LeftButton);
        });
        Click(IDC_COPY_ENTITY);
        // The copy of row 0, "Torch", is added at index 2 with id 2 and keeps its name, as the
        // listing below shows.
        QCOMPARE(doc.numEntities, 3);
        QCOMPARE(doc.entities[2].id, 2);
        QStringList listed;
        WhenModal<SelectEntityDialog>([&listed](SelectEntityDialog* d) {
            auto* list = Child<QListWidget>(d, IDC_SELECT_LIST);
            for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
            // Escape closes the list without a choice, which `ChooseEntity` reports as -1.
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QCOMPARE(ChooseEntity(), -1);
        QCOMPARE(listed, QStringList({"Torch", "Crate", "Torch"}));
    }

    void selectEntityWithAnEmptyListCannotBeConfirmed() {
        bool stayedOpen = false;
        WhenModal<SelectEntityDialog>([this, &stayedOpen](SelectEntityDialog* d) {
            // Button "1" with nothing in the list leaves the dialog open and warns; button "2"
            // then closes it without a choice.
            QTest::mouseClick(Child<QPushButton>(d, 1), Qt::LeftButton);
            stayedOpen = d->isVisible();
            QTest::mouseClick(Child<QPushButton>(d, 2), Qt::LeftButton);
        });
        QCOMPARE(ChooseEntity(), -1);
        QVERIFY(stayedOpen);
        // Only the warning is recorded, so closing with button "2" adds no message of its own.
        QCOMPARE(host.messages.size(), size_t(1));
        QCOMPARE(host.messages[0].text,
                 std::string("No Entity Selected.  Please select an entity from the list provided"));
        QCOMPARE(host.messages[0].caption, std::string("Duh!!! Stupid user problemette encountered !"));
        QCOMPARE(host.messages[0].icon, ICON_WARNING);
    }

    void addEntityArmsTheTopViewUnlessTheTableIsFull() {
        Click(IDC_ADD_ENTITY);
        // Add Entity only arms placement in the top view (1) and shows no message while the table
        // has room.
        QCOMPARE(PlaceEntityPending, 1);
        QVERIFY(host.messages.empty());
        PlaceEntityPending = 0;
        // The count alone is raised to the maximum; that is enough to make the toolbox refuse,
        // keep `PlaceEntityPending` at 0 and show the "Entity Table Full" message.
        doc.numEntities = MAX_ENTITIES;
        Click(IDC_ADD_ENTITY);
        QCOMPARE(PlaceEntityPending, 0);
        QCOMPARE(host.messages.size(), size_t(1));
        QCOMPARE(host.messages[0].caption, std::string("Entity Table Full"));
    }
};

// The contour widget on its own, 127 pixels high.
class ContourWidgetTest : public QObject {
    Q_OBJECT
    ContourWidget* contour = nullptr;

private slots:
    // The widget is 127 pixels high, the height the row and height tables below are worked out
    // for.
    void init() {
        ResetDocument();
        contour = new ContourWidget;
        contour->resize(80, 127);
        contour->show();
        QVERIFY(QTest::qWaitForWindowExposed(contour));
    }
    void cleanup() { delete contour; }

    void clickRowsGiveHeights() {
        struct Row {
            int y, height;
        } rows[] = {{0, -8192}, {126, 7936}, {64, 0}, {1, -8064}, {63, -128}};
        for (const Row& row : rows) {
            QTest::mouseClick(contour, Qt::LeftButton, {}, QPoint(10, row.y));
            QCOMPARE((int)doc.workPlane.y, row.height);
        }
        // A double click does nothing.
        doc.workPlane.y = 5;
        // The double click is sent directly and the height is preset to 5, so any change it made
        // would show.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(10, 100), contour->mapToGlobal(QPointF(10, 100)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(contour, &dbl);
        QCOMPARE((int)doc.workPlane.y, 5);
    }

    void lineRowFollowsTheHeight() {
        struct Row {
            int height, row;
        } rows[] = {{0, 64}, {-8192, 0}, {7936, 126}, {-128, 63}, {8191, 127}, {8255, 128}, {-8255, 0}, {-8400, -1}};
        for (const Row& row : rows) QCOMPARE(ContourLineRow(row.height, 127), row.row);

        for (int height : {0, -8192, 4096}) {
            doc.workPlane.y = (int16_t)height;
            QImage image = contour->grab().toImage();
            int line = ContourLineRow(height, 127);
            for (int y = 0; y < image.height(); ++y) {
                QRgb expected = y == line ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                QCOMPARE(image.pixel(0, y), expected);
                QCOMPARE(image.pixel(image.width() - 1, y), expected);
            }
        }
        // A height past the bottom leaves the whole field black.
        doc.workPlane.y = 8191;
        QImage image = contour->grab().toImage();
        for (int y = 0; y < image.height(); ++y) QCOMPARE(image.pixel(40, y), qRgb(0, 0, 0));
    }
};

// Both test objects share one QApplication; their results are OR-ed so any failure gives a nonzero
// exit, and each object is destroyed before the next runs.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int status = 0;
    {
        ToolboxDialogTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        ContourWidgetTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "toolbox_dialog_test.moc"
