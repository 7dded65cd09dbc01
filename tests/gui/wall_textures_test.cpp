// wall_textures_test.cpp — walls keeping their textures in the real frame when a tile's
// height changes: the toolbox's Up and Dn clicked on a selected tile, and a drag in the
// top view re-adding the tile at another height.
#include <QTemporaryDir>
#include <QtTest>

#include "document/floors.h"
#include "document/map_document.h"
#include "document/selection.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "shell/frame_views.h"
#include "shell/main_frame.h"
#include "shell/start_up.h"
#include "tests/gui/frame_input_helpers.h"
#include "tests/support/recording_host.h"
#include "toolbox/toolbox_commands.h"
#include "topview/top_view_widget.h"
#include "ui/view_host.h"

namespace {

// The middle tile of three by three, 256 below the others.
constexpr int kPit = 4;

int UntexturedWalls() {
    int n = 0;
    for (int w = 0; w < doc.numWalls; ++w)
        n += ActiveWalls()[w].textureState != TEXTURE_STATE_TEXTURED;
    return n;
}

int PitCornerHeight(int k) {
    return doc.vertices[doc.floors[kPit].vertexIndex[k]].y;
}

} // namespace

class WallTexturesTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost* host = nullptr;
    MainFrame* frame = nullptr;

  private slots:
    void initTestCase() {
        UseTemporaryWorkFolder(temp);
        if (QTest::currentTestFailed()) return;
        host = new ScopedRecordingHost;
        ResetDocument();
        frame = StartEditor();
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QVERIFY(hTopWnd && hToolboxDlg);
        QVERIFY(TextureCount > 0);
    }
    void cleanupTestCase() {
        delete frame;
        delete host;
    }

    // Every wall textured round the pit; the pit selected; the plan centred on it.
    void init() {
        ResetDocument();
        undoHistory.Reset();
        for (int cz = 0; cz < 3; ++cz)
            for (int cx = 0; cx < 3; ++cx)
                AddFloorTile({static_cast<int16_t>(cx * TILESIZE),
                              static_cast<int16_t>(cz * 3 + cx == kPit ? 256 : 0),
                              static_cast<int16_t>(cz * TILESIZE), 0});
        RegenerateWalls();
        for (int w = 0; w < doc.numWalls; ++w) {
            ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED;
            ActiveWalls()[w].TexId = w % TextureCount;
        }
        AddToSelection(SELECT_FLOOR, kPit);
        doc.TopX = 900;
        doc.TopZ = -900;
        doc.zoom = 8.0;
        UpdateViews(VIEW_TITLE | VIEWS_ALL, VIEWS_NOW);
    }

    void upAndDnOnTheSelectedTileKeepTheWallsTextured() {
        QCOMPARE(doc.numWalls, 8); // two slices on each of the pit's edges
        doc.workPlane.y = 256;
        ActiveEdge = 0;
        PressToolbox(IDC_UP);
        PressToolbox(IDC_UP);
        QCOMPARE(PitCornerHeight(0), 256 + 2 * HEIGHT_STEP);
        QCOMPARE(PitCornerHeight(2), 256);
        QCOMPARE(UntexturedWalls(), 0);
        PressToolbox(IDC_DOWN);
        PressToolbox(IDC_DOWN);
        PressToolbox(IDC_DOWN);
        QCOMPARE(PitCornerHeight(0), 256 - HEIGHT_STEP);
        QCOMPARE(UntexturedWalls(), 0);
    }

    void dragReAddingTheTileElsewhereKeepsTheWallsTextured() {
        doc.workPlane.y = 320;
        // From the pit's cell to the next one right and down: the pit's cell alone.
        LeftDrag(hTopWnd, TopTile(600, 600), TopTile(1200, 0));
        QCOMPARE(PitCornerHeight(0), 320);
        QCOMPARE(PitCornerHeight(2), 320);
        QCOMPARE(doc.numWalls, 12); // a third slice on each edge, below the two there were
        QCOMPARE(UntexturedWalls(), 0);
    }
};

QTEST_MAIN(WallTexturesTest)
#include "wall_textures_test.moc"
