// topview_options_test.cpp — the plan view options (heights, textures, square tiles)
// read back from the top view's framebuffer, and the mouse wheel zooming about the
// pointer, through real wheel events.
#include <QImage>
#include <QWheelEvent>
#include <QtTest>

#include "document/floors.h"
#include "tests/gui/top_view_test_setup.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"
#include "topview/height_tint.h"
#include "topview/screen_to_world.h"
#include "topview/top_view_labels.h"

namespace {

bool Near(QColor a, QColor b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QString Describe(QColor c) {
    return QString("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

QColor TintOf(int y) {
    unsigned char rgb[3];
    HeightTint(y, FloorHeightSpan(), rgb);
    return QColor(rgb[0], rgb[1], rgb[2]);
}

int PutTile(int x, int z, int y) {
    return AddFloorTile({static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), 0});
}

// A wheel turned by `delta` (120 a notch) with the pointer at p.
void Wheel(QWidget* view, QPoint p, int delta) {
    QWheelEvent event(QPointF(p), QPointF(view->mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
}

} // namespace

class TopViewOptionsTest : public QObject {
    Q_OBJECT
    ScopedRecordingHost host;
    TopViewWidget* view = nullptr;

    QImage Frame() { return view->grabFramebuffer().convertToFormat(QImage::Format_RGB32); }
    QPoint Pixel(double x, double z) {
        double mx, my;
        WorldToScreen(x, z, view->width(), view->height(), &mx, &my);
        return QPoint(static_cast<int>(mx), static_cast<int>(my));
    }

  private slots:
    void initTestCase() {
        view = CreateTestTopView();
        QVERIFY(view);
        QVERIFY(ShowTopView(view));
    }
    void cleanupTestCase() { CloseTopView(view); }
    void init() {
        ResetTopViewState();
        doc.previewX = 5000; // camera marker out of sight
        TopShowHeights = TopShowTextures = TopSquareTiles = false;
        view->resize(VIEW, VIEW);
        host.Clear();
    }
    void cleanup() {
        TopShowHeights = TopShowTextures = TopSquareTiles = false;
        QVERIFY2(host.messages.empty(), host.messages.empty() ? "" : host.messages[0].text.c_str());
    }

    // Off, floors are white inside; with heights on, the highest floor takes the top
    // of the ramp and the lowest its bottom, and the legend shows in the lower left.
    void showHeightsTintsFloorsAndDrawsALegend() {
        PutTile(0, 0, -512); // high (negative y is up)
        PutTile(600, 0, 0);
        PutTile(1200, 0, 256); // low
        const QPoint high = Pixel(300, 300), low = Pixel(1500, 300);
        QImage image = Frame();
        QVERIFY2(Near(image.pixelColor(high), Qt::white), qPrintable(Describe(image.pixelColor(high))));
        QVERIFY(Near(image.pixelColor(low), Qt::white));

        TopShowHeights = true;
        image = Frame();
        QVERIFY2(Near(image.pixelColor(high), TintOf(-512)), qPrintable(Describe(image.pixelColor(high))));
        QVERIFY2(Near(image.pixelColor(low), TintOf(256)), qPrintable(Describe(image.pixelColor(low))));
        QVERIFY(!Near(TintOf(-512), TintOf(256), 40));
        // The legend's bar, top (highest) and bottom (lowest) colours.
        const QPoint barTop(8 + 7, VIEW - 8 - 96 + 3), barBottom(8 + 7, VIEW - 8 - 3);
        QVERIFY2(Near(image.pixelColor(barTop), TintOf(-512), 12),
                 qPrintable(Describe(image.pixelColor(barTop))));
        QVERIFY2(Near(image.pixelColor(barBottom), TintOf(256), 12),
                 qPrintable(Describe(image.pixelColor(barBottom))));
    }

    // Corner heights are written only when a tile is large enough to hold them.
    void cornerHeightsAppearWhenTilesAreLarge() {
        PutTile(0, 0, -64);
        TopShowHeights = true;
        // Dark pixels inside the tile, away from its outline.
        auto darkInsideTile = [&] {
            const QImage image = Frame();
            const QRect tile = QRect(Pixel(0, 600), Pixel(600, 0)).adjusted(4, 4, -4, -4);
            int dark = 0;
            for (int y = tile.top(); y <= tile.bottom(); ++y)
                for (int x = tile.left(); x <= tile.right(); ++x)
                    if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 90) ++dark;
            return dark;
        };
        doc.zoom = 10; // a tile is 52 pixels: no labels
        doc.TopX = 300, doc.TopZ = -300;
        QVERIFY(!CornerHeightsFit(VIEW, VIEW));
        QCOMPARE(darkInsideTile(), 0);
        doc.zoom = 2; // 262 pixels
        QVERIFY(CornerHeightsFit(VIEW, VIEW));
        QVERIFY(darkInsideTile() > 20);
    }

    // Textured floors are filled with their texture; an untextured one stays white.
    void showTexturesFillsTexturedFloors() {
        TextureSlot& t = Textures[0];
        t.p = TimRect{0, 0, 4, 4};
        t.TexId = 0;
        for (int i = 0; i < 16; ++i)
            t.bitmap[3 * i] = 40, t.bitmap[3 * i + 1] = 90, t.bitmap[3 * i + 2] = 200;
        TextureCount = 1;
        const int textured = PutTile(0, 0, 0);
        PutTile(600, 0, 0);
        doc.floors[textured].textureState = TEXTURE_STATE_TEXTURED;
        doc.floors[textured].TexId = 0;
        QImage image = Frame();
        QVERIFY(Near(image.pixelColor(Pixel(300, 300)), Qt::white));
        TopShowTextures = true;
        image = Frame();
        QVERIFY2(Near(image.pixelColor(Pixel(300, 300)), QColor(40, 90, 200)),
                 qPrintable(Describe(image.pixelColor(Pixel(300, 300)))));
        QVERIFY(Near(image.pixelColor(Pixel(900, 300)), Qt::white));
        TextureCount = 0;
    }

    // In a view twice as wide as high a tile is stretched, or square with Square
    // Tiles; the pointer's world position follows what is drawn either way.
    void squareTilesKeepTilesSquare() {
        view->resize(2 * VIEW, VIEW);
        QTRY_COMPARE(view->width(), 2 * VIEW);
        PutTile(0, 0, 0);
        doc.zoom = 4;
        TopShowHeights = true; // a filled tile is easy to measure
        for (bool square : {false, true}) {
            TopSquareTiles = square;
            const QImage image = Frame();
            const QColor fill = TintOf(0);
            int w = 0, h = 0;
            const QPoint c = Pixel(300, 300);
            for (int x = 0; x < image.width(); ++x)
                w += Near(image.pixelColor(x, c.y()), fill);
            for (int y = 0; y < image.height(); ++y)
                h += Near(image.pixelColor(c.x(), y), fill);
            if (square)
                QVERIFY2(std::abs(w - h) <= 2, qPrintable(QString("%1 x %2").arg(w).arg(h)));
            else
                QVERIFY2(std::abs(w - 2 * h) <= 3, qPrintable(QString("%1 x %2").arg(w).arg(h)));
            int32_t wx, wz;
            ScreenToWorld(c.x(), c.y(), view->width(), view->height(), &wx, &wz);
            QVERIFY(std::abs(wx - 300) <= 10 && std::abs(wz - 300) <= 10);
        }
    }

    // The wheel zooms about the pointer: the world point under it stays under it;
    // forward magnifies, back shows more, within the zoom range.
    void wheelZoomsAboutThePointer() {
        for (bool square : {false, true}) {
            TopSquareTiles = square;
            view->resize(VIEW + 100, VIEW);
            QTRY_COMPARE(view->width(), VIEW + 100);
            doc.zoom = 10, doc.TopX = 1234, doc.TopZ = -777;
            const QPoint pointer(90, 310);
            int32_t x0, z0;
            ScreenToWorld(pointer.x(), pointer.y(), view->width(), view->height(), &x0, &z0);
            const int rows[] = {120, 120, 240, -120, -360, 60};
            for (int delta : rows) {
                const double before = doc.zoom;
                Wheel(view, pointer, delta);
                QCOMPARE(doc.zoom, before * std::pow(WHEEL_ZOOM_STEP, delta / 120.0));
                int32_t x, z;
                ScreenToWorld(pointer.x(), pointer.y(), view->width(), view->height(), &x, &z);
                // Within one pixel of the point it started on, in world units.
                const double pixel = 2.0 * GRIDSIZE * doc.zoom / VIEW + 1;
                QVERIFY2(std::abs(x - x0) <= pixel && std::abs(z - z0) <= pixel,
                         qPrintable(QString("(%1, %2) now (%3, %4)").arg(x0).arg(z0).arg(x).arg(z)));
            }
        }
        // The ends of the range hold; a zoom from a map beyond them is left alone.
        doc.zoom = MIN_TOP_ZOOM * 1.1;
        Wheel(view, QPoint(10, 10), 120);
        QCOMPARE(doc.zoom, MIN_TOP_ZOOM);
        doc.zoom = MAX_WHEEL_ZOOM / 1.1;
        Wheel(view, QPoint(10, 10), -120);
        QCOMPARE(doc.zoom, MAX_WHEEL_ZOOM);
        doc.zoom = 500;
        Wheel(view, QPoint(10, 10), -120);
        QCOMPARE(doc.zoom, 500.0);
        Wheel(view, QPoint(10, 10), 120);
        QCOMPARE(doc.zoom, 400.0);
    }
};

QTEST_MAIN(TopViewOptionsTest)
#include "topview_options_test.moc"
