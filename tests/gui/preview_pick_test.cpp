// preview_pick_test.cpp — colour-coded picking in the preview and the Shift-click
// selection toggle, driven by real mouse events on a standalone preview.
#include <GL/gl.h>

#include <QtTest>

#include "preview/pick_code.h"
#include "preview/preview_pick.h"
#include "preview_test_scene.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"
#include "ui/editing_state.h"

using scene::P3;

namespace {
constexpr int W = 400, H = 300;
const QPoint BACKGROUND(5, 5); // top-left corner: sky above everything in the scene
} // namespace

class PreviewPickTest : public QObject {
    Q_OBJECT
    ScopedRecordingHost host;
    PreviewWidget* view = nullptr;

    // Three floor tiles side by side (heights 64, 0, -64) seen from above, and two
    // walls side by side far behind them.
    void BuildScene() {
        doc.previewY = 400; // eye 400 above the floor
        P3 c[4];
        scene::Tile(c, -900, 64, -1800);
        scene::AddFloor(c, 4);
        scene::Tile(c, -300, 0, -1800);
        scene::AddFloor(c, 4);
        scene::Tile(c, 300, -64, -1800);
        scene::AddFloor(c, 4);
        scene::Upright(c, -600, 0, -1400, -600, -3000);
        scene::AddWall(c, 4);
        scene::Upright(c, 0, 600, -1400, -600, -3000);
        scene::AddWall(c, 4);
    }
    QPoint FloorCentre(int i) { return scene::Project(-600 + 600 * i, 0, -1500, W, H); }
    QPoint WallCentre(int j) { return scene::Project(-300 + 600 * j, -1000, -3000, W, H); }

    // Picks at a client position; returns the result and the colour left at that pixel.
    int PickAt(QPoint pos, PickHit* hit, PickColour* drawn) {
        int glY = H - 1 - pos.y();
        int result = PickPolygonAt(pos.x(), glY, hit);
        glReadPixels(pos.x(), glY, 1, 1, GL_RED, GL_UNSIGNED_BYTE, &drawn->red);
        glReadPixels(pos.x(), glY, 1, 1, GL_GREEN, GL_UNSIGNED_BYTE, &drawn->green);
        glReadPixels(pos.x(), glY, 1, 1, GL_BLUE, GL_UNSIGNED_BYTE, &drawn->blue);
        return result;
    }

  private slots:
    void initTestCase() {
        view = scene::ShowPreview(W, H);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QCOMPARE(view->width(), W);
    }
    void cleanupTestCase() { delete view; }
    void init() {
        ResetDocument();
        host.Clear();
    }

    void CodeColourLayout() {
        PickColour c = PickCodeColour(1); // floor 0
        QCOMPARE((QList<int>{c.red, c.green, c.blue}), (QList<int>{0, 0, 1}));
        c = PickCodeColour(256); // floor 255
        QCOMPARE((QList<int>{c.red, c.green, c.blue}), (QList<int>{0, 1, 0}));
        c = PickCodeColour(0x123456);
        QCOMPARE((QList<int>{c.red, c.green, c.blue}), (QList<int>{0x12, 0x34, 0x56}));

        PickHit hit{7, 7};
        QCOMPARE(DecodePickColour(PickColour{0, 0, 0}, 3, 2, &hit), 0);
        QCOMPARE(hit.kind, 0);
        QCOMPARE(hit.index, 0);
        QCOMPARE(DecodePickColour(PickColour{0, 0, 3}, 3, 2, &hit), 1);
        QCOMPARE(hit.index, 2);
        QCOMPARE(DecodePickColour(PickColour{0, 0, 4}, 3, 2, &hit), 2);
        QCOMPARE(hit.index, 0);
        // A code past the last wall is no hit and leaves the hit alone.
        hit = PickHit{7, 7};
        QCOMPARE(DecodePickColour(PickColour{0, 0, 6}, 3, 2, &hit), 0);
        QCOMPARE(hit.kind, 7);
        QCOMPARE(DecodePickColour(PickColour{1, 0, 0}, 3, 2, &hit), 0);
    }

    void PickCodesOfFloorsAndWalls_data() {
        QTest::addColumn<int>("target"); // 0..2 floors, 10..11 walls, -1 background
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("blue");
        QTest::newRow("floor 0") << 0 << 1 << 0 << 1;
        QTest::newRow("floor 2") << 2 << 1 << 2 << 3;
        QTest::newRow("wall 0") << 10 << 2 << 0 << 4;
        QTest::newRow("second wall of two, three floors") << 11 << 2 << 1 << 5;
        QTest::newRow("background") << -1 << 0 << 0 << 0;
    }
    void PickCodesOfFloorsAndWalls() {
        QFETCH(int, target);
        QFETCH(int, kind);
        QFETCH(int, index);
        QFETCH(int, blue);
        BuildScene();
        QPoint pos = target < 0 ? BACKGROUND : target >= 10 ? WallCentre(target - 10) : FloorCentre(target);
        PickHit hit{9, 9};
        PickColour drawn{9, 9, 9};
        QCOMPARE(PickAt(pos, &hit, &drawn), kind);
        QCOMPARE(hit.kind, kind);
        QCOMPARE(hit.index, index);
        QCOMPARE((QList<int>{drawn.red, drawn.green, drawn.blue}), (QList<int>{0, 0, blue}));
    }

    // Codes above 255 go through the green byte: the pass must read back exact bytes.
    void CodeBeyondOneByte() {
        P3 c[4];
        for (int i = 0; i < 299; ++i) { // tiles behind the camera
            scene::Tile(c, 0, 0, 2000);
            scene::AddFloor(c, 4);
        }
        scene::Upright(c, -300, 300, -300, 200, -1000);
        scene::AddFloor(c, 4);
        PickHit hit{};
        PickColour drawn{};
        QCOMPARE(PickAt(scene::Project(0, -50, -1000, W, H), &hit, &drawn), 1);
        QCOMPARE(hit.index, 299);
        QCOMPARE((QList<int>{drawn.red, drawn.green, drawn.blue}), (QList<int>{0, 1, 44}));
    }

    // The nearest polygon wins; a polygon seen from behind is picked like any other.
    void HiddenPolygonNotPickedBackFacePicked() {
        P3 c[4];
        scene::Upright(c, -300, 300, -300, 200, -2000);
        scene::AddWall(c, 4); // far, hidden
        scene::Upright(c, -300, 300, -300, 200, -1000, false);
        scene::AddWall(c, 4); // near, seen from behind
        PickHit hit{};
        PickColour drawn{};
        QCOMPARE(PickAt(scene::Project(0, -50, -1000, W, H), &hit, &drawn), 2);
        QCOMPARE(hit.index, 1);
    }

    void ShiftClicksToggleSelectionAndFollowHeight() {
        BuildScene();
        scene::ShiftClick(view, FloorCentre(0));
        QCOMPARE(doc.numSelected, 1);
        QCOMPARE(doc.workPlane.y, int16_t(64));
        scene::ShiftClick(view, WallCentre(1));
        QCOMPARE(doc.numSelected, 2);
        QCOMPARE(doc.workPlane.y, int16_t(64)); // a wall leaves the height alone
        scene::ShiftClick(view, FloorCentre(2));
        QCOMPARE(doc.numSelected, 3);
        QCOMPARE(doc.workPlane.y, int16_t(-64));

        // Unselecting the wall in the middle keeps the order; the height follows the
        // last entry, a floor.
        doc.workPlane.y = 999;
        scene::ShiftClick(view, WallCentre(1));
        QCOMPARE(doc.numSelected, 2);
        QCOMPARE(doc.selection[0].kind, SELECT_FLOOR);
        QCOMPARE(doc.selection[0].index, 0);
        QCOMPARE(doc.selection[1].index, 2);
        QCOMPARE(doc.workPlane.y, int16_t(-64));

        // Unselecting floor 2: its own height first, then floor 0's as the last entry.
        scene::ShiftClick(view, FloorCentre(2));
        QCOMPARE(doc.numSelected, 1);
        QCOMPARE(doc.workPlane.y, int16_t(64));

        // The background changes nothing.
        scene::ShiftClick(view, BACKGROUND);
        QCOMPARE(doc.numSelected, 1);
        QCOMPARE(doc.workPlane.y, int16_t(64));

        scene::ShiftClick(view, FloorCentre(0));
        QCOMPARE(doc.numSelected, 0);
    }

    // Alt + click: the picked polygon's texture becomes the current one; the map and the
    // selection stay; an untextured polygon or the background leave it.
    void AltClickTakesTheTexture() {
        BuildScene();
        TextureCount = 3;
        std::strcpy(Textures[2].FileName, "two.tim");
        doc.floors[1].textureState = TEXTURE_STATE_TEXTURED;
        doc.floors[1].TexId = 2;
        CurrentTexture = -1;
        QTest::mouseClick(view, Qt::LeftButton, Qt::AltModifier, FloorCentre(0));
        QCOMPARE(CurrentTexture, -1);
        QTest::mouseClick(view, Qt::LeftButton, Qt::AltModifier, FloorCentre(1));
        QCOMPARE(CurrentTexture, 2);
        QTest::mouseClick(view, Qt::LeftButton, Qt::AltModifier, BACKGROUND);
        QCOMPARE(CurrentTexture, 2);
        QCOMPARE(doc.numSelected, 0);
        QCOMPARE(doc.floors[0].textureState, TEXTURE_STATE_UNTEXTURED);
        TextureCount = 0;
        CurrentTexture = -1;
    }

    // Only Shift + left alone picks; double clicks do nothing.
    void OnlyExactShiftLeftClickPicks() {
        BuildScene();
        QPoint pos = FloorCentre(1);
        QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, pos);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, pos);
        QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, pos);
        QTest::mouseClick(view, Qt::RightButton, Qt::ShiftModifier, pos);
        QCOMPARE(doc.numSelected, 0);
        QTest::mouseDClick(view, Qt::LeftButton, Qt::ShiftModifier, pos);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::ShiftModifier, pos);
        QCOMPARE(doc.numSelected, 0);
        QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, pos);
        QCOMPARE(doc.numSelected, 1);
        QCOMPARE(doc.selection[0].index, 1);
    }

    void FullSelectionRefusesWithMessage() {
        BuildScene();
        for (int i = 0; i < MAX_SELECTION; ++i)
            doc.selection[i] = SelectionEntry{SELECT_WALL, 100 + i};
        doc.numSelected = MAX_SELECTION;
        scene::ShiftClick(view, FloorCentre(1));
        QCOMPARE(doc.numSelected, MAX_SELECTION);
        QCOMPARE(doc.selection[MAX_SELECTION - 1].index, 100 + MAX_SELECTION - 1);
        QCOMPARE(int(host.messages.size()), 1);
        QCOMPARE(QString::fromStdString(host.messages[0].text),
                 QString("Maximum number of polygons selected"));
        QCOMPARE(QString::fromStdString(host.messages[0].caption), QString("Error selecting polygon"));
        QVERIFY(!host.messages[0].ownedByFrame);
    }

    void OnlyThePreviewPicks() {
        BuildScene();
        QWidget other;
        other.resize(W, H);
        QPoint pos = FloorCentre(1);
        QCOMPARE(TogglePickedPolygon(&other, pos.x(), pos.y()), 0);
        QCOMPARE(TogglePickedPolygon(nullptr, pos.x(), pos.y()), 0);
        QCOMPARE(doc.numSelected, 0);
        QCOMPARE(TogglePickedPolygon(view, pos.x(), pos.y()), 1);
        QCOMPARE(doc.numSelected, 1);
    }
};

QTEST_MAIN(PreviewPickTest)
#include "preview_pick_test.moc"
