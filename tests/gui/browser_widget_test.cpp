// browser_widget_test.cpp — the texture browser driven with real mouse events:
// layout, scrolling, picking, the status line, drawing, assignment and the popup.
#include <QScreen>
#include <QScrollBar>
#include <QtTest>
#include <cstring>

#include "browser/texture_browser_widget.h"
#include "browser/texture_preview_widget.h"
#include "document/map_document.h"
#include "shell/frame_views.h"
#include "tests/support/recording_host.h"
#include "textures/texture_browser_logic.h"
#include "textures/texture_library.h"
#include "ui/editing_state.h"

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// Fills slot `slot` by hand: a w x h image whose upper half is `top` and lower half
// `bottom`.
void FillSlot(int slot, int w, int h, Rgb top, Rgb bottom, uint32_t flags = 2, const char* name = "t.tim") {
    // FillSlot writes the global Textures table directly, with no loader involved; p holds the
    // picture's place and size, and each dimension is cut to int16_t.
    TextureSlot& tp = Textures[slot];
    tp.p = TimRect{0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)};
    tp.TimFlags = flags;
    tp.TexId = slot;
    std::strncpy(tp.FileName, name, sizeof tp.FileName - 1);
    tp.FileName[sizeof tp.FileName - 1] = '\0';
    // The bitmap is packed RGB, three bytes a pixel, with rows stored top row first. With h = 64,
    // rows 0 to 31 get `top` and rows 32 to 63 get `bottom`; with h = 1, h / 2 is 0, so the single
    // row gets `bottom`.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb& c = y < h / 2 ? top : bottom;
            uint8_t* px = &tp.bitmap[(y * w + x) * 3];
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
        }
    // TextureCount only grows here, to cover the highest slot filled. Before a reload, a test must
    // set it back to 0 itself, as the layout test does.
    if (TextureCount <= slot) TextureCount = slot + 1;
}

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};

} // namespace

class BrowserWidgetTest : public QObject {
    Q_OBJECT

    ScopedRecordingHost host;
    QWidget* column = nullptr;
    TextureBrowserWidget* browser = nullptr;

    // A browser whose thumbnail area is exactly 128 pixels wide (two units a pixel).
    void OpenBrowser() {
        // CreateTextureBrowser returns the column that holds the browser, and the browser itself
        // is reached through the global hTextureWnd. Deleting the column in cleanup tears both
        // down.
        column = CreateTextureBrowser(nullptr);
        browser = hTextureWnd;
        // The column's width is 128 plus the scroll bar's hinted width, so the thumbnail area is
        // left with exactly 128 pixels. The height of 512 pixels shows 1024 browser units.
        column->resize(128 + browser->ScrollBar()->sizeHint().width(), 512);
        column->show();
        QVERIFY(QTest::qWaitForWindowExposed(column));
        QCOMPARE(browser->width(), 128);
        // The browser is laid out again after it is shown, so thumbnails filled before opening get
        // their BrowserY places and pictures.
        BrowserReinit();
    }

    // The pixel showing browser point (ux, uy) at the current scroll offset.
    static QPoint At(double ux, double uy) {
        // BrowserScrollOffset is -100 units for each scroll step, so adding it moves a point up
        // the strip. At position 81 the offset is -8100, and unit y 8138 lands on pixel row (8138
        // - 8100) / 2 = 19.
        return QPoint(static_cast<int>(ux / 2), static_cast<int>((uy + BrowserScrollOffset) / 2));
    }

    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(browser, button, Qt::NoModifier, at);
    }

    // A double-click as the user makes it: the first click chooses, the second assigns.
    void DoubleClick(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(browser, Qt::LeftButton, modifiers, at);
        QTest::mouseDClick(browser, Qt::LeftButton, modifiers, at);
    }

    // Two floor quads side by side along x, both selected.
    void SelectTwoFloors() {
        // Each quad is 600 units square, the second starting where the first ends, so together
        // they span x 0 to 1200. Their vertices are appended after any already in the document.
        for (int16_t x0 : {0, 600}) {
            MapPolygon& floor = doc.floors[doc.numFloors];
            floor.vertexCount = 4;
            // The floors start untextured with TexId -1, so any assignment made by the browser
            // shows up as a change.
            floor.textureState = TEXTURE_STATE_UNTEXTURED;
            floor.TexId = -1;
            const int16_t xs[4] = {x0, static_cast<int16_t>(x0 + 600), static_cast<int16_t>(x0 + 600), x0};
            const int16_t zs[4] = {0, 0, 600, 600};
            for (int c = 0; c < 4; ++c) {
                doc.vertices[doc.numVertices] = MapVertex{xs[c], 0, zs[c], 0};
                floor.vertexIndex[c] = static_cast<uint16_t>(doc.numVertices++);
            }
            doc.selection[doc.numSelected++] = SelectionEntry{SELECT_FLOOR, doc.numFloors++};
        }
    }

  private slots:
    // QtTest runs init before every test function. It resets the shared globals (document, texture
    // table, chosen texture and scroll) that the previous test may have changed.
    void init() {
        ResetDocument();
        TextureCount = 0;
        CurrentTexture = -1;
        SetBrowserScrollPos(0);
        host.Clear();
    }

    void cleanup() {
        delete column;
        column = nullptr;
        browser = nullptr;
        // Any message the recording host caught during a test fails that test, and the first
        // message becomes the failure text.
        QVERIFY2(host.messages.empty(), host.messages.empty() ? "" : host.messages.front().text.c_str());
    }

    // BrowserY is the sum of the heights above a slot, and widths play no part. Here that gives 0,
    // then 64, then 64 + 128 = 192.
    void layoutStacksThumbnailsWithoutGaps() {
        FillSlot(0, 64, 64, kRed, kRed);
        FillSlot(1, 32, 128, kRed, kRed);
        FillSlot(2, 256, 32, kRed, kRed);
        OpenBrowser();
        QCOMPARE(Textures[0].BrowserY, 0);
        QCOMPARE(Textures[1].BrowserY, 64);
        QCOMPARE(Textures[2].BrowserY, 192);

        // A reload with other sizes and pictures lays the strip out again and defines
        // the new pictures in the browser's own context.
        TextureCount = 0;
        // After the reload, slot 0 covers pixel rows 0 to 7 (16 units), slot 1 covers rows 8 to 11
        // (8 units), and pixel row 14, which is unit 28, lies below the strip's 24 units.
        FillSlot(0, 16, 16, kYellow, kYellow);
        FillSlot(1, 16, 8, kBlue, kBlue);
        BrowserReinit();
        QCOMPARE(Textures[1].BrowserY, 16);
        QImage shot = browser->grabFramebuffer();
        QCOMPARE(shot.pixelColor(4, 4), QColor(255, 255, 0));
        QCOMPARE(shot.pixelColor(4, 10), QColor(0, 0, 255));
        QCOMPARE(shot.pixelColor(4, 14), QColor(Qt::white));
    }

    // Expected values show the scroll position kept within 0 to 100, with a line step of 1 and a
    // page step of 16, as in 40 paging up to 24.
    void scrollStepsAndClamps_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("to");
        QTest::newRow("page down from 95 stops at 100")
            << 95 << int(QAbstractSlider::SliderPageStepAdd) << 100;
        QTest::newRow("line up from 0 stays") << 0 << int(QAbstractSlider::SliderSingleStepSub) << 0;
        QTest::newRow("line down") << 40 << int(QAbstractSlider::SliderSingleStepAdd) << 41;
        QTest::newRow("page up") << 40 << int(QAbstractSlider::SliderPageStepSub) << 24;
        QTest::newRow("page up from 10 stops at 0") << 10 << int(QAbstractSlider::SliderPageStepSub) << 0;
        QTest::newRow("line down at 100 stays") << 100 << int(QAbstractSlider::SliderSingleStepAdd) << 100;
        QTest::newRow("top") << 57 << int(QAbstractSlider::SliderToMinimum) << 0;
    }

    void scrollStepsAndClamps() {
        QFETCH(int, from);
        QFETCH(int, action);
        QFETCH(int, to);
        FillSlot(0, 64, 64, kRed, kRed);
        OpenBrowser();
        browser->ScrollBar()->setValue(from);
        QCOMPARE(BrowserScrollPos, from);
        browser->ScrollBar()->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
        QCOMPARE(BrowserScrollPos, to);
        // The offset in units is always -100 times the position, so position 3 puts the strip 300
        // units, or 150 pixels, up.
        QCOMPARE(BrowserScrollOffset, -100 * to);
        QCOMPARE(browser->ScrollBar()->value(), to);
    }

    void scrollRuleAtTheLimits() {
        QCOMPARE(BrowserScrollStep(95, SCROLL_PAGE_DOWN, 0), 100);
        QCOMPARE(BrowserScrollStep(0, SCROLL_LINE_UP, 0), 0);
        // A thumb position outside 0 to 100 is clamped, so 250 gives 100 and -3 gives 0.
        // SCROLL_OTHER ignores the value it is given and keeps the current position.
        QCOMPARE(BrowserScrollStep(5, SCROLL_THUMB, 250), 100);
        QCOMPARE(BrowserScrollStep(5, SCROLL_THUMB, -3), 0);
        QCOMPARE(BrowserScrollStep(33, SCROLL_OTHER, 80), 33);
        SetBrowserScrollPos(95);
        QCOMPARE(BrowserScrollOffset, -9500);
    }

    // A reinit sets the position, the offset and the bar's value back to 0 together.
    void reinitScrollsBackToTheTop() {
        FillSlot(0, 64, 64, kRed, kRed);
        OpenBrowser();
        browser->ScrollBar()->setValue(30);
        BrowserReinit();
        QCOMPARE(BrowserScrollPos, 0);
        QCOMPARE(BrowserScrollOffset, 0);
        QCOMPARE(browser->ScrollBar()->value(), 0);
    }

    void wheelScrollsTheStrip() {
        FillSlot(0, 64, 64, kRed, kRed);
        OpenBrowser();
        // An angle delta of -120 on y is one wheel notch towards the user. The test only requires
        // that it scrolls down by some amount.
        QWheelEvent down(QPointF(10, 10), browser->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(browser, &down);
        QVERIFY(BrowserScrollPos > 0);
        QCOMPARE(BrowserScrollOffset, -100 * BrowserScrollPos);
    }

    void clickShowsTheTextureDetails() {
        FillSlot(0, 64, 64, kRed, kRed, 0, "grass.tim");
        FillSlot(1, 128, 64, kRed, kRed, 1, "brick.tim");
        // Slot 1's place is set after filling, so the status line's pos(512,256) comes from these
        // values.
        Textures[1].p.x = 512;
        Textures[1].p.y = 256;
        OpenBrowser();

        // Slot 1 covers units 64 to 128 down and is 128 wide, so the point (100, 96) is inside it.
        Click(At(100, 64 + 32));
        QCOMPARE(CurrentTexture, 1);
        QCOMPARE(QString(StatusText()),
                 QString("Size(128, 64), pos(512,256) 8 Bit Image             Selected texture : brick.tim"));

        // Beside the narrower first thumbnail is background: the choice is cleared.
        Click(At(100, 32));
        QCOMPARE(CurrentTexture, -1);
        QCOMPARE(QString(StatusText()), QString("No texture selected"));

        Click(At(2, 2));
        QCOMPARE(CurrentTexture, 0);
        // Below the last thumbnail.
        Click(At(10, 300));
        QCOMPARE(CurrentTexture, -1);
    }

    void clickOnTheEdgeRowsOfAThumbnail() {
        // Heights of 2 units are one pixel row each: the click must read the row under
        // the mouse, not its neighbour.
        FillSlot(0, 64, 2, kRed, kRed);
        // Each thumbnail is one pixel row tall, so slot s is exactly pixel row s at scroll 0.
        FillSlot(1, 64, 2, kRed, kRed);
        FillSlot(2, 64, 2, kRed, kRed);
        OpenBrowser();
        for (int slot = 0; slot < 3; ++slot) {
            Click(QPoint(5, slot));
            QCOMPARE(CurrentTexture, slot);
        }
    }

    // Only the low two bits of the flags pick the depth text: 0x10 reads as 0, and 3 gives the
    // unknown text.
    void statusTextNamesEveryDepth_data() {
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QString>("depth");
        QTest::newRow("4 bit") << 0u << " 4 Bit Image";
        QTest::newRow("8 bit") << 1u << " 8 Bit Image";
        QTest::newRow("16 bit") << 2u << " 16 Bit Image";
        QTest::newRow("24 bit") << 3u << " - Unknown Colour Depth -";
        QTest::newRow("high bits ignored") << 0x10u << " 4 Bit Image";
    }

    void statusTextNamesEveryDepth() {
        QFETCH(uint, flags);
        QFETCH(QString, depth);
        FillSlot(0, 16, 32, kRed, kRed, flags, "a.tim");
        // A negative place is printed with its sign, as pos(-4,7).
        Textures[0].p.x = -4;
        Textures[0].p.y = 7;
        QCOMPARE(QString::fromStdString(TextureStatusText(0)),
                 "Size(16, 32), pos(-4,7)" + depth + "             Selected texture : a.tim");
    }

    // Slot 1 lies past TextureCount, which is 1, and -1 is no slot at all; both give the
    // empty-choice text.
    void statusTextOfAnUnfilledSlotIsNone() {
        FillSlot(0, 16, 16, kRed, kRed);
        QCOMPARE(QString::fromStdString(TextureStatusText(1)), QString("No texture selected"));
        QCOMPARE(QString::fromStdString(TextureStatusText(-1)), QString("No texture selected"));
    }

    void pickColoursAtTheLimits() {
        // Slot n is encoded as blue n + 1, with red and green at zero, so blue 0 can mean
        // background.
        PickColour first = TexturePickColour(0), last = TexturePickColour(127);
        QCOMPARE(int(first.red), 0);
        QCOMPARE(int(first.green), 0);
        QCOMPARE(int(first.blue), 1);
        QCOMPARE(int(last.red), 0);
        QCOMPARE(int(last.green), 0);
        QCOMPARE(int(last.blue), 128);
        TextureCount = MAX_TEXTURES;
        QCOMPARE(TextureFromPickColour(first), 0);
        QCOMPARE(TextureFromPickColour(last), 127);
        QCOMPARE(TextureFromPickColour(PickColour{0, 0, 0}), -1);
        // Blue 129 is one past slot 127's code, and any green at all rules a colour out; both
        // decode to -1.
        QCOMPARE(TextureFromPickColour(PickColour{0, 0, 129}), -1);
        QCOMPARE(TextureFromPickColour(PickColour{0, 1, 0}), -1);
        TextureCount = 3;
        // Blue 4 would be slot 3, but that is not below TextureCount 3, so it is rejected.
        QCOMPARE(TextureFromPickColour(PickColour{0, 0, 4}), -1);
    }

    void lastSlotIsPickedAfterScrolling() {
        for (int i = 0; i < MAX_TEXTURES; ++i)
            FillSlot(i, 64, 64, kGreen, kGreen);
        OpenBrowser();
        // The slots are 64 units apart, so the last one starts at 8128.
        QCOMPARE(Textures[127].BrowserY, 127 * 64);
        browser->ScrollBar()->setValue(81); // slot 127 now starts 28 units below the top
        QCOMPARE(BrowserScrollOffset, -8100);
        Click(At(10, 127 * 64 + 10));
        QCOMPARE(CurrentTexture, 127);
        // Unit 8124 is 24 units below the top at this scroll, inside slot 126, which covers 8064
        // to 8128.
        Click(At(10, 126 * 64 + 60));
        QCOMPARE(CurrentTexture, 126);
    }

    void thumbnailsAreDrawnAtHalfSizeWithTheChosenOneFramed() {
        // Drawn at half size, slot 0 fills pixels 0 to 31 each way, green in rows 0 to 15 and blue
        // in rows 16 to 31. Slot 1, at 128 by 32 units, becomes 64 by 16 pixels in rows 32 to 47.
        FillSlot(0, 64, 64, kGreen, kBlue); // first bitmap row at the top
        FillSlot(1, 128, 32, kYellow, kYellow);
        OpenBrowser();
        QImage shot = browser->grabFramebuffer();
        QCOMPARE(shot.pixelColor(16, 8), QColor(0, 255, 0));
        QCOMPARE(shot.pixelColor(16, 24), QColor(0, 0, 255));
        QCOMPARE(shot.pixelColor(40, 40), QColor(255, 255, 0));
        QCOMPARE(shot.pixelColor(100, 20), QColor(Qt::white)); // beside the first
        QCOMPARE(shot.pixelColor(20, 100), QColor(Qt::white)); // below the strip
        // Column 32 is the first pixel right of slot 0's 32-pixel width. It stays white until slot
        // 0 is chosen and its frame is drawn there in red.
        QCOMPARE(shot.pixelColor(32, 16), QColor(Qt::white));  // right edge, no frame yet

        Click(At(10, 10));
        shot = browser->grabFramebuffer();
        QCOMPARE(shot.pixelColor(32, 16), QColor(255, 0, 0)); // the frame
        QCOMPARE(shot.pixelColor(16, 8), QColor(0, 255, 0));
        // Column 66 lies just beyond slot 1's 64-pixel width, and no frame is drawn there, since
        // slot 1 is not the chosen texture.
        QCOMPARE(shot.pixelColor(66, 40), QColor(Qt::white)); // the other one is not framed

        // Scrolling one step moves the strip up by 100 units, 50 pixels.
        browser->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        shot = browser->grabFramebuffer();
        // The whole strip is 96 units tall, so after a 100-unit scroll nothing of it is left on
        // screen.
        QCOMPARE(shot.pixelColor(40, 0), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(16, 8), QColor(Qt::white));
    }

    void doubleClickPutsTheTextureOnTheSelection() {
        FillSlot(0, 64, 64, kRed, kRed);
        FillSlot(1, 64, 64, kGreen, kGreen);
        OpenBrowser();
        SelectTwoFloors();
        // The point is slot 1's place plus 10 units, so the double-click both chooses slot 1 and
        // assigns it to both selected floors.
        DoubleClick(At(10, 64 + 10));
        QCOMPARE(CurrentTexture, 1);
        for (int f = 0; f < 2; ++f) {
            QCOMPARE(doc.floors[f].TexId, 1);
            QCOMPARE(doc.floors[f].textureState, TEXTURE_STATE_TEXTURED);
            // Without Shift, each floor gets the whole texture on its own, with u going from 0 to
            // 1 and v reaching 1.
            QCOMPARE(doc.floors[f].uv[0].u, 0.0);
            QCOMPARE(doc.floors[f].uv[1].u, 1.0);
            QCOMPARE(doc.floors[f].uv[2].v, 1.0);
        }
    }

    void shiftDoubleClickSpansTheSelection() {
        FillSlot(0, 64, 64, kRed, kRed);
        OpenBrowser();
        SelectTwoFloors();
        DoubleClick(At(10, 10), Qt::ShiftModifier);
        QCOMPARE(doc.floors[0].TexId, 0);
        QCOMPARE(doc.floors[1].textureState, TEXTURE_STATE_TEXTURED);
        // With Shift, the texture is stretched over both floors' 1200-unit span along x. The first
        // floor, at x 0 to 600, gets u 0 to 0.5, and the second gets 0.5 to 1.
        QCOMPARE(float(doc.floors[0].uv[0].u), 0.0f);
        QCOMPARE(float(doc.floors[0].uv[1].u), 0.5f);
        QCOMPARE(float(doc.floors[1].uv[0].u), 0.5f);
        QCOMPARE(float(doc.floors[1].uv[1].u), 1.0f);
        QCOMPARE(float(doc.floors[1].uv[2].v), 1.0f);
    }

    void doubleClickOnTheBackgroundAssignsNothing() {
        FillSlot(0, 64, 64, kRed, kRed);
        OpenBrowser();
        SelectTwoFloors();
        Click(At(10, 10)); // a texture chosen earlier is cleared by the first click
        QCOMPARE(CurrentTexture, 0);
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        DoubleClick(At(200, 10));
        QCOMPARE(CurrentTexture, -1);
        QCOMPARE(doc.floors[0].textureState, TEXTURE_STATE_UNTEXTURED);
        QCOMPARE(doc.floors[1].TexId, -1);
    }

    void popupSizeFollowsTheScreen() {
        // The expected values follow width = screen width × texture width / 320 and height =
        // screen height × texture height / 256, truncated and centred. For 1024 by 768 and 128 by
        // 64, that gives 409 by 192, with left (1024 - 409) / 2 = 307 and top 288.
        PopupRect rect = TexturePreviewRect(1024, 768, 128, 64);
        QCOMPARE(rect.width, 409);
        QCOMPARE(rect.height, 192);
        QCOMPARE(rect.left, 307);
        QCOMPARE(rect.top, 288);
        rect = TexturePreviewRect(1024, 768, 64, 128);
        QCOMPARE(rect.width, 204);
        QCOMPARE(rect.height, 384);
        // Exact quotients are not lost to rounding: 1600 / 320 x 5 is 25.
        rect = TexturePreviewRect(1600, 1200, 5, 256);
        QCOMPARE(rect.width, 25);
        QCOMPARE(rect.height, 1200);
        QCOMPARE(rect.top, 0);
    }

    void rightButtonShowsThePopupWhileHeld() {
        FillSlot(0, 128, 64, kRed, kRed, 2, "wide.tim");
        FillSlot(1, 64, 128, kBlue, kBlue, 2, "tall.tim");
        OpenBrowser();
        const QRect screen = browser->screen()->geometry();

        for (int slot : {0, 1}) {
            QTest::mousePress(browser, Qt::RightButton, Qt::NoModifier, At(10, Textures[slot].BrowserY + 10));
            QCOMPARE(CurrentTexture, slot);
            TexturePreviewWidget* popup = browser->PreviewPopup();
            QVERIFY(popup);
            QCOMPARE(hTexturePreviewWnd, popup);
            QCOMPARE(popup->windowTitle(), QString("Texture Preview"));
            PopupRect rect =
                TexturePreviewRect(screen.width(), screen.height(), Textures[slot].p.w, Textures[slot].p.h);
            // The popup's geometry is the computed rectangle moved to the screen's own origin,
            // which matters when the screen does not start at 0,0.
            QCOMPARE(popup->geometry(),
                     QRect(screen.x() + rect.left, screen.y() + rect.top, rect.width, rect.height));
            QVERIFY(QTest::qWaitForWindowExposed(popup));
            QImage shot = popup->grabFramebuffer();
            QVERIFY(!shot.isNull());
            // The texture fills the whole popup, corners included.
            const QColor colour = slot == 0 ? QColor(255, 0, 0) : QColor(0, 0, 255);
            QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), colour);
            QCOMPARE(shot.pixelColor(0, 0), colour);
            QCOMPARE(shot.pixelColor(shot.width() - 1, shot.height() - 1), colour);

            // QPointer becomes null once the widget is deleted, so the check after the release
            // proves the popup was destroyed, not merely hidden.
            QPointer<TexturePreviewWidget> watch(popup);
            QTest::mouseRelease(browser, Qt::RightButton, Qt::NoModifier,
                                At(10, Textures[slot].BrowserY + 10));
            QVERIFY(watch.isNull());
            QVERIFY(!browser->PreviewPopup());
            QVERIFY(!hTexturePreviewWnd);
            // The wait runs past the double-click interval before the next slot's press.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
        }
    }

    void popupShowsTheFirstRowAtTheTop() {
        FillSlot(0, 64, 64, kGreen, kYellow);
        OpenBrowser();
        QTest::mousePress(browser, Qt::RightButton, Qt::NoModifier, At(10, 10));
        TexturePreviewWidget* popup = browser->PreviewPopup();
        QVERIFY(popup);
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QImage shot = popup->grabFramebuffer();
        QVERIFY(!shot.isNull());
        // Rows 1 and height - 2 stay clear of the edge rows and still show green above and yellow
        // below. The texture's first row is at the popup's top, not flipped.
        QCOMPARE(shot.pixelColor(shot.width() / 2, 1), QColor(0, 255, 0));
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() - 2), QColor(255, 255, 0));
        QTest::mouseRelease(browser, Qt::RightButton, Qt::NoModifier, At(10, 10));
        QVERIFY(!hTexturePreviewWnd);
    }

    void rightButtonOnTheBackgroundOpensNothing() {
        FillSlot(0, 64, 64, kRed, kRed);
        OpenBrowser();
        // Unit 200 down is past the strip's 64 units, so the press chooses nothing, clears any
        // choice and opens no popup.
        QTest::mousePress(browser, Qt::RightButton, Qt::NoModifier, At(200, 200));
        QCOMPARE(CurrentTexture, -1);
        QVERIFY(!browser->PreviewPopup());
        QCOMPARE(QString(StatusText()), QString("No texture selected"));
        QTest::mouseRelease(browser, Qt::RightButton, Qt::NoModifier, At(200, 200));
        QVERIFY(!hTexturePreviewWnd);
    }
};

// QTEST_MAIN builds the application object that the widgets need and runs every private slot as a
// test.
QTEST_MAIN(BrowserWidgetTest)
#include "browser_widget_test.moc"
