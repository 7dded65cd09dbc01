// topview_edit_test.cpp — editing in the top view with real mouse events: the
// pointer-to-world mapping, adding tiles by dragging, area selection, entity
// placement, panning, zooming and the status line position.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <set>
#include <utility>

#include "document/floors.h"
#include "tests/gui/top_view_test_setup.h"
#include "tests/support/recording_host.h"
#include "topview/screen_to_world.h"
#include "topview/top_view_edit.h"

namespace {

// Pixel of the 448 x 448 view over world (x, z) with the view at its start position.
QPoint PixelAt(double x, double z) {
    // With VIEW at 448 one pixel spans 5120 / 448, about 11.43 world units, and screen y grows
    // downward, so z is subtracted. The casts truncate, so PixelAt(300, 300) lands on (250, 197),
    // which ScreenToWorld reads back as (297, 308), inside the same 600-unit cell.
    const double unitsPerPixel = 5120.0 / VIEW;
    return QPoint(static_cast<int>(VIEW / 2 + x / unitsPerPixel), static_cast<int>(VIEW / 2 - z / unitsPerPixel));
}

// A pointer move carrying the given buttons and keys, as the window system sends it.
void MoveTo(QWidget* view, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton,
            Qt::KeyboardModifiers keys = Qt::NoModifier) {
    // The event's own button is NoButton because a move has no causing button; `buttons` is the
    // held state the view uses to tell a drag from a plain move. sendEvent delivers it
    // synchronously, so the view's state can be checked right after the call.
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(view->mapToGlobal(pos)), Qt::NoButton, buttons, keys);
    QApplication::sendEvent(view, &event);
}

// Left drag from one pixel to another (Shift held at the press when selecting).
void LeftDrag(QWidget* view, QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    // Only one move is sent between press and release, so the view sees the drag's end cell with
    // no positions in between.
    QTest::mousePress(view, Qt::LeftButton, keys, from);
    MoveTo(view, to, Qt::LeftButton, keys);
    QTest::mouseRelease(view, Qt::LeftButton, keys, to);
}

// Smallest-corner (x, z) of every floor polygon, in table order.
std::vector<std::pair<int, int>> TileOrigins() {
    std::vector<std::pair<int, int>> origins;
    for (int i = 0; i < doc.numFloors; i++) {
        // 32767 is the largest int16 coordinate, so the first corner always lowers both. The
        // minima are taken per axis, so for a polygon that is not an axis-aligned rectangle the
        // pair need not be one of its corners.
        int x = 32767, z = 32767;
        for (int k = 0; k < doc.floors[i].vertexCount; k++) {
            x = std::min<int>(x, doc.vertices[doc.floors[i].vertexIndex[k]].x);
            z = std::min<int>(z, doc.vertices[doc.floors[i].vertexIndex[k]].z);
        }
        origins.push_back({x, z});
    }
    return origins;
}

// Appends a floor polygon with the given corners straight into the tables.
int PutFloor(std::initializer_list<std::pair<int, int>> corners, int y = 0) {
    // Writes at the current count and bumps it. Every corner gets a fresh vertex even where it
    // coincides with another polygon's corner, every edge flag is set to 1, and the return value
    // is the new floor's index.
    MapPolygon& p = doc.floors[doc.numFloors];
    p = MapPolygon{};
    p.vertexCount = static_cast<int32_t>(corners.size());
    int k = 0;
    for (auto c : corners) {
        doc.vertices[doc.numVertices] = {static_cast<int16_t>(c.first), static_cast<int16_t>(y),
                                         static_cast<int16_t>(c.second), 0};
        p.vertexIndex[k] = static_cast<uint16_t>(doc.numVertices++);
        p.edgeFlags[k++] = 1;
    }
    p.textureState = TEXTURE_STATE_UNTEXTURED;
    return doc.numFloors++;
}

// Unlike PutFloor, this goes through AddFloorTile, giving it the tile's smallest corner as (x, y,
// z).
int PutTile(int x, int z, int y = 0) {
    return AddFloorTile({static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), 0});
}

// Appends a vertical wall quad along (xa, za)-(xb, zb) between heights y0 and y1.
int PutWall(int xa, int za, int xb, int zb, int y0, int y1) {
    // The corners run bottom a, bottom b, top b, top a, so the vertex order goes round the quad's
    // outline; each call appends four new side vertices.
    MapPolygon& w = ActiveWalls()[doc.numWalls];
    w = MapPolygon{};
    w.vertexCount = 4;
    const int corners[4][3] = {{xa, y0, za}, {xb, y0, zb}, {xb, y1, zb}, {xa, y1, za}};
    for (int k = 0; k < 4; k++) {
        ActiveSideVertices()[doc.numSideVertices] = {static_cast<int16_t>(corners[k][0]),
                                                    static_cast<int16_t>(corners[k][1]),
                                                    static_cast<int16_t>(corners[k][2]), 0};
        w.vertexIndex[k] = static_cast<uint16_t>(doc.numSideVertices++);
    }
    w.textureState = TEXTURE_STATE_UNTEXTURED;
    return doc.numWalls++;
}

// Answers the next modal dialog (the entity dialog) as a user pressing Cancel,
// after noting the position fields it opened with (X and Z by their control ids).
struct EntityDialogSeen {
    bool opened = false;
    QString x, z;
};
// The press or release that opens the dialog blocks in the dialog's modal loop, so the answer must
// come from a timer firing inside that loop. Arm this before that event. The timer is parented to
// qApp so it outlives this function, ticks every 20 ms until a modal QDialog is active, answers it
// and then schedules its own deletion, so only one dialog is answered. `seen` must stay alive
// until then.
void CancelNextEntityDialog(EntityDialogSeen* seen) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, seen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Ticks before the dialog appears do nothing and the poll keeps running.
        if (!dialog) return;
        seen->opened = true;
        if (auto* x = dialog->findChild<QLineEdit*>("1015")) seen->x = x->text();
        if (auto* z = dialog->findChild<QLineEdit*>("1016")) seen->z = z->text();
        // Clicking the Cancel button goes through the dialog's own reject path; when no such child
        // exists the dialog is rejected directly.
        if (auto* cancel = dialog->findChild<QPushButton*>("1023"))
            cancel->click();
        else
            dialog->done(QDialog::Rejected);
        // deleteLater rather than delete, since this runs inside the timer's own timeout handler.
        poll->deleteLater();
    });
    poll->start();
}
}  // namespace

// One view is created for the whole run and shared by every test, and init resets its state before
// each test. `host` records the messages the editor would show the user, and cleanup fails any
// test that produced one.
class TopViewEditTest : public QObject {
    Q_OBJECT
    ScopedRecordingHost host;
    QWidget* view = nullptr;

private slots:
    void initTestCase() {
        ResetDocument();
        // Set to a non-zero height before the view exists, so the check below shows that creating
        // the view resets the work plane.
        doc.workPlane.y = 77;
        view = CreateTestTopView();
        QVERIFY(view);  // the factory keeps the view in hTopWnd
        QCOMPARE(static_cast<int>(doc.workPlane.y), 0);  // a new view starts at height 0
        QVERIFY(ShowTopView(view));
    }
    void cleanupTestCase() { CloseTopView(view); }
    void init() {
        // Runs before every test, so each one starts from the same view state and an empty message
        // list.
        ResetTopViewState();
        host.Clear();
    }
    // The conditional keeps the failure text from indexing an empty message list when the check
    // passes.
    void cleanup() { QVERIFY2(host.messages.empty(), host.messages.empty() ? "" : host.messages[0].text.c_str()); }

    void screenToWorld_data() {
        QTest::addColumn<int>("mx");
        QTest::addColumn<int>("my");
        QTest::addColumn<int>("topX");
        QTest::addColumn<int>("topZ");
        QTest::addColumn<int>("wx");
        QTest::addColumn<int>("wz");
        QTest::newRow("centre") << 224 << 224 << 0 << 0 << 0 << 0;
        // In a 448-pixel view, 60 pixels right of centre is 60 x 5120 / 448 = 685.7, truncated to
        // 685. Up is positive z.
        QTest::newRow("right and up") << 284 << 164 << 0 << 0 << 685 << 685;
        QTest::newRow("left and down") << 164 << 284 << 0 << 0 << -685 << -685;
        // The centre reads TopX for x but -TopZ for z.
        QTest::newRow("centre shows TopX, -TopZ") << 224 << 224 << 1000 << 300 << 1000 << -300;
        QTest::newRow("top-left corner") << 0 << 0 << 0 << 0 << -2560 << 2560;
        // -234 pixels gives -2674.3. The expected -2674 shows truncation toward zero, not
        // flooring.
        QTest::newRow("left of the view during a drag") << -10 << 224 << 0 << 0 << -2674 << 0;
        // 223 pixels is about 2548 units, and adding 32000 passes 32767, so the result is clamped.
        // In the next row, -2560 - 32000 is clamped to -32768.
        QTest::newRow("clamped right") << 447 << 224 << 32000 << 0 << 32767 << 0;
        QTest::newRow("clamped left") << 0 << 224 << -32000 << 0 << -32768 << 0;
    }
    void screenToWorld() {
        QFETCH(int, mx);
        QFETCH(int, my);
        QFETCH(int, topX);
        QFETCH(int, topZ);
        QFETCH(int, wx);
        QFETCH(int, wz);
        doc.TopX = topX;
        doc.TopZ = topZ;
        int32_t x, z;
        ScreenToWorld(mx, my, VIEW, VIEW, &x, &z);
        QCOMPARE(x, wx);
        QCOMPARE(z, wz);
    }

    void screenToWorldClampsZ() {
        // The clamp comes before z is negated: 32000 + 2548 is clamped to 32767 and then negated
        // to -32767. So z runs from -32767 to 32768, while x runs from -32768 to 32767.
        doc.TopZ = 32000;  // the pointer below the centre reads beyond the 16-bit range
        int32_t x, z;
        ScreenToWorld(224, 447, VIEW, VIEW, &x, &z);
        QCOMPARE(z, -32767);
        doc.TopZ = -32000;
        ScreenToWorld(224, 0, VIEW, VIEW, &x, &z);
        QCOMPARE(z, 32768);  // -(-32768): the clamped value negated
    }

    void screenToWorldInWideView() {
        // Each axis spans 5120 units whatever the window's shape.
        int32_t x, z;
        // The two axes use different scales here. 448 pixels right of centre in the 896-wide view
        // is 2560 units (5.71 a pixel), and 224 pixels up is also 2560 (11.43 a pixel). In the
        // next call, 224 pixels right reads 1280 and 112 pixels below centre reads -1280.
        ScreenToWorld(896, 0, 896, 448, &x, &z);
        QCOMPARE(x, 2560);
        QCOMPARE(z, 2560);
        ScreenToWorld(672, 336, 896, 448, &x, &z);
        QCOMPARE(x, 1280);
        QCOMPARE(z, -1280);
    }

    void snapToCell_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("cell");
        // Cells are 600 wide. Positive values floor to a multiple of 600. Zero and negative values
        // truncate toward zero and then drop one more cell, so 0 and -5 give -600, and -600 and
        // -601 give -1200.
        QTest::newRow("0 belongs below") << 0 << -600;
        QTest::newRow("inside first positive cell") << 685 << 600;
        QTest::newRow("positive grid line belongs above") << 600 << 600;
        QTest::newRow("just below a line") << 1199 << 600;
        QTest::newRow("small negative") << -5 << -600;
        QTest::newRow("negative grid line belongs below") << -600 << -1200;
        QTest::newRow("inside a negative cell") << -601 << -1200;
        QTest::newRow("1") << 1 << 0;
    }
    void snapToCell() {
        QFETCH(int, w);
        QFETCH(int, cell);
        QCOMPARE(SnapToCell(w), cell);
    }

    void pressAtCentreStartsOnTheCellBelowLeft() {
        // At the press the rectangle is the single start cell. The centre reads (0, 0), which
        // snaps to cell (-600, -600), so x runs from -600 to 0 and z from the cell's top at 0 down
        // to -600.
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(224, 224));
        QCOMPARE(AddingTiles, 1);
        QCOMPARE(SelectingArea, 0);
        QCOMPARE(DragRect.x0, -600);
        QCOMPARE(DragRect.x1, 0);
        QCOMPARE(DragRect.z0, 0);
        QCOMPARE(DragRect.z1, -600);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(224, 224));
        // A release with no move in between adds the press rectangle's one cell and ends the
        // adding state.
        QCOMPARE(AddingTiles, 0);
    }

    void clickAddsTheOneTileUnderThePointer_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("z");
        QTest::newRow("centre") << QPoint(224, 224) << -600 << -600;
        QTest::newRow("right and up") << QPoint(284, 164) << 600 << 600;
    }
    void clickAddsTheOneTileUnderThePointer() {
        QFETCH(QPoint, pixel);
        QFETCH(int, x);
        QFETCH(int, z);
        // The new tile takes its height from the work plane, which the loop checks on every
        // corner.
        doc.workPlane.y = -192;
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, pixel);
        QCOMPARE(doc.numFloors, 1);
        QCOMPARE(TileOrigins()[0], std::make_pair(x, z));
        const MapPolygon& tile = doc.floors[0];
        std::set<std::pair<int, int>> corners;
        for (int k = 0; k < 4; k++) {
            const MapVertex& v = doc.vertices[tile.vertexIndex[k]];
            QCOMPARE(static_cast<int>(v.y), -192);
            corners.insert({v.x, v.z});
        }
        QCOMPARE(corners, (std::set<std::pair<int, int>>{{x, z}, {x + 600, z}, {x + 600, z + 600}, {x, z + 600}}));
        QCOMPARE(AddingTiles, 0);
    }

    void addingTilesRegeneratesWalls() {
        // A tile already standing 256 higher (smaller y) beside the new one: the
        // new tile's edge gets its walls when the release rebuilds them.
        PutTile(0, 0, -256);
        doc.workPlane.y = 0;
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, PixelAt(900, 300));
        QCOMPARE(doc.numFloors, 2);
        QCOMPARE(doc.numWalls, 2);
    }

    void dragAddsTheCellsUpToTheOneUnderThePointer_data() {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QList<QPoint>>("tiles");  // expected origins, in adding order
        // After a move, the rectangle's second corner is the pointer cell's corner of smallest x
        // and largest z (see dragRectFollowsThePointer). Cells are added from the smaller
        // coordinate up to, but not including, the larger, x outer and z inner. Here x0 = 0, x1 =
        // 1200, z0 = 600 and z1 = -600, giving columns 0 and 600 and rows -600 and 0.
        QTest::newRow("right and down: B's row and column left out")
            << QPointF(300, 300) << QPointF(1500, -900)
            << QList<QPoint>{{0, -600}, {0, 0}, {600, -600}, {600, 0}};
        // x1 = -1200 and z1 = 1800 against x0 = 0 and z0 = 600 give columns -1200 and -600 and
        // rows 600 and 1200.
        QTest::newRow("left and up: B's row and column in, A's out")
            << QPointF(300, 300) << QPointF(-900, 1500)
            << QList<QPoint>{{-1200, 600}, {-1200, 1200}, {-600, 600}, {-600, 1200}};
        QTest::newRow("within the start cell: nothing")
            << QPointF(300, 300) << QPointF(350, 330) << QList<QPoint>{};
        // The pointer cell (600, 0) puts z1 at 600, equal to z0, so the z range is empty and no
        // cell is added.
        QTest::newRow("one column to the right: the start cell only")
            << QPointF(300, 300) << QPointF(900, 300) << QList<QPoint>{};
        // Cell (600, 600) gives x1 = 600 and z1 = 1200, so exactly one column, 0, and one row,
        // 600.
        QTest::newRow("right and up one cell: the cell above A")
            << QPointF(300, 300) << QPointF(900, 900) << QList<QPoint>{{0, 600}};
    }
    void dragAddsTheCellsUpToTheOneUnderThePointer() {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QList<QPoint>, tiles);
        LeftDrag(view, PixelAt(from.x(), from.y()), PixelAt(to.x(), to.y()));
        QList<QPoint> added;
        for (auto origin : TileOrigins()) added.append(QPoint(origin.first, origin.second));
        QCOMPARE(added, tiles);
    }

    void dragRectFollowsThePointer() {
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, PixelAt(300, 300));
        MoveTo(view, PixelAt(1500, -900), Qt::LeftButton);
        // The press at (297, 308) set x0 = 0 and z0 = 600. The pointer reads (1497, -891), which
        // snaps to cell (1200, -1200), so x1 = 1200 and z1 = -1200 + 600.
        QCOMPARE(DragRect.x0, 0);
        QCOMPARE(DragRect.z0, 600);
        QCOMPARE(DragRect.x1, 1200);
        QCOMPARE(DragRect.z1, -600);
        MoveTo(view, PixelAt(-900, 1500), Qt::LeftButton);  // the rectangle may turn over
        // The pointer reads (-902, 1508), which is cell (-1200, 1200), so x1 = -1200 and z1 = 1200
        // + 600.
        QCOMPARE(DragRect.x1, -1200);
        QCOMPARE(DragRect.z1, 1800);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, PixelAt(-900, 1500));
    }

    void dragBeyondTheViewReadsOutsidePositions() {
        // While the button is held, positions left of the view keep counting.
        const QPoint outside(-60, PixelAt(300, -300).y());
        // The outside pixel's row reads z = -297, which is cell -600, so z1 = 0 and the rectangle
        // keeps to the start row.
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, PixelAt(300, 300));
        MoveTo(view, outside, Qt::LeftButton);
        QCOMPARE(DragRect.x1, -3600);  // (-60 - 224) x 5120 / 448 = -3245
        QCOMPARE(DragRect.z1, 0);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, outside);
        QCOMPARE(doc.numFloors, 6);  // columns -3600 .. -600 on the start row
    }

    void tilesStopAtTheEdgeOfTheWorld() {
        doc.TopX = 32300;
        // The start pixel reads about 30880, giving cell 30600 on row 0. The end reads beyond
        // 32767, is clamped, and snaps to 32400, so columns 30600 to 31800 are added.
        LeftDrag(view, QPoint(100, 200), QPoint(447, 260));
        QCOMPARE(DragRect.x1, 32400);  // the pointer reads 32767 at most
        QList<QPoint> added;
        for (auto origin : TileOrigins()) added.append(QPoint(origin.first, origin.second));
        QCOMPARE(added, (QList<QPoint>{{30600, 0}, {31200, 0}, {31800, 0}}));
        // The last cell's far side would leave the 16-bit range (its corners would
        // wrap to the other end of the world): a click there adds nothing.
        doc.numFloors = doc.numVertices = 0;
        // This press rectangle runs from x 32400 to 33000.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(447, 200));
        QCOMPARE(doc.numFloors, 0);
    }

    void shiftDragSelectsTheBlockWithItsWalls() {
        // A 3 x 2 block x 0..1800, z 0..1200, with walls inside and on its outline.
        for (int z = 0; z < 1200; z += 600)
            for (int x = 0; x < 1800; x += 600) PutTile(x, z, z == 0 ? 0 : -128);
        // The six block tiles are indices 0 to 5 (row z = 0 at height 0, row z = 600 at -128),
        // followed by floors 6, 7 and 8.
        const int besideBlock = PutTile(1800, 0);                                  // two corners outside
        const int oneCornerOut = PutFloor({{1200, 600}, {1800, 600}, {1800, 1300}, {1200, 1200}});
        const int triangle = PutFloor({{0, 0}, {600, 0}, {0, 600}});               // never drawn, still selected
        const int innerWall = PutWall(0, 600, 600, 600, -128, 0);
        const int outlineWall = PutWall(1800, 0, 1800, 600, -128, 0);
        const int outsideWall = PutWall(2400, 0, 2400, 600, -128, 0);
        doc.numSelected = 1;
        doc.selection[0] = {SELECT_FLOOR, besideBlock};  // replaced by the area selection

        // The press reads (297, 902), which is cell (0, 600), and the move reads (2091, -297),
        // which is cell (1800, -600). The selection uses the snapped rectangle x 0..1800, z
        // 0..1200, not the raw pointer box. A polygon counts only if all its corners lie inside,
        // edges included. The beside tile reaches x 2400, the next floor has a corner at z 1300,
        // and the outside wall stands at x 2400.
        LeftDrag(view, PixelAt(300, 900), PixelAt(2100, -300), Qt::ShiftModifier);

        QCOMPARE(SelectingArea, 0);
        QCOMPARE(doc.numFloors, 9);  // nothing added
        QList<QPair<int, int>> selected;
        // Floors come first in index order, then walls, and the earlier selection of the beside
        // tile is gone.
        for (int i = 0; i < doc.numSelected; i++) selected.append({doc.selection[i].kind, doc.selection[i].index});
        QList<QPair<int, int>> expected;
        for (int i = 0; i < 6; i++) expected.append({SELECT_FLOOR, i});
        expected.append({SELECT_FLOOR, triangle});
        expected.append({SELECT_WALL, innerWall});
        expected.append({SELECT_WALL, outlineWall});
        QCOMPARE(selected, expected);
        Q_UNUSED(oneCornerOut);
        Q_UNUSED(outsideWall);
    }

    void shiftClickInEmptyAreaClearsTheSelection() {
        PutTile(0, 0);
        doc.numSelected = 1;
        doc.selection[0] = {SELECT_FLOOR, 0};
        // The press rectangle is a single empty cell far from the tile, so the selection empties
        // and nothing is built.
        QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, PixelAt(-1500, -1500));
        QCOMPARE(doc.numSelected, 0);
        QCOMPARE(doc.numFloors, 1);
    }

    void shiftMattersOnlyAtThePress() {
        // The drag ends with Shift held yet builds the same four tiles as the first drag case,
        // because the mode was fixed at the press.
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, PixelAt(300, 300));
        MoveTo(view, PixelAt(1500, -900), Qt::LeftButton, Qt::ShiftModifier);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::ShiftModifier, PixelAt(1500, -900));
        QCOMPARE(doc.numFloors, 4);
        QCOMPARE(doc.numSelected, 0);
    }

    void placingAnEntityOpensTheDialogAtTheUnsnappedPosition() {
        // Set before the press, so the press starts neither adding tiles nor selecting.
        PlaceEntityPending = 1;
        EntityDialogSeen seen;
        // Must be armed before the release, which opens the modal dialog and returns only after it
        // closes.
        CancelNextEntityDialog(&seen);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(284, 164));
        QCOMPARE(AddingTiles, 0);
        QCOMPARE(SelectingArea, 0);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(284, 164));
        QVERIFY(seen.opened);
        // 685 is the raw ScreenToWorld reading of pixel (284, 164), not its snapped cell at 600.
        QCOMPARE(seen.x.toDouble(), 685.0);
        QCOMPARE(seen.z.toDouble(), 685.0);
        // Cancelling still clears the pending flag and creates no entity.
        QCOMPARE(PlaceEntityPending, 0);
        QCOMPARE(doc.numFloors, 0);
        QCOMPARE(doc.numEntities, 0);
        // The next click builds again.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, PixelAt(300, 300));
        QCOMPARE(doc.numFloors, 1);
    }

    void rightDragPansByAFixedStep() {
        QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, QPoint(200, 200));
        // The right press only records the pointer; the view does not move yet.
        QCOMPARE(TopLastMouseX, 200);
        QCOMPARE(TopLastMouseY, 200);
        MoveTo(view, QPoint(230, 200), Qt::RightButton);  // right: the map follows, TopX drops
        // A move pans by 5 x zoom units per axis, here 50 at the starting zoom of 10. The step
        // depends only on direction, so this 30-pixel move pans exactly 50. Moving right lowers
        // TopX and moving down lowers TopZ.
        QCOMPARE(doc.TopX, -50);
        QCOMPARE(doc.TopZ, 0);
        MoveTo(view, QPoint(231, 260), Qt::RightButton);  // right and down
        QCOMPARE(doc.TopX, -100);
        QCOMPARE(doc.TopZ, -50);
        MoveTo(view, QPoint(100, 100), Qt::RightButton);  // left and up
        QCOMPARE(doc.TopX, -50);
        QCOMPARE(doc.TopZ, 0);
        MoveTo(view, QPoint(100, 100), Qt::RightButton);  // no movement, no step
        QCOMPARE(doc.TopX, -50);
        // The last position is stored even when nothing moved.
        QCOMPARE(TopLastMouseX, 100);
        QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    }

    void panStepScalesWithZoomAndTruncates() {
        doc.zoom = 1.3;  // 5 x 1.3 = 6.5 per step
        QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, QPoint(200, 200));
        MoveTo(view, QPoint(201, 199), Qt::RightButton);
        // One pixel right and one up gives 6.5 each way, truncated to 6.
        QCOMPARE(doc.TopX, -6);
        QCOMPARE(doc.TopZ, 6);
        QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, QPoint(201, 199));
    }

    void panAtAnEnormousZoomHoldsAtTheEndOfTheRange() {
        doc.zoom = 1e12;  // a damaged map: one step is far beyond any 32-bit offset
        QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, QPoint(200, 200));
        MoveTo(view, QPoint(201, 199), Qt::RightButton);
        // 5 x 1e12 is beyond int32, and the offset is held at the end of the range rather than
        // wrapped.
        QCOMPARE(doc.TopX, INT32_MIN);
        QCOMPARE(doc.TopZ, INT32_MAX);
        QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, QPoint(201, 199));
    }

    void ctrlRightDragZoomsAndStopsAtTheFloor() {
        QTest::mousePress(view, Qt::RightButton, Qt::ControlModifier, QPoint(200, 200));
        // Each Ctrl move changes the zoom by 0.1 whatever its length: up adds, down subtracts.
        MoveTo(view, QPoint(200, 190), Qt::RightButton, Qt::ControlModifier);  // up: shows more
        QVERIFY(qFuzzyCompare(doc.zoom, 10.1));
        MoveTo(view, QPoint(250, 190), Qt::RightButton, Qt::ControlModifier);  // sideways: nothing
        QVERIFY(qFuzzyCompare(doc.zoom, 10.1));
        QCOMPARE(doc.TopX, 0);
        int y = 190;
        for (int i = 0; i < 150; i++) MoveTo(view, QPoint(250, ++y), Qt::RightButton, Qt::ControlModifier);
        // 150 downward steps would take 10.1 below zero, so the zoom stops at MIN_TOP_ZOOM. The
        // one upward move after that reads 0.2, which is 0.1 above it.
        QCOMPARE(doc.zoom, MIN_TOP_ZOOM);
        MoveTo(view, QPoint(250, 0), Qt::RightButton, Qt::ControlModifier);
        QVERIFY(qFuzzyCompare(doc.zoom, 0.2));
        QTest::mouseRelease(view, Qt::RightButton, Qt::ControlModifier, QPoint(250, 0));
    }

    void zoomingInBelowTheFloorKeepsTheZoom() {
        doc.zoom = 0.05;  // a map saved with a closer view than the floor
        QTest::mousePress(view, Qt::RightButton, Qt::ControlModifier, QPoint(200, 200));
        MoveTo(view, QPoint(200, 210), Qt::RightButton, Qt::ControlModifier);  // down: zoom in
        // A zoom already below the floor is neither raised to it nor lowered further, and zooming
        // out from there still adds the 0.1 step.
        QCOMPARE(doc.zoom, 0.05);
        MoveTo(view, QPoint(200, 200), Qt::RightButton, Qt::ControlModifier);  // up: zoom out
        QVERIFY(qFuzzyCompare(doc.zoom, 0.15));
        QTest::mouseRelease(view, Qt::RightButton, Qt::ControlModifier, QPoint(200, 200));
    }

    void otherRightDragStatesOnlyReportThePosition() {
        QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, QPoint(200, 200));
        // Shift with the right button, and right with middle, neither pan nor zoom, and
        // TopLastMouseX keeps the press value. The status line still shows the pointer position.
        MoveTo(view, QPoint(284, 164), Qt::RightButton, Qt::ShiftModifier);
        MoveTo(view, QPoint(284, 164), Qt::RightButton | Qt::MiddleButton);
        QCOMPARE(doc.TopX, 0);
        QCOMPARE(doc.zoom, 10.0);
        QCOMPARE(QString(StatusText()), QString("xy(685,685)"));
        QCOMPARE(TopLastMouseX, 200);
        QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, QPoint(284, 164));
    }

    void statusTextShowsThePointer_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("topX");
        QTest::addColumn<QString>("text");
        QTest::newRow("example") << QPoint(284, 164) << 0 << "xy(685,685)";
        // Each number is right-aligned in three characters. TopX -5 moves the centre's reading to
        // x = -5.
        QTest::newRow("small numbers right-aligned") << QPoint(224, 224) << -5 << "xy( -5,  0)";
        // Wider values take more room. Pixel (0, 447) reads -2560, and -(223 x 5120 / 448)
        // truncated to -2548.
        QTest::newRow("wide numbers") << QPoint(0, 447) << 0 << "xy(-2560,-2548)";
    }
    void statusTextShowsThePointer() {
        QFETCH(QPoint, pixel);
        QFETCH(int, topX);
        QFETCH(QString, text);
        doc.TopX = topX;
        MoveTo(view, pixel);
        QCOMPARE(QString(StatusText()), text);
        // A plain move with no button held never adds tiles.
        QCOMPARE(doc.numFloors, 0);
    }
};

// QTEST_MAIN supplies main, which creates the QApplication the view needs and runs each private
// slot. The moc include is required because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TopViewEditTest)
#include "topview_edit_test.moc"
