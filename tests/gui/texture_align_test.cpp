// texture_align_test.cpp — textures that line up, through the real frame: a run of
// walls selected from the plan with a click and Edit > Select Wall Run, spanned and
// fitted from the Texture menu with its dialog, Texture Placement's fields and nudge
// keys, the exported texels read back, and undo giving back the bytes.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <set>
#include <vector>

#include "document/edge_flags.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "export/psx_export.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/start_up.h"
#include "shell/title_and_menu.h"
#include "tests/gui/frame_input_helpers.h"
#include "tests/support/exported_texels.h"
#include "tests/support/map_bytes.h"
#include "tests/support/recording_host.h"
#include "ui/editing_state.h"
#include "ui/select_tool.h"
#include "ui/view_host.h"

namespace {

constexpr int WALL_HEIGHT = 512;

void Click(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    Mouse(hTopWnd, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, keys);
    Mouse(hTopWnd, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, keys);
}

std::set<int> SelectedWalls() {
    std::set<int> walls;
    for (int i = 0; i < doc.numSelected; ++i)
        if (doc.selection[i].kind == SELECT_WALL) walls.insert(doc.selection[i].index);
    return walls;
}

// The walls standing on ground points (x0, z0)-(x1, z1).
std::set<int> WallsOnEdge(int x0, int z0, int x1, int z1) {
    std::set<int> walls;
    for (int w = 0; w < doc.numWalls; ++w) {
        const MapPolygon& p = ActiveWalls()[w];
        bool on = true;
        for (int c = 0; c < p.vertexCount && on; ++c) {
            const SideVertex& v = ActiveSideVertices()[p.vertexIndex[c]];
            on = (v.x == x0 && v.z == z0) || (v.x == x1 && v.z == z1);
        }
        if (on) walls.insert(w);
    }
    return walls;
}

// Answers the next Span Texture dialog: sees its thumbnail, sets the fields by `set`
// and clicks OK.
struct SpanDialogSeen {
    bool shown = false, thumbnail = false, right = false;
};
void AnswerSpanDialog(std::function<void(QDialog*)> set, SpanDialogSeen* seen) {
    WhenDialogOpens<QDialog>(
        [set, seen](QDialog* dialog) {
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            seen->right = dialog->objectName() == "spanTextureDialog" && buttons;
            if (!seen->right) {
                dialog->reject();
                return;
            }
            auto* picture = dialog->findChild<QLabel*>("thumbnail");
            seen->thumbnail = picture && !picture->pixmap().isNull();
            set(dialog);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        },
        &seen->shown);
}

class TextureAlignTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost* host = nullptr;
    MainFrame* frame = nullptr;

    // A block of two tiles 512 above the ground beside it on three sides: a run of four
    // edges round two corners, x = 0 (z 0..600), z = 600 (x 0..1200), x = 1200 (z 600..0),
    // four bands each. The plan shows it; the history starts here; the select tool is on.
    void StartFromFixture() {
        ResetDocument();
        ResetWallBanks();
        for (int x = 0; x < 2; ++x)
            AddFloorTile(MapVertex{int16_t(600 * x), int16_t(-WALL_HEIGHT), 0, 0});
        const int ground[][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {2, 1}, {2, 0}};
        for (const auto& g : ground)
            AddFloorTile(MapVertex{int16_t(600 * g[0]), 0, int16_t(600 * g[1]), 0});
        RegenerateWalls();
        RefreshEdgeFlags();
        doc.TopX = 600, doc.TopZ = -600, doc.zoom = 10;
        doc.numSelected = 0;
        SelectToolOn = true;
        CurrentTexture = SlotNamed("stone.tim");
        undoHistory.Reset();
        UpdateMenuAndTitle();
        UpdateViews(VIEW_PREVIEW | VIEW_TOP | VIEW_BROWSER, VIEWS_NOW);
        host->Clear();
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
        QVERIFY(SlotNamed("stone.tim") >= 0);
    }
    void cleanupTestCase() {
        SelectToolOn = false;
        delete frame;
        delete host;
    }
    void init() { StartFromFixture(); }

    // Two actions select the run, two more span and fit it; undo gives back the bytes,
    // and the export gives equal texels on both sides of every shared edge of the run.
    void runSelectedAlignedAndFittedInFourActions() {
        QCOMPARE(doc.numWalls, 16);
        const std::vector<uint8_t> before = MapBytes();
        // 1: a click just on the ground's side of the edge z = 600 takes its stack.
        Click(TopPixel(300, 600 + 20));
        QCOMPARE(SelectedWalls(), WallsOnEdge(0, 600, 600, 600));
        QCOMPARE(SelectedWalls().size(), size_t(4));
        // 2: Edit > Select Wall Run takes the rest of the run round both corners.
        ClickMenuItem("&Edit", IDM_SELECT_WALL_RUN);
        QCOMPARE(SelectedWalls().size(), size_t(16));
        QVERIFY(MapBytes() == before); // selecting changes no byte of the map
        // 3: Texture > Span Texture…, the dialog answered as it stands.
        SpanDialogSeen seen;
        AnswerSpanDialog([](QDialog*) {}, &seen);
        ClickMenuItem("Texture", IDM_SPAN_TEXTURE);
        QTRY_VERIFY_WITH_TIMEOUT(seen.shown, 10000);
        QVERIFY(seen.right);
        QVERIFY(seen.thumbnail);
        QCOMPARE(QString(undoHistory.UndoName()), QString("Span Texture"));
        for (int w = 0; w < doc.numWalls; ++w) {
            QCOMPARE(ActiveWalls()[w].textureState, TEXTURE_STATE_TEXTURED);
            QCOMPARE(ActiveWalls()[w].TexId, CurrentTexture);
        }
        const std::vector<uint8_t> spanned = MapBytes();
        // 4: Texture > Fit to Wall Stack Across the Run.
        ClickMenuItem("Texture", IDM_FIT_WALL_RUN);
        QCOMPARE(QString(undoHistory.UndoName()), QString("Fit to Wall Stack"));
        QCOMPARE(SelectedWalls().size(), size_t(16)); // the selection stays
        const std::vector<uint8_t> fitted = MapBytes();
        QVERIFY(fitted != spanned);
        // Undo twice gives back the bytes before, redo the bytes after.
        ClickMenuItem("&Edit", IDM_UNDO);
        QVERIFY(MapBytes() == spanned);
        ClickMenuItem("&Edit", IDM_UNDO);
        QVERIFY(MapBytes() == before);
        ClickMenuItem("&Edit", IDM_REDO);
        ClickMenuItem("&Edit", IDM_REDO);
        QVERIFY(MapBytes() == fitted);
        // The export: the floors textured (not a step of the test), the run's records read back.
        for (int f = 0; f < doc.numFloors; ++f) {
            doc.floors[f].textureState = TEXTURE_STATE_TEXTURED;
            doc.floors[f].TexId = CurrentTexture;
        }
        const QString path = temp.filePath("out/run.psx");
        QVERIFY(ExportPsx(path.toUtf8().constData()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const std::vector<ExportedPolygon> polygons =
            ReadExportedPolygons(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        QCOMPARE(int(polygons.size()), doc.numFloors + doc.numWalls);
        int shared = 0;
        QCOMPARE(UnequalSharedEdges(polygons, doc.numFloors, false, &shared), 0);
        // Three band seams in each of four stacks, four seams between the stacks.
        QCOMPARE(shared, 4 * 3 + 3 * 4);
    }

    // A Ctrl + click adds a stack, a second takes it out again; a click far from any
    // edge selects the tile as before.
    void ctrlClickAddsAndRemovesAStack() {
        Click(TopPixel(300, 600 + 20));
        Click(TopPixel(-20, 300), Qt::ControlModifier);
        std::set<int> both = WallsOnEdge(0, 600, 600, 600);
        for (int w : WallsOnEdge(0, 0, 0, 600))
            both.insert(w);
        QCOMPARE(SelectedWalls(), both);
        Click(TopPixel(-20, 300), Qt::ControlModifier);
        QCOMPARE(SelectedWalls(), WallsOnEdge(0, 600, 600, 600));
        Click(TopTile(1200, 600));
        QVERIFY(SelectedWalls().empty());
        QCOMPARE(doc.numSelected, 1);
        QCOMPARE(doc.selection[0].kind, SELECT_FLOOR);
    }

    // Without a selection of their kind the commands change nothing and say on the
    // status line what to select; Texture Placement says so in a box.
    void commandsWithoutTheirSelectionSayWhatToSelect() {
        const std::vector<uint8_t> before = MapBytes();
        struct Case {
            int command;
            bool floorSelected;
            const char* status;
        };
        const Case cases[] = {
            {IDM_SPAN_TEXTURE, false, "Span Texture: select floors or walls first"},
            {IDM_FIT_WALL_STACK, true, "Fit to Wall Stack: select walls first"},
            {IDM_FIT_WALL_RUN, false, "Fit to Wall Stack: select walls first"},
            {IDM_SELECT_WALL_RUN, true, "Select Wall Run: select a wall first"},
        };
        for (const Case& c : cases) {
            doc.numSelected = 0;
            if (c.floorSelected) doc.selection[doc.numSelected++] = SelectionEntry{SELECT_FLOOR, 0};
            SetStatusText("Ready");
            ChooseMenu(c.command);
            QCOMPARE(QString(StatusText()), QString(c.status));
            QCOMPARE(doc.numSelected, c.floorSelected ? 1 : 0);
            QVERIFY(MapBytes() == before);
        }
        doc.numSelected = 0;
        host->Clear();
        ChooseMenu(IDM_TEXTURE_PLACEMENT);
        QCOMPARE(int(host->messages.size()), 1);
        QCOMPARE(QString::fromStdString(host->messages[0].text), QString("Select textured polygons first."));
        QCOMPARE(undoHistory.StepCount(), 0);
    }

    // Texture Placement… shows the selection's texels; Ctrl + Right moves the offset one
    // texel, and OK moves the texture there as one step.
    void placementNudgedOneTexel() {
        Click(TopPixel(300, 600 + 20));
        SpanDialogSeen seen;
        AnswerSpanDialog([](QDialog*) {}, &seen);
        ClickMenuItem("Texture", IDM_SPAN_TEXTURE);
        QTRY_VERIFY_WITH_TIMEOUT(seen.shown, 10000);
        // The texture's size, from what the stack shows: u 0..(w - 1) over the edge.
        const int w = Textures[CurrentTexture].p.w;
        bool placementShown = false;
        int offsetBefore = -1, sizeBefore = -1, offsetAfter = -1;
        WhenDialogOpens<QDialog>(
            [&](QDialog* dialog) {
                auto* u = dialog->findChild<QSpinBox*>("offsetU");
                auto* size = dialog->findChild<QSpinBox*>("sizeU");
                auto* buttons = dialog->findChild<QDialogButtonBox*>();
                if (!u || !size || !buttons) {
                    dialog->reject();
                    return;
                }
                offsetBefore = u->value();
                sizeBefore = size->value();
                size->setValue(size->value() - 8); // room to move into
                QTest::keyClick(dialog, Qt::Key_Right, Qt::ControlModifier);
                offsetAfter = u->value();
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            },
            &placementShown);
        ClickMenuItem("Texture", IDM_TEXTURE_PLACEMENT);
        QTRY_VERIFY_WITH_TIMEOUT(placementShown, 10000);
        QCOMPARE(offsetBefore, 0);
        QCOMPARE(sizeBefore, w - 1);
        QCOMPARE(offsetAfter, 1);
        QCOMPARE(QString(undoHistory.UndoName()), QString("Texture Placement"));
        double least = 2, greatest = -1;
        for (int wall : SelectedWalls())
            for (int c = 0; c < 4; ++c) {
                least = std::min(least, ActiveWalls()[wall].uv[c].u);
                greatest = std::max(greatest, ActiveWalls()[wall].uv[c].u);
            }
        QCOMPARE(int((w - 1) * least), 1);
        QCOMPARE(int((w - 1) * greatest), 1 + w - 1 - 8);
    }
};

} // namespace

QTEST_MAIN(TextureAlignTest)
#include "texture_align_test.moc"
