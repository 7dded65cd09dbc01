// e2e_editing_run_test.cpp — one user session on the real editor frame, start to
// finish: tiles dragged in the top view, polygons picked in the preview, heights from
// the toolbox, textures from the browser, a light placed through the entity dialog,
// save / new / open, and the PlayStation export read back. Everything is done with
// mouse and keyboard events on the real widgets and with the menu's items; only the
// file choosers, the colour chooser and the message boxes are answered at their seams.
// The steps run in order and each builds on the map the one before left.
#include <GL/gl.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "browser/texture_browser_widget.h"
#include "document/map_document.h"
#include "preview/pick_code.h"
#include "preview/preview_pick.h"
#include "preview/preview_widget.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/main_frame.h"
#include "shell/map_file_commands.h"
#include "shell/menu_commands.h"
#include "shell/start_up.h"
#include "tests/gui/frame_input_helpers.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"
#include "toolbox/entity_dialogs.h"
#include "toolbox/toolbox_dialog.h"
#include "topview/top_view_widget.h"
#include "ui/editing_state.h"

namespace {

// --- the seams: file choosers and the colour chooser answer from these ---
QStringList chooserAnswers;  // next answers, first first; "" cancels
QList<FileChooserRequest> chooserRequests;
QString AnswerChooser(const FileChooserRequest& request) {
    chooserRequests.append(request);
    return chooserAnswers.isEmpty() ? QString() : chooserAnswers.takeFirst();
}
QColor colourAnswer;
bool AnswerColour(QWidget*, const QColor&, QColor* chosen) {
    *chosen = colourAnswer;
    return true;
}

// --- the map the session builds (world units; corner 0 of a tile is its least x and z) ---
// First rectangle: 4 x 3 tiles at height 0, x -1200..1200, z -3600..-1800.
// Second rectangle: 2 x 2 tiles at height 128 (lower: y grows downward) in front of
// it, x -600..600, z -1800..-600; the walls stand on their shared edges at z = -1800,
// facing the preview camera, which looks from z = 0 towards -z.
constexpr int FIRST_X0 = -1200, FIRST_X1 = 1200, FIRST_Z0 = -3600, FIRST_Z1 = -1800;
constexpr int SECOND_X0 = -600, SECOND_X1 = 600, SECOND_Z0 = -1800, SECOND_Z1 = -600;
constexpr int SECOND_HEIGHT = 128;
constexpr int TOP_PAN_STEPS = 42;  // right-drag steps of 50 units that centre the top view on z = -2100
// The tile whose edge Up and Dn move: inside the first rectangle, away from the walls.
constexpr int LONE_X = -600, LONE_Z = -3000;
// The light: over the middle of the grass tile at (-600, -2400).
constexpr int LIGHT_X = -300, LIGHT_Z = -2100, LIT_X = -600, LIT_Z = -2400;

// Index of the floor polygon whose corner 0 is (x, z), or -1.
int FloorAt(int x, int z) {
    for (int i = 0; i < doc.numFloors; ++i) {
        const MapVertex& v = doc.vertices[doc.floors[i].vertexIndex[0]];
        if (v.x == x && v.z == z) return i;
    }
    return -1;
}

const MapVertex& FloorCorner(int floor, int k) { return doc.vertices[doc.floors[floor].vertexIndex[k]]; }
const MapVertex& WallCorner(int wall, int k) { return ActiveSideVertices()[ActiveWalls()[wall].vertexIndex[k]]; }

// One wall as the user sees it: where its corners are, its colour and texture.
struct WallLook {
    std::vector<std::array<int, 3>> corners;  // sorted, so corner order plays no part
    std::array<int, 3> colour;
    int textureState, texId;
    bool operator==(const WallLook& o) const {
        return corners == o.corners && colour == o.colour && textureState == o.textureState &&
               (textureState != TEXTURE_STATE_TEXTURED || texId == o.texId);
    }
};
std::vector<WallLook> Walls() {
    std::vector<WallLook> walls;
    for (int w = 0; w < doc.numWalls; ++w) {
        const MapPolygon& p = ActiveWalls()[w];
        WallLook look;
        for (int k = 0; k < p.vertexCount; ++k) {
            const MapVertex& v = WallCorner(w, k);
            look.corners.push_back({v.x, v.y, v.z});
        }
        std::sort(look.corners.begin(), look.corners.end());
        look.colour = {p.colour[0], p.colour[1], p.colour[2]};
        look.textureState = p.textureState;
        look.texId = p.TexId;
        walls.push_back(look);
    }
    std::sort(walls.begin(), walls.end(), [](const WallLook& a, const WallLook& b) { return a.corners < b.corners; });
    return walls;
}

// The preview's picture of the map in pick colours, read back whole: the code of
// every pixel, row 0 at the top.
struct PickImage {
    int width = 0, height = 0;
    std::vector<int> codes;
    int At(int x, int y) const { return codes[static_cast<size_t>(y) * width + x]; }
};
PickImage ReadPickImage() {
    auto* view = static_cast<QOpenGLWidget*>(hPreviewWnd);
    PickImage image;
    image.width = view->width();
    image.height = view->height();
    PickHit hit{};
    PickPolygonAt(0, 0, &hit);  // draws the pick pass into the preview's back buffer
    std::vector<uint8_t> rgba(static_cast<size_t>(image.width) * image.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    image.codes.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4];
            image.codes[static_cast<size_t>(y) * image.width + x] = p[0] * 65536 + p[1] * 256 + p[2];
        }
    view->update();  // the next paint shows the map again
    return image;
}

// A preview pixel well inside polygon (kind, index): the matching pixel, 3 pixels clear
// of its outline, nearest to the middle of all its pixels. (-1, -1) when out of sight.
QPoint PreviewPixelOf(int kind, int index) {
    PickImage image = ReadPickImage();
    const int code = (kind == SELECT_FLOOR ? index : doc.numFloors + index) + 1;
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y) == code) sx += x, sy += y, ++n;
    if (n == 0) return QPoint(-1, -1);
    const QPointF middle(sx / n, sy / n);
    QPoint best(-1, -1);
    double bestDistance = 1e30;
    for (int y = 3; y < image.height - 3; ++y)
        for (int x = 3; x < image.width - 3; ++x) {
            bool inside = true;
            for (int dy = -3; dy <= 3 && inside; ++dy)
                for (int dx = -3; dx <= 3 && inside; ++dx) inside = image.At(x + dx, y + dy) == code;
            if (!inside) continue;
            double d = std::hypot(x - middle.x(), y - middle.y());
            if (d < bestDistance) bestDistance = d, best = QPoint(x, y);
        }
    return best;
}

// A Shift + left click on the preview.
void ShiftClickPreview(QPoint at) {
    QWidget* view = hPreviewWnd;
    Mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    Mouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
}

// Mean red, green and blue of the 5 x 5 pixels around `at` in the preview's picture.
std::array<double, 3> PreviewColourAround(QPoint at) {
    QImage frame = static_cast<QOpenGLWidget*>(hPreviewWnd)->grabFramebuffer();
    std::array<double, 3> sum{0, 0, 0};
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            QRgb p = frame.pixel(at.x() + dx, at.y() + dy);
            sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
        }
    for (double& c : sum) c /= 25;
    return sum;
}

// Replaces a line edit's text the way a user does: select everything, type.
void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// Everything of the map that a save and an open must carry: geometry, textures by
// name, texture coordinates, walls, entities and the view settings.
struct MapSnapshot {
    int numFloors, numWalls, numVertices, numSideVertices, numEntities;
    std::vector<std::string> rows;
};
std::string TextureNameOf(const MapPolygon& p) {
    if (p.textureState != TEXTURE_STATE_TEXTURED) return "-";
    return p.TexId >= 0 && p.TexId < TextureCount ? Textures[p.TexId].FileName : "?";
}
MapSnapshot Snapshot() {
    MapSnapshot s{doc.numFloors, doc.numWalls, doc.numVertices, doc.numSideVertices, doc.numEntities, {}};
    char row[512];
    auto polygon = [&](const char* kind, int i, const MapPolygon& p, const MapVertex* table) {
        std::string text = std::string(kind) + std::to_string(i) + ":" + TextureNameOf(p);
        for (int k = 0; k < p.vertexCount; ++k) {
            const MapVertex& v = table[p.vertexIndex[k]];
            std::snprintf(row, sizeof row, " (%d,%d,%d uv %.4f,%.4f)", v.x, v.y, v.z, p.uv[k].u, p.uv[k].v);
            text += row;
        }
        std::snprintf(row, sizeof row, " state %d colour %d,%d,%d", p.textureState, p.colour[0], p.colour[1],
                      p.colour[2]);
        s.rows.push_back(text + row);
    };
    for (int i = 0; i < doc.numFloors; ++i) polygon("floor", i, doc.floors[i], doc.vertices);
    for (int i = 0; i < doc.numWalls; ++i) polygon("wall", i, ActiveWalls()[i], ActiveSideVertices());
    for (int i = 0; i < doc.numEntities; ++i) {
        const Entity& e = doc.entities[i];
        std::snprintf(row, sizeof row, "entity %d %s at %.2f,%.2f,%.2f light %d %.4f,%.4f,%.4f x%.4f", e.id, e.name,
                      e.x, e.y, e.z, e.lightEnabled, e.red, e.green, e.blue, e.intensity);
        s.rows.push_back(row);
    }
    std::snprintf(row, sizeof row, "height %d camera %.2f %.2f %.2f %.2f %.2f speed %.2f top %d %d zoom %.2f mode %d",
                  doc.workPlane.y, doc.previewPitch, doc.previewYaw, doc.previewX, doc.previewY, doc.previewZ,
                  doc.moveSpeed, doc.TopX, doc.TopZ, doc.zoom, doc.RenderMode);
    s.rows.push_back(row);
    return s;
}

}  // namespace

class E2eEditingRunTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost* host = nullptr;
    MainFrame* frame = nullptr;
    bool stepFailed = false;   // a later step needs the map the earlier ones made
    bool stepRunning = false;
    QString mapPath;           // where File > Save put the map
    int stoneSlot = -1, grassSlot = -1, brickSlot = -1;
    std::array<double, 3> unlitColour{};  // the preview under the light's place, before it
    std::array<double, 3> litColour{};    // and with the light
    QPoint lightPixel;

    QString TempPath(const QString& name) const { return temp.filePath(name); }

    void EndStep() { stepRunning = false; }

private slots:
    void initTestCase() {
        // A map a case leaves changed is discarded when the next case replaces it.
        AskSaveChanges = [](const QString&) { return int(ANSWER_NO); };
        UseTemporaryWorkFolder(temp);
        if (QTest::currentTestFailed()) return;
        const QDir sampleDir(QCoreApplication::applicationDirPath() + "/tims");
        host = new ScopedRecordingHost;
        RunFileChooser = AnswerChooser;
        SetColourChooser(AnswerColour);

        // Start-up as the program does it.
        frame = StartEditor();
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QVERIFY(hPreviewWnd && hTopWnd && hTextureWnd && hToolboxDlg);
        QTest::qWait(50);
        QCOMPARE(TextureCount, static_cast<int>(sampleDir.entryList({"*.tim"}, QDir::Files).size()));
        stoneSlot = SlotNamed("stone.tim");
        grassSlot = SlotNamed("grass.tim");
        brickSlot = SlotNamed("brick.tim");
        QVERIFY(stoneSlot >= 0 && grassSlot >= 0 && brickSlot >= 0);
        QVERIFY2(host->messages.empty(), host->messages.empty() ? "" : host->messages[0].text.c_str());
    }
    void cleanupTestCase() {
        delete frame;
        RunFileChooser = RunFileDialog;
        SetColourChooser(ChooseColourWithDialog);
        delete host;
    }
    void cleanup() {
        if (stepRunning || QTest::currentTestFailed()) stepFailed = true;
        stepRunning = false;
    }

    // 1. Two rectangles dragged in the top view, the second one lower by two Up steps;
    //    walls rise between them and the preview draws them.
    void dragTwoRectanglesAndSeeTheWallsBetween() {
        if (stepFailed) QSKIP("an earlier step of the session failed");
        stepRunning = true;
        QWidget* top = hTopWnd;
        QCOMPARE(static_cast<int>(doc.workPlane.y), 0);
        // Pan the plan up with the right button until the building site is in view.
        QPoint grip(top->width() / 2, top->height() - 60);
        Mouse(top, QEvent::MouseButtonPress, grip, Qt::RightButton, Qt::RightButton);
        for (int i = 1; i <= TOP_PAN_STEPS; ++i)
            Mouse(top, QEvent::MouseMove, grip - QPoint(0, i), Qt::NoButton, Qt::RightButton);
        Mouse(top, QEvent::MouseButtonRelease, grip - QPoint(0, TOP_PAN_STEPS), Qt::RightButton, Qt::NoButton);
        QCOMPARE(doc.TopX, 0);
        QCOMPARE(doc.TopZ, TOP_PAN_STEPS * 50);
        // Dragging right and down from one cell to another fills the cells from the
        // first up to, but without, the row and column of the last.
        LeftDrag(top, TopTile(FIRST_X0, FIRST_Z1 - 600), TopTile(FIRST_X1, FIRST_Z0 - 600));
        QCOMPARE(doc.numFloors, 12);
        for (int x = FIRST_X0; x < FIRST_X1; x += 600)
            for (int z = FIRST_Z0; z < FIRST_Z1; z += 600) {
                int f = FloorAt(x, z);
                QVERIFY2(f >= 0, qPrintable(QString("no tile at %1,%2").arg(x).arg(z)));
                for (int k = 0; k < 4; ++k) QCOMPARE(static_cast<int>(FloorCorner(f, k).y), 0);
            }
        QCOMPARE(doc.numWalls, 0);  // one flat level has no walls

        PressToolbox(IDC_UP);
        PressToolbox(IDC_UP);
        QCOMPARE(static_cast<int>(doc.workPlane.y), SECOND_HEIGHT);
        auto* heightBox = qobject_cast<QLineEdit*>(hToolboxDlg->Control(IDC_HEIGHT_EDIT));
        QVERIFY(heightBox);
        QCOMPARE(heightBox->text(), QString::number(SECOND_HEIGHT));
        LeftDrag(top, TopTile(SECOND_X0, SECOND_Z1 - 600), TopTile(SECOND_X1, SECOND_Z0 - 600));
        QCOMPARE(doc.numFloors, 16);
        for (int x = SECOND_X0; x < SECOND_X1; x += 600)
            for (int z = SECOND_Z0; z < SECOND_Z1; z += 600) {
                int f = FloorAt(x, z);
                QVERIFY(f >= 12);
                for (int k = 0; k < 4; ++k) QCOMPARE(static_cast<int>(FloorCorner(f, k).y), SECOND_HEIGHT);
            }

        // The two shared tile edges at z = -1800 each get one 128-high quad, from the
        // higher level (y 0) down to the second rectangle (y 128).
        QCOMPARE(doc.numWalls, 2);
        for (int w = 0; w < 2; ++w) {
            QCOMPARE(ActiveWalls()[w].vertexCount, 4);
            QCOMPARE(ActiveWalls()[w].textureState, TEXTURE_STATE_UNTEXTURED);
            std::vector<int> heights;
            for (int k = 0; k < 4; ++k) {
                const MapVertex& v = WallCorner(w, k);
                QCOMPARE(static_cast<int>(v.z), SECOND_Z0);
                QVERIFY(v.x >= SECOND_X0 && v.x <= SECOND_X1);
                heights.push_back(v.y);
            }
            std::sort(heights.begin(), heights.end());
            QCOMPARE(heights, (std::vector<int>{0, 0, SECOND_HEIGHT, SECOND_HEIGHT}));
        }
        QCOMPARE(hMainWnd->windowTitle(),
                 QString("Polys[16] Sides[2] Selected[0] Textured[-1] Total[18] Entities[0] SideVerts[8]"));

        // Fly the camera up and tilt it down onto the map, as the user would: the
        // fastest speed from the menu, Ctrl + left drags up, left drags down.
        QWidget* preview = hPreviewWnd;
        ChooseMenu(IDM_MOVE_SPEED_5);
        QPoint anchor(preview->width() / 2, preview->height() / 2);
        Mouse(preview, QEvent::MouseButtonPress, anchor, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
        for (int i = 1; i <= 16; ++i)
            Mouse(preview, QEvent::MouseMove, anchor - QPoint(0, i), Qt::NoButton, Qt::LeftButton,
                  Qt::ControlModifier);
        Mouse(preview, QEvent::MouseButtonRelease, anchor - QPoint(0, 16), Qt::LeftButton, Qt::NoButton,
              Qt::ControlModifier);
        QCOMPARE(doc.previewY, 50.0 + 16 * 150.0);
        Mouse(preview, QEvent::MouseButtonPress, anchor, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 11; ++i)
            Mouse(preview, QEvent::MouseMove, anchor + QPoint(0, i), Qt::NoButton, Qt::LeftButton);
        Mouse(preview, QEvent::MouseButtonRelease, anchor + QPoint(0, 11), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(doc.previewPitch, -55.0);

        // Both walls are in sight, and the preview draws them in their own colours.
        QImage picture = static_cast<QOpenGLWidget*>(preview)->grabFramebuffer();
        for (int w = 0; w < 2; ++w) {
            QPoint at = PreviewPixelOf(SELECT_WALL, w);
            QVERIFY2(at.x() >= 0, qPrintable(QString("wall %1 not in sight in the preview").arg(w)));
            const MapPolygon& p = ActiveWalls()[w];
            QCOMPARE(picture.pixel(at) & 0xFFFFFF, qRgb(p.colour[0], p.colour[1], p.colour[2]) & 0xFFFFFF);
        }
        EndStep();
    }

    // 2. Two floors Shift-clicked in the preview, an area Shift-dragged in the top view,
    //    then Up and Dn on the active edge of a lone selected floor.
    void selectInPreviewAndTopViewThenMoveAnEdge() {
        if (stepFailed) QSKIP("an earlier step of the session failed");
        stepRunning = true;
        const int a = FloorAt(-600, -2400), b = FloorAt(0, -1200);
        QVERIFY(a >= 0 && b >= 0);
        QPoint atA = PreviewPixelOf(SELECT_FLOOR, a), atB = PreviewPixelOf(SELECT_FLOOR, b);
        QVERIFY2(atA.x() >= 0 && atB.x() >= 0, "floors out of sight in the preview");
        ShiftClickPreview(atA);
        QCOMPARE(doc.numSelected, 1);
        QCOMPARE(doc.selection[0].kind, SELECT_FLOOR);
        QCOMPARE(doc.selection[0].index, a);
        QCOMPARE(static_cast<int>(doc.workPlane.y), 0);  // the picked floor's height
        ShiftClickPreview(atB);
        QCOMPARE(doc.numSelected, 2);
        QCOMPARE(doc.selection[1].index, b);
        QCOMPARE(static_cast<int>(doc.workPlane.y), SECOND_HEIGHT);
        auto* heightBox = qobject_cast<QLineEdit*>(hToolboxDlg->Control(IDC_HEIGHT_EDIT));
        QCOMPARE(heightBox->text(), QString::number(SECOND_HEIGHT));
        // Dn with two polygons selected changes only the editing height: back up to
        // the first rectangle's level.
        const std::vector<WallLook> wallsBefore = Walls();
        PressToolbox(IDC_DOWN);
        PressToolbox(IDC_DOWN);
        QCOMPARE(static_cast<int>(doc.workPlane.y), 0);
        QCOMPARE(heightBox->text(), QString("0"));
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(static_cast<int>(FloorCorner(a, k).y), 0);
            QCOMPARE(static_cast<int>(FloorCorner(b, k).y), SECOND_HEIGHT);
        }
        QVERIFY(Walls() == wallsBefore);

        // The area selection replaces the selection: the second rectangle's four
        // floors and the two walls on its outline.
        LeftDrag(hTopWnd, TopTile(SECOND_X0, SECOND_Z1 - 600), TopTile(SECOND_X1, SECOND_Z0 - 600),
                 Qt::ShiftModifier);
        QCOMPARE(doc.numFloors, 16);  // nothing added
        QCOMPARE(doc.numSelected, 6);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(doc.selection[i].kind, SELECT_FLOOR);
            QVERIFY(doc.selection[i].index >= 12);
        }
        QCOMPARE(doc.selection[4].kind, SELECT_WALL);
        QCOMPARE(doc.selection[5].kind, SELECT_WALL);

        // One inner tile alone: a Shift-click in the top view selects just that cell.
        const int lone = FloorAt(LONE_X, LONE_Z);
        QTest::mouseClick(hTopWnd, Qt::LeftButton, Qt::ShiftModifier, TopTile(LONE_X, LONE_Z));
        QCOMPARE(doc.numSelected, 1);
        QCOMPARE(doc.selection[0].index, lone);
        QCOMPARE(static_cast<int>(doc.workPlane.y), 0);
        QCOMPARE(ActiveEdge % 4, 0);  // corners 0 and 1: the tile's edge at z = -3000

        // Up lowers the active edge to the new editing height (y grows downward), and
        // walls hang from the neighbour along it; the walls at z = -1800 did not move and
        // keep their colours.
        PressToolbox(IDC_UP);
        QCOMPARE(static_cast<int>(doc.workPlane.y), 64);
        QCOMPARE(static_cast<int>(FloorCorner(lone, 0).y), 64);
        QCOMPARE(static_cast<int>(FloorCorner(lone, 1).y), 64);
        QCOMPARE(static_cast<int>(FloorCorner(lone, 2).y), 0);
        QCOMPARE(static_cast<int>(FloorCorner(lone, 3).y), 0);
        QVERIFY(doc.numWalls > 2);
        const std::vector<WallLook> wallsRaised = Walls();
        for (const WallLook& old : wallsBefore)
            QVERIFY2(std::find(wallsRaised.begin(), wallsRaised.end(), old) != wallsRaised.end(),
                     "a wall that did not move lost its colour");
        bool wallAtEdge = false;
        for (const WallLook& w : wallsRaised)
            for (const auto& c : w.corners) wallAtEdge |= c[2] == LONE_Z && c[0] >= LONE_X && c[0] <= LONE_X + 600 && c[1] == 64;
        QVERIFY2(wallAtEdge, "no wall along the lowered edge");

        // Dn brings the edge back: the map is flat again and only the two walls remain,
        // still the same.
        PressToolbox(IDC_DOWN);
        QCOMPARE(static_cast<int>(doc.workPlane.y), 0);
        for (int k = 0; k < 4; ++k) QCOMPARE(static_cast<int>(FloorCorner(lone, k).y), 0);
        QVERIFY(Walls() == wallsBefore);
        EndStep();
    }

    // 3. Textures from the browser: a plain assignment, one spanning several floors,
    //    rotation and flips from the toolbox; a later edge move keeps wall textures.
    void textureTheSelectionFromTheBrowser() {
        if (stepFailed) QSKIP("an earlier step of the session failed");
        stepRunning = true;
        // The second rectangle with its walls, in stone.
        LeftDrag(hTopWnd, TopTile(SECOND_X0, SECOND_Z1 - 600), TopTile(SECOND_X1, SECOND_Z0 - 600),
                 Qt::ShiftModifier);
        QCOMPARE(doc.numSelected, 6);
        AssignFromBrowser(stoneSlot);
        for (int i = 0; i < doc.numSelected; ++i) {
            const SelectionEntry& e = doc.selection[i];
            const MapPolygon& p = e.kind == SELECT_FLOOR ? doc.floors[e.index] : ActiveWalls()[e.index];
            QCOMPARE(p.textureState, TEXTURE_STATE_TEXTURED);
            QCOMPARE(p.TexId, Textures[stoneSlot].TexId);
            const double unit[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k) {
                QCOMPARE(p.uv[k].u, unit[k][0]);
                QCOMPARE(p.uv[k].v, unit[k][1]);
            }
        }

        // The first three columns of the first rectangle, one grass texture spanning
        // all nine floors: u runs with x over 1800 units, v with z.
        LeftDrag(hTopWnd, TopTile(FIRST_X0, FIRST_Z1 - 600), TopTile(FIRST_X0 + 1800, FIRST_Z0 - 600),
                 Qt::ShiftModifier);
        // The area also holds the two walls on its edge at z = -1800; Shift-clicks on
        // them in the preview take them out again.
        QCOMPARE(doc.numSelected, 11);
        for (int w = 0; w < 2; ++w) {
            QPoint at = PreviewPixelOf(SELECT_WALL, w);
            QVERIFY2(at.x() >= 0, "wall out of sight in the preview");
            ShiftClickPreview(at);
        }
        QCOMPARE(doc.numSelected, 9);
        for (int i = 0; i < 9; ++i) QCOMPARE(doc.selection[i].kind, SELECT_FLOOR);
        AssignFromBrowser(grassSlot, Qt::ShiftModifier);
        for (int i = 0; i < 9; ++i) {
            const int f = doc.selection[i].index;
            const MapPolygon& p = doc.floors[f];
            QCOMPARE(p.textureState, TEXTURE_STATE_TEXTURED);
            QCOMPARE(p.TexId, Textures[grassSlot].TexId);
            for (int k = 0; k < 4; ++k) {
                QVERIFY(std::fabs(p.uv[k].u - (FloorCorner(f, k).x - FIRST_X0) / 1800.0) < 1e-5);
                QVERIFY(std::fabs(p.uv[k].v - (FloorCorner(f, k).z - FIRST_Z0) / 1800.0) < 1e-5);
            }
        }
        QCOMPARE(doc.floors[FloorAt(FIRST_X0 + 1800, FIRST_Z0)].textureState, TEXTURE_STATE_UNTEXTURED);

        // Rotate, then flip vertically and horizontally: the four pairs move round.
        auto uvOf = [](int f) {
            std::array<std::pair<double, double>, 4> uv;
            for (int k = 0; k < 4; ++k) uv[k] = {doc.floors[f].uv[k].u, doc.floors[f].uv[k].v};
            return uv;
        };
        const int f = doc.selection[0].index;
        auto before = uvOf(f);
        PressToolbox(IDC_ROTATE_TEXTURE);
        auto rotated = uvOf(f);
        QVERIFY(rotated[0] == before[1] && rotated[1] == before[2] && rotated[2] == before[3] &&
                rotated[3] == before[0]);
        PressToolbox(IDC_FLIP_V);
        auto flippedV = uvOf(f);
        QVERIFY(flippedV[0] == rotated[2] && flippedV[2] == rotated[0] && flippedV[1] == rotated[3] &&
                flippedV[3] == rotated[1]);
        PressToolbox(IDC_FLIP_H);
        auto flippedH = uvOf(f);
        QVERIFY(flippedH[0] == flippedV[1] && flippedH[1] == flippedV[0] && flippedH[2] == flippedV[3] &&
                flippedH[3] == flippedV[2]);
        // Undo them in turn so the spanned picture is whole again for the export.
        PressToolbox(IDC_FLIP_H);
        PressToolbox(IDC_FLIP_V);
        for (int i = 0; i < 3; ++i) PressToolbox(IDC_ROTATE_TEXTURE);
        QVERIFY(uvOf(f) == before);

        // A lone tile's edge moved and moved back: the stone walls, which never moved,
        // keep their texture through both regenerations.
        const std::vector<WallLook> stoneWalls = Walls();
        QCOMPARE(static_cast<int>(stoneWalls.size()), 2);
        for (const WallLook& w : stoneWalls) QCOMPARE(w.textureState, TEXTURE_STATE_TEXTURED);
        QTest::mouseClick(hTopWnd, Qt::LeftButton, Qt::ShiftModifier, TopTile(LONE_X, LONE_Z));
        QCOMPARE(doc.numSelected, 1);
        PressToolbox(IDC_DOWN);  // the active edge goes up to -64 this time
        QVERIFY(doc.numWalls > 2);
        const std::vector<WallLook> afterMove = Walls();
        for (const WallLook& w : stoneWalls)
            QVERIFY2(std::find(afterMove.begin(), afterMove.end(), w) != afterMove.end(),
                     "a stone wall lost its texture when another edge moved");
        PressToolbox(IDC_UP);
        QVERIFY(Walls() == stoneWalls);
        EndStep();
    }

    // 4. "Add Entity", a click in the top view, the Entity Properties dialog filled in
    //    as a red light; the preview shows the lit corners.
    void placeALightAndSeeItInThePreview() {
        if (stepFailed) QSKIP("an earlier step of the session failed");
        stepRunning = true;
        ChooseMenu(IDM_UNSELECT_ALL);  // no outlines over the picture
        QCOMPARE(doc.numSelected, 0);
        const int lit = FloorAt(LIT_X, LIT_Z);
        lightPixel = PreviewPixelOf(SELECT_FLOOR, lit);
        QVERIFY2(lightPixel.x() >= 0, "the floor under the light is out of sight");
        unlitColour = PreviewColourAround(lightPixel);

        PressToolbox(IDC_ADD_ENTITY);
        QCOMPARE(PlaceEntityPending, 1);
        bool opened = false;
        QString shownX, shownY, shownZ;
        bool lightFieldsEnabledBefore = true;
        colourAnswer = QColor(255, 0, 0);
        WhenDialogOpens<EntityPropertiesDialog>(
            [&](EntityPropertiesDialog* dialog) {
                auto field = [dialog](int id) { return dialog->findChild<QLineEdit*>(QString::number(id)); };
                shownX = field(IDC_ENTITY_X)->text();
                shownY = field(IDC_ENTITY_Y)->text();
                shownZ = field(IDC_ENTITY_Z)->text();
                lightFieldsEnabledBefore = field(IDC_ENTITY_RED)->isEnabled();
                QTest::keyClicks(field(IDC_ENTITY_NAME), "torch");
                QTest::mouseClick(dialog->findChild<QAbstractButton*>(QString::number(IDC_ENTITY_COLOUR)),
                                  Qt::LeftButton);
                TypeInto(field(IDC_ENTITY_INTENSITY), "3");
                QTest::mouseClick(dialog->findChild<QAbstractButton*>(QString::number(IDC_ENTITY_OK)),
                                  Qt::LeftButton);
            },
            &opened);
        // The click: a press and a release in the top view, unsnapped.
        const QPoint at = TopPixel(LIGHT_X, LIGHT_Z);
        QTest::mouseClick(hTopWnd, Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(opened);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(PlaceEntityPending, 0);
        QCOMPARE(doc.numFloors, 16);  // the click added no tile

        QCOMPARE(doc.numEntities, 1);
        const Entity& e = doc.entities[0];
        QCOMPARE(e.id, 0);
        QCOMPARE(QString(e.name), QString("torch"));
        QVERIFY(std::fabs(e.x - LIGHT_X) < 15 && std::fabs(e.z - LIGHT_Z) < 15);  // within a pixel
        QCOMPARE(shownX, QString::asprintf("%.2f", e.x));
        QCOMPARE(shownZ, QString::asprintf("%.2f", e.z));
        QCOMPARE(shownY, QString("0.00"));
        QVERIFY(!lightFieldsEnabledBefore);
        QCOMPARE(e.lightEnabled, 1);
        QCOMPARE(e.red, 1.0f);
        QCOMPARE(e.green, 0.0f);
        QCOMPARE(e.blue, 0.0f);
        QCOMPARE(e.intensity, 3.0f);
        QVERIFY(hMainWnd->windowTitle().contains("Entities[1]"));

        // The corners of the tile under the light are tinted red: green and blue
        // halved, red kept more than half.
        for (int k = 0; k < 4; ++k) {
            const VertexColour& c = doc.vertexColours[doc.floors[lit].vertexIndex[k]];
            QVERIFY(c.r > 0.75f && c.r <= 1.0f);
            QCOMPARE(c.g, 0.5f);
            QCOMPARE(c.b, 0.5f);
        }
        // And the preview shows it: the picture under the light lost green and blue,
        // not red.
        litColour = PreviewColourAround(lightPixel);
        QVERIFY2(litColour[1] + litColour[2] < 0.7 * (unlitColour[1] + unlitColour[2]) &&
                     litColour[1] + litColour[2] > 0.3 * (unlitColour[1] + unlitColour[2]),
                 qPrintable(QString("unlit %1,%2,%3 lit %4,%5,%6")
                                .arg(unlitColour[0]).arg(unlitColour[1]).arg(unlitColour[2])
                                .arg(litColour[0]).arg(litColour[1]).arg(litColour[2])));
        QVERIFY(litColour[0] >= 0.7 * unlitColour[0]);
        EndStep();
    }

    // 5. File > Save, File > New, File > Open: the same map comes back, its textures
    //    found again by name although the library has a new texture in front.
    void saveNewAndOpenGiveTheSameMap() {
        if (stepFailed) QSKIP("an earlier step of the session failed");
        stepRunning = true;
        const MapSnapshot saved = Snapshot();
        // A typed name without extension gets ".map".
        chooserAnswers = {TempPath("maps/courtyard")};
        ChooseMenu(IDM_SAVE);
        QVERIFY(chooserAnswers.isEmpty());
        mapPath = TempPath("maps/courtyard.map");
        QVERIFY2(QFile::exists(mapPath), qPrintable(mapPath));
        QVERIFY(host->messages.empty());

        ChooseMenu(IDM_NEW);
        QCOMPARE(doc.numFloors, 0);
        QCOMPARE(doc.numWalls, 0);
        QCOMPARE(doc.numSelected, 0);
        QVERIFY(hMainWnd->windowTitle().startsWith("Polys[0] Sides[0] Selected[0]"));

        // A new texture whose name sorts first: every slot moves one place down.
        QVERIFY(QFile::copy(TempPath("work/tims/checker.tim"), TempPath("work/tims/aa.tim")));
        chooserAnswers = {mapPath};
        ChooseMenu(IDM_OPEN);
        QVERIFY(chooserAnswers.isEmpty());
        QVERIFY2(host->messages.empty(), host->messages.empty() ? "" : host->messages[0].text.c_str());
        QCOMPARE(SlotNamed("aa.tim"), 0);
        QCOMPARE(SlotNamed("stone.tim"), stoneSlot + 1);
        stoneSlot = SlotNamed("stone.tim");
        grassSlot = SlotNamed("grass.tim");
        brickSlot = SlotNamed("brick.tim");

        const MapSnapshot opened = Snapshot();
        QCOMPARE(opened.numFloors, saved.numFloors);
        QCOMPARE(opened.numWalls, saved.numWalls);
        QCOMPARE(opened.numVertices, saved.numVertices);
        QCOMPARE(opened.numSideVertices, saved.numSideVertices);
        QCOMPARE(opened.numEntities, saved.numEntities);
        QCOMPARE(opened.rows.size(), saved.rows.size());
        for (size_t i = 0; i < saved.rows.size(); ++i) QCOMPARE(opened.rows[i], saved.rows[i]);
        QCOMPARE(hMainWnd->windowTitle(),
                 QString("Polys[16] Sides[2] Selected[0] Textured[-1] Total[18] Entities[1] SideVerts[8]"));
        // The lighting is recomputed from the loaded light, and the preview shows it
        // with the reloaded textures.
        const VertexColour& c = doc.vertexColours[doc.floors[FloorAt(LIT_X, LIT_Z)].vertexIndex[0]];
        QCOMPARE(c.g, 0.5f);
        const std::array<double, 3> reloaded = PreviewColourAround(lightPixel);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::fabs(reloaded[i] - litColour[i]) < 2,
                     qPrintable(QString("channel %1: %2 before the save, %3 after the open")
                                    .arg(i).arg(litColour[i]).arg(reloaded[i])));
        EndStep();
    }

    // 6. Select All Untextured, texture the rest, File > Export to Psx: the statistics
    //    box, then the map file and the textures-in-use list, read back.
    void textureTheRestAndExport() {
        if (stepFailed) QSKIP("an earlier step of the session failed");
        stepRunning = true;
        // The export refuses while polygons are untextured, and writes nothing.
        ChooseMenu(IDM_EXPORT_PSX);
        QCOMPARE(static_cast<int>(host->messages.size()), 1);
        QCOMPARE(host->messages[0].caption, std::string("Could not export to PSX.  Untextured Polygons Present"));
        QVERIFY(!QFile::exists(TempPath("out/level.psx")));
        host->Clear();

        ChooseMenu(IDM_SELECT_ALL_UNTEXTURED);
        QCOMPARE(doc.numSelected, 3);  // the last column of the first rectangle
        for (int i = 0; i < 3; ++i) QCOMPARE(doc.selection[i].kind, SELECT_FLOOR);
        AssignFromBrowser(brickSlot);
        ChooseMenu(IDM_SELECT_ALL_UNTEXTURED);
        QCOMPARE(doc.numSelected, 0);

        ChooseMenu(IDM_EXPORT_PSX);
        QCOMPARE(static_cast<int>(host->messages.size()), 1);
        const RecordedMessage& box = host->messages[0];
        QCOMPARE(box.caption, std::string("Abouy to Export to PSX.  Everything textured and correct."));
        QCOMPARE(box.icon, ICON_INFORMATION);
        QCOMPARE(box.text, std::string("Export details.\n\n"
                                       "Textured Floor Quads       16\nUntextured Floor Quads      0\n\n"
                                       "Textured Wall Quads        2\nUntextured Wall Quads       0\n\n"
                                       "Textured Wall Triangles    0\nUntextured Wall Triangles   0\n\n"));

        // The map file, read back.
        QFile psx(TempPath("out/level.psx"));
        QVERIFY(psx.open(QIODevice::ReadOnly));
        const QByteArray bytes = psx.readAll();
        ByteReader in(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
        uint32_t n = 0;
        QVERIFY(in.U32(n));
        QCOMPARE(n, 18u);
        struct Record {
            uint16_t corner[4], flags, texX, texY;
        };
        std::vector<Record> records(n);
        for (Record& r : records) {
            const size_t start = in.Offset();
            in.Skip(16);
            for (uint16_t& c : r.corner) in.U16(c);
            in.U16(r.flags);
            in.Skip(2 + 16);
            in.U16(r.texX);
            in.U16(r.texY);
            in.Seek(start + 60);
        }
        uint32_t v = 0;
        QVERIFY(in.U32(v));
        // 5 x 4 grid points of the first rectangle and 3 x 3 of the second, lower one;
        // the wall corners all lie on floor corners.
        QCOMPARE(v, 29u);
        std::vector<std::array<int16_t, 3>> points(v);
        for (auto& p : points) {
            int16_t reserved;
            in.I16(p[0]), in.I16(p[1]), in.I16(p[2]), in.I16(reserved);
        }
        std::vector<std::array<uint8_t, 4>> colours(v);
        for (auto& c : colours) in.Bytes(c.data(), 4);
        QVERIFY(!in.Failed());
        for (uint32_t k = 0; k < n; ++k) {
            const bool isFloor = k < 16;
            const MapPolygon& p = isFloor ? doc.floors[k] : ActiveWalls()[k - 16];
            const Record& r = records[k];
            const TextureSlot& slot = Textures[p.TexId];
            QVERIFY(r.flags & 0x08);
            QVERIFY(r.flags & 0x02);
            QCOMPARE(r.texX, static_cast<uint16_t>(slot.p.x));
            QCOMPARE(r.texY, static_cast<uint16_t>(slot.p.y));
            // Record corners 0-3 are the polygon's corners 3, 2, 0, 1.
            const int order[4] = {3, 2, 0, 1};
            for (int j = 0; j < 4; ++j) {
                QVERIFY(r.corner[j] < v);
                const MapVertex& want =
                    isFloor ? FloorCorner(static_cast<int>(k), order[j]) : WallCorner(static_cast<int>(k) - 16, order[j]);
                QCOMPARE(points[r.corner[j]][0], want.x);
                QCOMPARE(points[r.corner[j]][1], want.y);
                QCOMPARE(points[r.corner[j]][2], want.z);
            }
        }
        // Each vertex's colour is its lighting, baked: 1.0 is 70, the red light's
        // halved green and blue 35.
        int tinted = 0;
        for (uint32_t k = 0; k < v; ++k) {
            int floorVertex = -1;
            for (int j = 0; j < doc.numVertices && floorVertex < 0; ++j)
                if (doc.vertices[j].x == points[k][0] && doc.vertices[j].y == points[k][1] &&
                    doc.vertices[j].z == points[k][2])
                    floorVertex = j;
            QVERIFY(floorVertex >= 0);
            const VertexColour& c = doc.vertexColours[floorVertex];
            QCOMPARE(colours[k][0], static_cast<uint8_t>(static_cast<int>(c.r * 70)));
            QCOMPARE(colours[k][1], static_cast<uint8_t>(static_cast<int>(c.g * 70)));
            QCOMPARE(colours[k][2], static_cast<uint8_t>(static_cast<int>(c.b * 70)));
            tinted += colours[k][1] < 70 ? 1 : 0;
        }
        QVERIFY(tinted >= 4);
        // The light is not an entity of the PlayStation map; one set per floor follows.
        uint32_t entities = 99, sets = 0;
        QVERIFY(in.U32(entities));
        QCOMPARE(entities, 0u);
        QVERIFY(in.U32(sets));
        QCOMPARE(sets, 16u);

        // The textures in use, in order of first use: floor 0 is grass, the last column
        // of the first rectangle brick, the second rectangle and the walls stone.
        QFile tui(TempPath("out/level.tui"));
        QVERIFY(tui.open(QIODevice::ReadOnly));
        const QByteArray list = tui.readAll();
        const QByteArray dir(TextureDirectory);
        QCOMPARE(list, QByteArray("FILE " + dir + "/grass.tim GRASS\r\n" + "FILE " + dir + "/brick.tim BRICK\r\n" +
                                  "FILE " + dir + "/stone.tim STONE\r\n"));
        EndStep();
    }
};

QTEST_MAIN(E2eEditingRunTest)
#include "e2e_editing_run_test.moc"
