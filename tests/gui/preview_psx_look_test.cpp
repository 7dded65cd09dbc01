// preview_psx_look_test.cpp — Preview > PlayStation Look in the real frame: the menu
// item, the preview showing the console-look frame scaled with square-edged pixels and
// black borders, picking, the map file left alone and the setting kept for the next
// start.
#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <string>
#include <vector>

#include "document/edge_flags.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/walls.h"
#include "preview/preview_psx_look.h"
#include "preview/preview_widget.h"
#include "psxlook/psx_look.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/settings.h"
#include "shell/start_up.h"
#include "tests/gui/preview_test_scene.h"
#include "tests/gui/temporary_settings.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "tests/support/tim_image.h"
#include "textures/texture_library.h"
#include "textures/tim_reader.h"
#include "ui/editing_state.h"

namespace {

QString chooserAnswer;
QString AnswerChooser(const FileChooserRequest&) {
    return chooserAnswer;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A 32 x 32 16-bit texture whose texel (u, v) has red u, green v and blue 8, and a
// 3 x 3 court of tiles with it below and ahead of the eye at the origin, which looks
// along -z over no floor. Every corner lit to exported colour 128.
void BuildCourt() {
    ResetDocument();
    TextureCount = 0;
    SetTextureDirectory("/textures");
    Tim tim;
    tim.x = 640, tim.y = 0;
    tim.fileWidth = tim.height = 32;
    for (int v = 0; v < 32; ++v)
        for (int u = 0; u < 32; ++u) {
            const uint16_t c = static_cast<uint16_t>(u | v << 5 | 8 << 10);
            tim.pixels.push_back(static_cast<uint8_t>(c)), tim.pixels.push_back(c >> 8);
        }
    const std::vector<uint8_t> bytes = tim.Bytes();
    QCOMPARE(LoadTimFromBytes(bytes.data(), bytes.size(), "/textures//court.tim"), 0);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const int f = AddFloorTile({static_cast<int16_t>(-900 + col * TILESIZE), 200,
                                        static_cast<int16_t>(-2400 + row * TILESIZE), 0});
            doc.floors[f].textureState = TEXTURE_STATE_TEXTURED;
            doc.floors[f].TexId = 0;
        }
    const float component = 128.5f / 70.0f;
    for (int i = 0; i < doc.numVertices; ++i)
        doc.vertexColours[i] = VertexColour{component, component, component};
    doc.previewX = doc.previewY = doc.previewZ = 0;
    doc.previewYaw = doc.previewPitch = 0;
    doc.CamY = 0;
}

// The console-look frame of the open map as 0xFFRRGGBB pixels.
std::vector<uint32_t> RendererFrame() {
    std::vector<uint16_t> frame(PSX_LOOK_WIDTH * PSX_LOOK_HEIGHT);
    std::vector<uint32_t> argb(frame.size());
    RenderPsxLook(frame.data());
    PsxLookToArgb(frame.data(), argb.data());
    return argb;
}

// The console pixels a view pixel may show along one axis: the one its centre falls
// in, and its neighbour when the centre lies within one view pixel of their boundary.
std::vector<int> ConsoleCandidates(int viewPixel, int start, int length, int consoleLength) {
    const double position = (viewPixel + 0.5 - start) * consoleLength / length;
    const int inside = static_cast<int>(std::floor(position));
    std::vector<int> out{inside};
    const double pixelsPerConsolePixel = static_cast<double>(length) / consoleLength;
    if ((position - inside) * pixelsPerConsolePixel <= 1.0 && inside > 0) out.push_back(inside - 1);
    if ((inside + 1 - position) * pixelsPerConsolePixel <= 1.0 && inside + 1 < consoleLength)
        out.push_back(inside + 1);
    return out;
}

// Empty when every pixel of `image` (top row first) shows `frame` in the placement,
// each pixel exactly one console pixel's colour, and black outside it; otherwise
// where it does not.
QString CompareWithFrame(const QImage& image, const std::vector<uint32_t>& frame) {
    const PsxLookPlace place = PsxLookPlacement(image.width(), image.height());
    const int top = image.height() - place.y - place.height;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb shown = image.pixel(x, y) | 0xFF000000u;
            const bool inside =
                x >= place.x && x < place.x + place.width && y >= top && y < top + place.height;
            bool ok = false;
            if (!inside) {
                ok = shown == 0xFF000000u;
            } else {
                for (int cy : ConsoleCandidates(y, top, place.height, PSX_LOOK_HEIGHT))
                    for (int cx : ConsoleCandidates(x, place.x, place.width, PSX_LOOK_WIDTH))
                        ok = ok || shown == frame[cy * PSX_LOOK_WIDTH + cx];
            }
            if (!ok)
                return QString("view pixel (%1, %2)%3 shows %4")
                    .arg(x)
                    .arg(y)
                    .arg(inside ? "" : " in the border")
                    .arg(shown, 8, 16);
        }
    return QString();
}

} // namespace

class PreviewPsxLookTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost* host = nullptr;
    MainFrame* frame = nullptr;

    PreviewWidget* Preview() { return hPreviewWnd; }
    QAction* LookItem() { return frame->CommandAction(IDM_PSX_LOOK); }
    QMenu* PreviewPopup() { return frame->menuBar()->actions()[PREVIEW_POPUP_INDEX]->menu(); }

    // Opens "&Preview" with the mouse and clicks "PlayStation Look".
    void ClickLookItem() {
        QMenuBar* bar = frame->menuBar();
        QAction* popup = bar->actions()[PREVIEW_POPUP_INDEX];
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(popup).center());
        QMenu* menu = PreviewPopup();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(LookItem()).center());
        QTRY_VERIFY(!menu->isVisible());
    }

    // Makes the preview's client area width x height by resizing its child window.
    void ResizePreview(int width, int height) {
        QMdiSubWindow* child = frame->ChildWindowOf(Preview());
        QVERIFY(child);
        child->resize(child->size() + QSize(width, height) - Preview()->size());
        QTRY_COMPARE(Preview()->size(), QSize(width, height));
    }

    void StartFrame() {
        frame = StartEditor();
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
    }

  private slots:
    void initTestCase() {
        UseTemporarySettings(temp);
        host = new ScopedRecordingHost;
        RunFileChooser = AnswerChooser;
        ResetDocument();
        StartFrame();
    }
    void cleanupTestCase() {
        delete frame;
        RunFileChooser = RunFileDialog;
        delete host;
        TextureCount = 0;
    }
    void init() {
        BuildCourt();
        host->Clear();
    }
    void cleanup() {
        if (PreviewPsxLook) SetPsxLook(false);
        QVERIFY2(host->messages.empty(), "no message may be shown");
    }

    // The item follows "Reset Camera" after a separator, is checkable and starts
    // unchecked without a setting; the items before it are untouched. Walk and its
    // separator follow it.
    void itemEndsThePreviewPopup() {
        const QList<QAction*> items = PreviewPopup()->actions();
        QCOMPARE(items.size(), 15);
        QCOMPARE(items[10]->data().toInt(), int(IDM_RESET_CAMERA));
        QVERIFY(items[11]->isSeparator());
        QCOMPARE(items[12], LookItem());
        QCOMPARE(LookItem()->data().toInt(), 40042);
        QCOMPARE(LookItem()->text(), QString("PlayStation Look"));
        QVERIFY(LookItem()->isCheckable());
        QVERIFY(!LookItem()->isChecked());
        QVERIFY(!PreviewPsxLook);
    }

    // Choosing the item repaints the preview in the look; choosing it again brings the
    // ordinary drawing back. The render mode, its check mark and the status line's
    // text stay as they were.
    void switchingRepaintsThePreviewAndChangesItsPixels() {
        frame->CommandAction(IDM_SOLID_FILL)->trigger();
        SetStatusText("as a command left it");
        PaintCounter counter;
        Preview()->installEventFilter(&counter);
        QTest::qWait(50);
        const QImage ordinary = Preview()->grabFramebuffer();

        const int before = counter.paints;
        ClickLookItem();
        QVERIFY(PreviewPsxLook);
        QVERIFY(LookItem()->isChecked());
        QTRY_VERIFY(counter.paints > before);
        const QImage look = Preview()->grabFramebuffer();
        QVERIFY(look != ordinary);
        const QString mismatch = CompareWithFrame(look, RendererFrame());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        const int during = counter.paints;
        ClickLookItem();
        QVERIFY(!PreviewPsxLook);
        QVERIFY(!LookItem()->isChecked());
        QTRY_VERIFY(counter.paints > during);
        QCOMPARE(Preview()->grabFramebuffer(), ordinary);

        Preview()->removeEventFilter(&counter);
        QCOMPARE(doc.RenderMode, int32_t(RENDER_SOLID));
        QVERIFY(frame->CommandAction(IDM_SOLID_FILL)->isChecked());
        QCOMPARE(QString::fromLocal8Bit(StatusText()), QString("as a command left it"));
        frame->CommandAction(IDM_TEXTURED_TILES)->trigger();
    }

    // The frame fills the preview's width or height, whichever is shorter for 4:3, and
    // is centred with black around it; each view pixel shows one console pixel.
    void lookShowsTheFrameScaledWithBlackBorders_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wider than 4:3") << QSize(500, 300);
        QTest::newRow("taller than 4:3") << QSize(330, 400);
        QTest::newRow("exactly twice") << QSize(640, 480);
        QTest::newRow("smaller than the frame") << QSize(250, 170);
    }
    void lookShowsTheFrameScaledWithBlackBorders() {
        QFETCH(QSize, size);
        const QSize original = Preview()->size();
        SetPsxLook(true);
        ResizePreview(size.width(), size.height());
        const QImage look = Preview()->grabFramebuffer();
        QCOMPARE(look.size(), size);
        const QString mismatch = CompareWithFrame(look, RendererFrame());
        ResizePreview(original.width(), original.height());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Each repaint draws the camera's frame now: a camera turn changes it.
    void cameraMovesAreDrawn() {
        SetPsxLook(true);
        const QImage straight = Preview()->grabFramebuffer();
        doc.previewYaw = 20;
        UpdateViews(VIEW_PREVIEW, VIEWS_NOW);
        const QImage turned = Preview()->grabFramebuffer();
        QVERIFY(turned != straight);
        const QString mismatch = CompareWithFrame(turned, RendererFrame());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Shift + click selects the floor the look shows under the pointer, also where the
    // ordinary view would show another one there (a preview taller than 4:3), and
    // nothing on the black border.
    void shiftClickPicksWhatTheLookShows_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("floor");
        QTest::newRow("wider, near row") << QSize(500, 300) << 7;
        QTest::newRow("wider, middle row") << QSize(500, 300) << 4;
        QTest::newRow("taller, near row") << QSize(330, 400) << 7;
        QTest::newRow("taller, middle row") << QSize(330, 400) << 4;
        QTest::newRow("taller, far row") << QSize(330, 400) << 1;
        QTest::newRow("taller, border below the frame") << QSize(330, 400) << -1;
    }
    void shiftClickPicksWhatTheLookShows() {
        QFETCH(QSize, size);
        QFETCH(int, floor);
        const QSize original = Preview()->size();
        SetPsxLook(true);
        ResizePreview(size.width(), size.height());
        const PsxLookPlace place = PsxLookPlacement(size.width(), size.height());
        const int top = size.height() - place.y - place.height;
        QPoint target(size.width() / 2, top + place.height + 2);
        if (floor >= 0) {
            // The middle of the tile's drawn shape: the average of its corners on screen.
            double sumX = 0, sumY = 0;
            for (int k = 0; k < 4; ++k) {
                const MapVertex& v = doc.vertices[doc.floors[floor].vertexIndex[k]];
                double x, y, depth;
                QVERIFY(PsxLookProject(v.x, v.y, v.z, x, y, depth));
                sumX += x / 4, sumY += y / 4;
            }
            target = QPoint(place.x + int(sumX * place.width / PSX_LOOK_WIDTH),
                            top + int(sumY * place.height / PSX_LOOK_HEIGHT));
        }
        scene::ShiftClick(Preview(), target);
        const int selected = doc.numSelected == 1 ? doc.selection[0].index : -1;
        ResizePreview(original.width(), original.height());
        QCOMPARE(doc.numSelected, floor >= 0 ? 1 : 0);
        QCOMPARE(selected, floor);
        // The ordinary drawing still uses the view's own projection afterwards.
        SetPsxLook(false);
        doc.numSelected = 0;
        const QPoint ordinaryCentre = scene::Project(0, 200, -1500, Preview()->width(), Preview()->height());
        scene::ShiftClick(Preview(), ordinaryCentre);
        QCOMPARE(doc.numSelected, 1);
        QCOMPARE(doc.selection[0].index, 4);
    }

    // The map file is written the same with the look on or off: RenderMode included.
    void savingLeavesTheMapFileAlone() {
        // The floors' edge flags are worked out when the top view next paints; settle
        // them first, so that a paint between the two saves changes nothing.
        RefreshEdgeFlags();
        frame->CommandAction(IDM_WIREFRAME)->trigger();
        chooserAnswer = temp.filePath("off.map");
        frame->CommandAction(IDM_SAVE)->trigger();
        ClickLookItem();
        QVERIFY(PreviewPsxLook);
        chooserAnswer = temp.filePath("on.map");
        frame->CommandAction(IDM_SAVE)->trigger();
        const std::vector<uint8_t> off = ReadBytes(temp.filePath("off.map").toStdString());
        QVERIFY(!off.empty());
        QVERIFY(off == ReadBytes(temp.filePath("on.map").toStdString()));
        QCOMPARE(doc.RenderMode, int32_t(RENDER_WIREFRAME));
        frame->CommandAction(IDM_TEXTURED_TILES)->trigger();
    }

    // The choice is written to the user's settings and the next frame starts with it,
    // the item checked and the preview drawn accordingly.
    void nextFrameStartsWithTheSetting_data() {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off again") << false;
    }
    void nextFrameStartsWithTheSetting() {
        QFETCH(bool, on);
        if (on) ClickLookItem();
        std::string stored;
        QVERIFY(StoredSettingsValue("PsxLook", stored));
        QCOMPARE(QString::fromStdString(stored), QString(on ? "1" : "0"));

        delete frame;
        frame = nullptr;
        PreviewPsxLook = !on;
        StartFrame();
        BuildCourt();
        QCOMPARE(PreviewPsxLook, on);
        QCOMPARE(LookItem()->isChecked(), on);
        const QString mismatch = CompareWithFrame(Preview()->grabFramebuffer(), RendererFrame());
        QCOMPARE(mismatch.isEmpty(), on);
    }
};

QTEST_MAIN(PreviewPsxLookTest)
#include "preview_psx_look_test.moc"
