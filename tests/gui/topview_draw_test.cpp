// topview_draw_test.cpp — what the top view draws, read back from its framebuffer:
// grid and axes, floor outlines by edge flag, selected floors, entity markers, the
// preview camera marker and the drag rectangle, at the pixels the projection gives.
#include <QImage>
#include <QLabel>
#include <QtTest>

#include "document/floors.h"
#include "tests/gui/top_view_test_setup.h"
#include "tests/support/recording_host.h"
#include "topview/pointer_field.h"
#include "topview/screen_to_world.h"
#include "ui/editing_state.h"

namespace {

const QColor WHITE(255, 255, 255);
const QColor BLACK(0, 0, 0);
const QColor SELECTED(120, 196, 34);
const QColor ENTITY(200, 0, 120);
const QColor CAMERA(0, 0, 178);
const QColor AXES(127, 204, 229);
const QColor GRID(76, 76, 76);
const QColor ADDING(127, 0, 255);
const QColor SELECTING(127, 0, 0);
const QColor ACTIVE_EDGE(220, 0, 0);

// Pixel column and row of world (x, z) in a view of the given size, at the current
// position and zoom.
QPoint PixelOf(double x, double z, int width = VIEW, int height = VIEW) {
    const double extent = 2.0 * GRIDSIZE * doc.zoom;
    return QPoint(static_cast<int>(width / 2.0 + (x - doc.TopX) * width / extent),
                  static_cast<int>(height / 2.0 - (z + doc.TopZ) * height / extent));
}

bool Matches(QColor a, QColor b, int tolerance = 2) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Whether the colour appears within one pixel of p (lines on pixel boundaries may
// fall on either side).
bool ColourNear(const QImage& image, QPoint p, QColor colour) {
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (Matches(image.pixelColor(p.x() + dx, p.y() + dy), colour)) return true;
    return false;
}

QString Describe(const QImage& image, QPoint p) {
    QColor c = image.pixelColor(p);
    return QString("(%1,%2) is %3,%4,%5").arg(p.x()).arg(p.y()).arg(c.red()).arg(c.green()).arg(c.blue());
}

int PutTile(int x, int z, int y = 0) {
    return AddFloorTile({static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), 0});
}

void Select(int floor) { doc.selection[doc.numSelected++] = {SELECT_FLOOR, floor}; }

Entity& PutEntity(float x, float z, int light, float r = 0, float g = 0, float b = 0) {
    Entity& e = doc.entities[doc.numEntities++];
    e = Entity{};
    e.x = x;
    e.z = z;
    e.lightEnabled = light;
    e.red = r;
    e.green = g;
    e.blue = b;
    e.intensity = 1;
    return e;
}
}  // namespace

class TopViewDrawTest : public QObject {
    Q_OBJECT
    ScopedRecordingHost host;
    TopViewWidget* view = nullptr;

    QImage Frame() { return view->grabFramebuffer().convertToFormat(QImage::Format_RGB32); }

private slots:
    void initTestCase() {
        ResetDocument();
        view = CreateTestTopView();
        QVERIFY(view);
        QVERIFY(ShowTopView(view));
    }
    void cleanupTestCase() { CloseTopView(view); }
    void init() {
        ResetTopViewState();
        doc.previewX = 5000;  // camera marker out of sight unless a test wants it
        view->resize(VIEW, VIEW);
        host.Clear();
    }
    // A GL error anywhere in a paint would have shown a message box.
    void cleanup() { QVERIFY2(host.messages.empty(), host.messages.empty() ? "" : host.messages[0].text.c_str()); }

    void emptyMapShowsGridPointsAndAxes() {
        const QImage image = Frame();
        QCOMPARE(image.size(), QSize(VIEW, VIEW));
        QVERIFY2(Matches(image.pixelColor(PixelOf(600, 600)), GRID), qPrintable(Describe(image, PixelOf(600, 600))));
        QVERIFY(Matches(image.pixelColor(PixelOf(-2400, -1800)), GRID));
        QVERIFY(ColourNear(image, PixelOf(0, 1000), AXES));   // the Z axis
        QVERIFY(ColourNear(image, PixelOf(-1700, 0), AXES));  // the X axis
        QVERIFY(Matches(image.pixelColor(PixelOf(300, 300)), WHITE));
    }

    void panningMovesGridAndAxes() {
        doc.TopX = 300;  // the Z axis moves left by 300 world units, grid points too
        doc.TopZ = -300;
        const QImage image = Frame();
        QVERIFY(ColourNear(image, PixelOf(0, 1000), AXES));
        QVERIFY(!ColourNear(image, QPoint(VIEW / 2, 100), AXES));
        QVERIFY(Matches(image.pixelColor(PixelOf(600, 600)), GRID));
    }

    // With one tile selected alone, the edge Up and Dn move is drawn in red, with a
    // square at each corner, and follows Switch Vertices; the pointer field names it.
    // Two tiles selected: no edge.
    void activeEdgeOfALoneSelectedTile() {
        struct Row {
            int edge;
            QPoint marked, unmarked; // world points on the edge and on the opposite one
            const char* named;
        } rows[] = {
            {1, {600, 300}, {0, 300}, "Up/Dn move x 600 z 0 and x 600 z 600"},
            {3, {0, 300}, {600, 300}, "Up/Dn move x 0 z 600 and x 0 z 0"},
            {0, {300, 0}, {300, 600}, "Up/Dn move x 0 z 0 and x 600 z 0"},
        };
        PointerField(); // the status bar's field, made here as the frame makes it
        const int tile = PutTile(0, 0);
        const int other = PutTile(-1200, 0);
        Select(tile);
        for (const Row& row : rows) {
            ActiveEdge = row.edge;
            const QImage image = Frame();
            QVERIFY2(ColourNear(image, PixelOf(row.marked.x(), row.marked.y()), ACTIVE_EDGE),
                     qPrintable(Describe(image, PixelOf(row.marked.x(), row.marked.y()))));
            QVERIFY(!ColourNear(image, PixelOf(row.unmarked.x(), row.unmarked.y()), ACTIVE_EDGE));
            QVERIFY(PointerField()->text().contains(row.named));
        }
        Select(other);
        const QImage two = Frame();
        QVERIFY(!ColourNear(two, PixelOf(300, 0), ACTIVE_EDGE));
        QVERIFY(!PointerField()->text().contains("Up/Dn"));
        ActiveEdge = 0;
    }

    void tileOutlineAndSelectedFill() {
        PutTile(-1200, 0);
        Select(PutTile(0, 0));
        const QImage image = Frame();
        QVERIFY2(Matches(image.pixelColor(PixelOf(300, 300)), SELECTED, 0), qPrintable(Describe(image, PixelOf(300, 300))));
        QVERIFY(ColourNear(image, PixelOf(-1200, 300), BLACK));  // left edge of the plain tile
        QVERIFY(ColourNear(image, PixelOf(-900, 600), BLACK));   // its top edge
        QVERIFY(Matches(image.pixelColor(PixelOf(-900, 300)), WHITE));  // outlines only
    }

    void sharedEdgeShowsOnlyAtAHeightStep() {
        PutTile(0, 0);
        const int right = PutTile(600, 0);
        QImage image = Frame();
        QCOMPARE(doc.edgeFlagsDirty, 0);  // refreshed before drawing
        QVERIFY(ColourNear(image, PixelOf(0, 300), BLACK));
        QVERIFY2(!ColourNear(image, PixelOf(600, 300), BLACK), "flat neighbours show no line between them");

        for (int k = 0; k < 4; k++) doc.vertices[doc.floors[right].vertexIndex[k]].y = -128;
        doc.edgeFlagsDirty = 1;
        image = Frame();
        QVERIFY2(ColourNear(image, PixelOf(600, 300), BLACK), "a height step shows the shared edge");
    }

    void triangleIsNeverDrawn() {
        MapPolygon& t = doc.floors[doc.numFloors];
        t = MapPolygon{};
        t.vertexCount = 3;
        const int corners[3][2] = {{0, 0}, {1200, 0}, {0, 1200}};
        for (int k = 0; k < 3; k++) {
            doc.vertices[doc.numVertices] = {static_cast<int16_t>(corners[k][0]), 0, static_cast<int16_t>(corners[k][1]), 0};
            t.vertexIndex[k] = static_cast<uint16_t>(doc.numVertices++);
            t.edgeFlags[k] = 1;
        }
        Select(doc.numFloors++);
        const QImage image = Frame();
        QVERIFY(Matches(image.pixelColor(PixelOf(300, 300)), WHITE));
        QVERIFY(!ColourNear(image, PixelOf(600, 0), BLACK));
    }

    void entityMarkers() {
        PutEntity(-1200, -1200, 0);           // magenta star
        PutEntity(1200, -1200, 1, 1, 0, 0);   // boxed plus with a red cross
        const QImage image = Frame();
        QVERIFY(ColourNear(image, PixelOf(-1200 + 100, -1200), ENTITY));         // plus arm
        QVERIFY(ColourNear(image, PixelOf(-1200 + 100, -1200 + 100), ENTITY));   // cross arm
        QVERIFY(Matches(image.pixelColor(PixelOf(-1200 + 100, -1200 + 40)), WHITE));
        QVERIFY(!ColourNear(image, PixelOf(-1200 + 150, -1200 + 50), BLACK));    // no box
        QVERIFY(ColourNear(image, PixelOf(1200 + 100, -1200), BLACK));           // plus arm in black
        QVERIFY(ColourNear(image, PixelOf(1200 + 150, -1200 + 50), BLACK));      // box side
        QVERIFY(ColourNear(image, PixelOf(1200 + 100, -1200 + 100), QColor(255, 0, 0)));  // cross in red
    }

    void cameraMarkerPointsAlongTheHeading() {
        doc.previewX = -1200;  // the eye stands at world (1200, 1200)
        doc.previewZ = -1200;
        doc.previewYaw = 0;
        QImage image = Frame();
        QVERIFY(ColourNear(image, PixelOf(1200 + 200, 1200), CAMERA));       // square's right side
        QVERIFY(ColourNear(image, PixelOf(1200, 1200 - 100), CAMERA));       // heading 0: down the screen
        QVERIFY(!ColourNear(image, PixelOf(1200 + 100, 1200), CAMERA));
        doc.previewYaw = 90;
        image = Frame();
        QVERIFY(ColourNear(image, PixelOf(1200 + 100, 1200), CAMERA));       // heading 90: toward +X
        QVERIFY(!ColourNear(image, PixelOf(1200, 1200 - 100), CAMERA));
    }

    void cameraMarkerKeepsItsScreenSize() {
        doc.previewX = -600;
        doc.previewZ = -600;
        for (double zoom : {10.0, 5.0, 20.0}) {
            doc.zoom = zoom;
            const QPoint centre = PixelOf(600, 600);
            const QImage image = Frame();
            // The square's right side stays 17.5 pixels (200 / 5120 of the view) out.
            QVERIFY2(ColourNear(image, centre + QPoint(17, 5), CAMERA), qPrintable(QString::number(zoom)));
            QVERIFY(!ColourNear(image, centre + QPoint(12, 5), CAMERA));
            QVERIFY(!ColourNear(image, centre + QPoint(23, 5), CAMERA));
        }
    }

    void dragRectangleWhileDragging_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("adding tiles") << int(Qt::NoModifier) << ADDING;
        QTest::newRow("selecting") << int(Qt::ShiftModifier) << SELECTING;
    }
    void dragRectangleWhileDragging() {
        QFETCH(int, modifiers);
        QFETCH(QColor, colour);
        const auto keys = Qt::KeyboardModifiers(modifiers);
        QTest::mousePress(view, Qt::LeftButton, keys, PixelOf(300, 300));
        const QImage image = Frame();
        QVERIFY(ColourNear(image, PixelOf(0, 300), colour));
        QVERIFY(ColourNear(image, PixelOf(300, 600), colour));
        QVERIFY(ColourNear(image, PixelOf(600, 300), colour));
        QVERIFY(Matches(image.pixelColor(PixelOf(300, 300)), WHITE));
        QTest::mouseRelease(view, Qt::LeftButton, keys, PixelOf(300, 300));
        QVERIFY(!ColourNear(Frame(), PixelOf(0, 300), colour));  // gone after the release
    }

    void depthRangeHidesTheMapButNotTheCamera() {
        Select(PutTile(0, 0));
        doc.previewX = -1200;
        doc.previewZ = -1200;
        doc.TopY = 6000;
        const QImage image = Frame();
        QVERIFY(Matches(image.pixelColor(PixelOf(300, 300)), WHITE));
        QVERIFY(!ColourNear(image, PixelOf(0, 1000), AXES));
        QVERIFY(ColourNear(image, PixelOf(1200 + 200, 1200), CAMERA));
    }

    void zoomScalesTheDrawing() {
        Select(PutTile(0, 0));
        const QPoint inside(VIEW / 2 + 80, VIEW / 2 - 80);  // 914 units out at zoom 10
        QVERIFY(Matches(Frame().pixelColor(inside), WHITE));
        doc.zoom = 5;
        QVERIFY(Matches(Frame().pixelColor(inside), SELECTED, 0));
    }

    void gridAtTheReachLimitStillCoversTheView() {
        doc.zoom = 290;  // 148480 units across; the grid must still reach the edges
        const QImage image = Frame();
        QVERIFY2(ColourNear(image, PixelOf(-73800, 73800), GRID), qPrintable(Describe(image, PixelOf(-73800, 73800))));
        QVERIFY2(ColourNear(image, PixelOf(73800, -73800), GRID), qPrintable(Describe(image, PixelOf(73800, -73800))));
    }

    void enormousZoomFromAMapStillPaints() {
        doc.zoom = 1e12;  // a damaged map: the grid must not ask for 10^24 points
        const QImage image = Frame();
        QVERIFY(Matches(image.pixelColor(5, 5), WHITE));
        QVERIFY(Matches(image.pixelColor(VIEW - 5, VIEW - 5), WHITE));
    }

    void wideViewStretchesTiles() {
        view->resize(2 * VIEW, VIEW);
        Select(PutTile(0, 0));
        const QImage image = Frame();
        QCOMPARE(image.size(), QSize(2 * VIEW, VIEW));
        // The tile spans 105 pixels across and 52.5 up.
        QVERIFY(Matches(image.pixelColor(VIEW + 100, VIEW / 2 - 10), SELECTED, 0));
        QVERIFY(Matches(image.pixelColor(VIEW + 10, VIEW / 2 - 50), SELECTED, 0));
        QVERIFY(Matches(image.pixelColor(VIEW + 10, VIEW / 2 - 60), WHITE));
    }
};

QTEST_MAIN(TopViewDrawTest)
#include "topview_draw_test.moc"
