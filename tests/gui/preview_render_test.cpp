// preview_render_test.cpp — what the preview draws in each render mode, read back
// from grabbed frames of a standalone preview.
#include <GL/gl.h>

#include <QtTest>

#include "preview_test_scene.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"
#include "ui/upload_textures.h"

using scene::P3;

namespace {
constexpr int W = 400, H = 300;

bool Near(QRgb a, int r, int g, int b, int tolerance = 3) {
    return std::abs(qRed(a) - r) <= tolerance && std::abs(qGreen(a) - g) <= tolerance &&
           std::abs(qBlue(a) - b) <= tolerance;
}

QString Describe(QRgb c) {
    return QString("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// True when some pixel within `radius` of pos has exactly the colour (r, g, b) (±3).
bool ColourAround(const QImage& image, QPoint pos, int radius, int r, int g, int b) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            QPoint p = pos + QPoint(dx, dy);
            if (image.rect().contains(p) && Near(image.pixel(p), r, g, b)) return true;
        }
    return false;
}

// Fills texture slot `slot` with a w x h image of one colour.
void FillTexture(int slot, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    TextureSlot& t = Textures[slot];
    t.p = TimRect{0, 0, int16_t(w), int16_t(h)};
    t.TexId = slot;
    for (int i = 0; i < w * h; ++i) {
        t.bitmap[3 * i] = r;
        t.bitmap[3 * i + 1] = g;
        t.bitmap[3 * i + 2] = b;
    }
}
} // namespace

class PreviewRenderTest : public QObject {
    Q_OBJECT
    ScopedRecordingHost host;
    PreviewWidget* view = nullptr;

    // A 600 x 500 upright quad facing the camera 1000 units ahead, centred on the eye.
    int AddFacing(bool floor, bool front = true, int z = -1000) {
        P3 c[4];
        scene::Upright(c, -300, 300, -300, 200, z, front);
        return floor ? scene::AddFloor(c, 4, 200, 150, 100) : scene::AddWall(c, 4, 200, 150, 100);
    }
    QPoint Centre() { return scene::Project(0, -50, -1000, W, H); }
    QPoint LeftEdgeMiddle() { return scene::Project(-300, -50, -1000, W, H); }
    // Two textures: slot 0 white, slot 1 a small pure green one.
    void LoadTextures() {
        FillTexture(0, 4, 4, 255, 255, 255);
        FillTexture(1, 8, 2, 0, 255, 0);
        TextureCount = 2;
        view->makeCurrent();
        UploadTextures();
    }
    void Light(float r, float g, float b) {
        for (int i = 0; i < MAX_VERTICES; ++i)
            doc.vertexColours[i] = VertexColour{r, g, b};
        for (int i = 0; i < MAX_SIDE_VERTICES; ++i)
            doc.sideVertexColours[i] = VertexColour{r, g, b};
    }

  private slots:
    void initTestCase() {
        view = scene::ShowPreview(W, H);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        LoadTextures();
    }
    void cleanupTestCase() { delete view; }
    void init() {
        ResetDocument();
        Light(1, 1, 1);
        host.Clear();
    }
    void cleanup() { QVERIFY2(host.messages.empty(), "no GL error may be reported while drawing"); }

    void EmptyMapIsBlack() {
        QImage image = view->grabFramebuffer();
        QVERIFY(Near(image.pixel(Centre()), 0, 0, 0, 0));
        QVERIFY(Near(image.pixel(10, 10), 0, 0, 0, 0));
    }

    // Floors follow the render-mode table; `texture` is the floor's texture state.
    void FloorRenderModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("textureState");
        QTest::addColumn<QString>("expect"); // lit, solid or wire
        QTest::newRow("textured, textured mode: lit texture") << RENDER_TEXTURED << 1 << "lit";
        QTest::newRow("textured, solid mode: flat colour") << RENDER_SOLID << 1 << "solid";
        QTest::newRow("textured, wireframe mode: outline") << RENDER_WIREFRAME << 1 << "wire";
        QTest::newRow("untextured, textured mode: flat colour") << RENDER_TEXTURED << 4 << "solid";
        QTest::newRow("untextured, wireframe mode: outline") << RENDER_WIREFRAME << 4 << "wire";
        QTest::newRow("state 2, textured mode: outline") << RENDER_TEXTURED << 2 << "wire";
        QTest::newRow("state 2, solid mode: outline") << RENDER_SOLID << 2 << "wire";
    }
    void FloorRenderModes() {
        QFETCH(int, mode);
        QFETCH(int, textureState);
        QFETCH(QString, expect);
        int f = AddFacing(true);
        doc.floors[f].textureState = textureState;
        doc.floors[f].TexId = 0;
        doc.RenderMode = mode;
        Light(1.0f, 0.5f, 0.25f); // a reddish light on every corner
        QImage image = view->grabFramebuffer();
        QRgb centre = image.pixel(Centre());
        if (expect == "lit") {
            QVERIFY2(Near(centre, 255, 128, 64), qPrintable(Describe(centre)));
        } else if (expect == "solid") {
            QVERIFY2(Near(centre, 200, 150, 100), qPrintable(Describe(centre)));
        } else {
            QVERIFY2(Near(centre, 0, 0, 0, 0), qPrintable(Describe(centre)));
            QVERIFY(ColourAround(image, LeftEdgeMiddle(), 3, 200, 150, 100));
        }
    }

    // Walls ignore the render mode: textured walls stay textured in wireframe.
    void WallsIgnoreRenderMode() {
        int w = AddFacing(false);
        ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED;
        ActiveWalls()[w].TexId = 1; // green texture, named by its slot index
        doc.RenderMode = RENDER_WIREFRAME;
        QImage image = view->grabFramebuffer();
        QRgb centre = image.pixel(Centre());
        QVERIFY2(Near(centre, 0, 255, 0), qPrintable(Describe(centre)));

        ActiveWalls()[w].textureState = TEXTURE_STATE_UNTEXTURED;
        image = view->grabFramebuffer();
        centre = image.pixel(Centre());
        QVERIFY2(Near(centre, 200, 150, 100), qPrintable(Describe(centre)));
    }

    void TexturedWallTriangleTintedByLight() {
        P3 c[3] = {{-300, -300, -1000}, {300, -300, -1000}, {0, 300, -1000}};
        int w = scene::AddWall(c, 3);
        ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED;
        ActiveWalls()[w].TexId = 0;
        Light(0.5f, 0.5f, 1.0f);
        QImage image = view->grabFramebuffer();
        QRgb centre = image.pixel(scene::Project(0, 0, -1000, W, H));
        QVERIFY2(Near(centre, 128, 128, 255), qPrintable(Describe(centre)));
    }

    // Back faces are outlines in every mode; textured ones keep the texture on the lines.
    void BackFacesAreOutlines() {
        AddFacing(true, false);
        doc.RenderMode = RENDER_SOLID;
        QImage image = view->grabFramebuffer();
        QVERIFY(Near(image.pixel(Centre()), 0, 0, 0, 0));
        QVERIFY(ColourAround(image, LeftEdgeMiddle(), 3, 200, 150, 100));
    }

    // An edge whose flag is 0 is missing from the wireframe but present in the
    // selection outline.
    void EdgeFlagsHideWireframeEdges() {
        int f = AddFacing(true);
        doc.floors[f].edgeFlags[3] = 0; // corner 3 to corner 0: the left edge
        doc.RenderMode = RENDER_WIREFRAME;
        QImage image = view->grabFramebuffer();
        QVERIFY(!ColourAround(image, LeftEdgeMiddle(), 3, 200, 150, 100));
        QVERIFY(ColourAround(image, scene::Project(300, -50, -1000, W, H), 3, 200, 150, 100));

        doc.selection[0] = SelectionEntry{SELECT_FLOOR, f};
        doc.numSelected = 1;
        image = view->grabFramebuffer();
        QVERIFY(ColourAround(image, LeftEdgeMiddle(), 3, 255, 0, 0));
    }

    // Selection outlines show through nearer polygons.
    void SelectionOutlineShowsThroughEverything() {
        int hidden = AddFacing(false, true, -2000);
        P3 c[4];
        scene::Upright(c, -2000, 2000, -2000, 2000, -500);
        scene::AddWall(c, 4, 50, 50, 50); // a big wall in front of everything
        QPoint hiddenEdge = scene::Project(-300, -50, -2000, W, H);
        QImage image = view->grabFramebuffer();
        QVERIFY(!ColourAround(image, hiddenEdge, 3, 255, 0, 0));
        doc.selection[0] = SelectionEntry{SELECT_WALL, hidden};
        doc.numSelected = 1;
        image = view->grabFramebuffer();
        QVERIFY(ColourAround(image, hiddenEdge, 3, 255, 0, 0));
        QVERIFY(Near(image.pixel(scene::Project(0, -50, -2000, W, H)), 50, 50, 50));
    }

    // One lone floor selected: red squares on the two corners of the active edge.
    void ActiveEdgeMarkersOnLoneFloor() {
        int f = AddFacing(true);
        AddFacing(true, true, -1500);
        ActiveEdge = 1; // corners 1 and 2: (300, -300) and (300, 200)
        // Outer corners of the markers around corner 2 and corner 0, away from the
        // polygon's own selection outline.
        QPoint marked = scene::Project(300 + 25, 200 + 25, -1000, W, H);
        QPoint unmarked = scene::Project(-300 - 25, -300 - 25, -1000, W, H);
        doc.selection[0] = SelectionEntry{SELECT_FLOOR, f};
        doc.numSelected = 1;
        QImage image = view->grabFramebuffer();
        QVERIFY(ColourAround(image, marked, 2, 255, 0, 0));
        QVERIFY(!ColourAround(image, unmarked, 2, 255, 0, 0));

        ActiveEdge = 3; // corners 3 and 0
        image = view->grabFramebuffer();
        QVERIFY(!ColourAround(image, marked, 2, 255, 0, 0));
        QVERIFY(ColourAround(image, unmarked, 2, 255, 0, 0));

        // Two entries selected: no markers.
        doc.selection[1] = SelectionEntry{SELECT_FLOOR, 1};
        doc.numSelected = 2;
        image = view->grabFramebuffer();
        QVERIFY(!ColourAround(image, unmarked, 2, 255, 0, 0));
        ActiveEdge = 0;
    }

    // A lone floor triangle from a map file: its fourth corner index names no vertex
    // in use (here a stale slot past the count, or one past the whole table), and
    // no marker may be drawn for it.
    void ActiveEdgeMarkersSkipCornersOutsideTheVertices_data() {
        QTest::addColumn<int>("fourthIndex");
        QTest::newRow("stale slot past the count") << -1;
        QTest::newRow("past the table") << 65535;
    }
    void ActiveEdgeMarkersSkipCornersOutsideTheVertices() {
        QFETCH(int, fourthIndex);
        P3 c[3] = {{-300, -300, -1000}, {300, -300, -1000}, {300, 200, -1000}};
        int f = scene::AddFloor(c, 3);
        // A vertex left over from an earlier map, in sight, just past the count.
        doc.vertices[doc.numVertices] = MapVertex{-300, 200, -1000, 0};
        doc.floors[f].vertexIndex[3] = uint16_t(fourthIndex < 0 ? doc.numVertices : fourthIndex);
        doc.selection[0] = SelectionEntry{SELECT_FLOOR, f};
        doc.numSelected = 1;
        ActiveEdge = 2; // corners 2 and 3
        QPoint corner2 = scene::Project(300 + 25, 200 + 25, -1000, W, H);
        QPoint stale = scene::Project(-300 - 25, 200 + 25, -1000, W, H);
        QImage image = view->grabFramebuffer();
        ActiveEdge = 0;
        QVERIFY(ColourAround(image, corner2, 2, 255, 0, 0));
        QVERIFY(!ColourAround(image, stale, 2, 255, 0, 0));
    }

    // Each slot has its own texture object, nearest filtered and clamped.
    void UploadDefinesOneTexturePerSlot() {
        view->makeCurrent();
        QVERIFY(SlotTextureName(0) != 0);
        QVERIFY(SlotTextureName(1) != 0);
        QVERIFY(SlotTextureName(0) != SlotTextureName(1));
        QCOMPARE(SlotTextureName(2), GLuint(0));
        QCOMPARE(SlotTextureName(-1), GLuint(0));
        GLint width = 0, height = 0, filter = 0, wrap = 0;
        glBindTexture(GL_TEXTURE_2D, SlotTextureName(1));
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        QCOMPARE(width, 8);
        QCOMPARE(height, 2);
        QCOMPARE(filter, GLint(GL_NEAREST));
        QCOMPARE(wrap, GLint(GL_CLAMP));
        glBindTexture(GL_TEXTURE_2D, SlotTextureName(0));
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        QCOMPARE(width, 4);
        view->doneCurrent();
    }
};

QTEST_MAIN(PreviewRenderTest)
#include "preview_render_test.moc"
