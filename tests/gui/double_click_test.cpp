// double_click_test.cpp — a double-click in the top view and in the texture browser,
// sent through the window system's path so that the widgets get what Qt delivers for
// two quick clicks: press, release, double-click, release.
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "browser/texture_browser_widget.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "shell/frame_views.h"
#include "tests/gui/top_view_test_setup.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"
#include "ui/editing_state.h"
#include "ui/select_tool.h"

namespace {

// Records the mouse presses, releases and double-clicks a widget receives.
class MouseEventLog : public QObject {
  public:
    std::vector<QEvent::Type> types;
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
            t == QEvent::MouseButtonDblClick)
            types.push_back(t);
        return false;
    }
};

// The last event's time: each event sent here comes a little after it.
int lastTimestamp = 1000000;

// A press or release of `button` at `at` (a pixel of `widget`) as the window system
// reports it, `after` milliseconds after the last event.
void SendButton(QWidget* widget, Qt::MouseButton button, QEvent::Type type, QPoint at, int after) {
    QWindow* window = widget->window()->windowHandle();
    QVERIFY(window);
    lastTimestamp += after;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    qt_handleMouseEvent(window, QPointF(widget->mapTo(widget->window(), at)),
                        QPointF(widget->mapToGlobal(at)), held, button, type, Qt::NoModifier, lastTimestamp);
    QApplication::processEvents();
}

// Two clicks of `button` at `first` and `second`, the second pressed 20 ms after the
// first was released and still held.
void TwoQuickPresses(QWidget* widget, Qt::MouseButton button, QPoint first, QPoint second) {
    // Well after any earlier click, so that this one starts afresh.
    SendButton(widget, button, QEvent::MouseButtonPress, first,
               10 * QGuiApplication::styleHints()->mouseDoubleClickInterval());
    SendButton(widget, button, QEvent::MouseButtonRelease, first, 5);
    SendButton(widget, button, QEvent::MouseButtonPress, second, 20);
}
// The same with the second click released too.
void TwoQuickClicks(QWidget* widget, Qt::MouseButton button, QPoint first, QPoint second) {
    TwoQuickPresses(widget, button, first, second);
    SendButton(widget, button, QEvent::MouseButtonRelease, second, 5);
}

// The pixel of the 448 x 448 view at zoom 10 over world (x, z), the view at its start.
QPoint TopPixel(double x, double z) {
    const double unitsPerPixel = 5120.0 / VIEW;
    return QPoint(static_cast<int>(VIEW / 2 + x / unitsPerPixel),
                  static_cast<int>(VIEW / 2 - z / unitsPerPixel));
}

// The smallest X of floor `f`'s corners.
int SmallestX(int f) {
    int smallest = 32767;
    for (int k = 0; k < doc.floors[f].vertexCount; ++k)
        smallest = std::min<int>(smallest, doc.vertices[doc.floors[f].vertexIndex[k]].x);
    return smallest;
}

} // namespace

class DoubleClickTest : public QObject {
    Q_OBJECT

    ScopedRecordingHost host;

  private slots:
    void init() {
        ResetTopViewState();
        SelectToolOn = false;
        TextureCount = 0;
        CurrentTexture = -1;
    }

    // Qt turns the second press into a double-click; the tests below rely on it.
    void theSecondPressArrivesAsADoubleClick() {
        TopViewWidget* view = CreateTestTopView();
        QVERIFY(view);
        QVERIFY(ShowTopView(view));
        MouseEventLog log;
        view->installEventFilter(&log);
        TwoQuickClicks(view, Qt::LeftButton, TopPixel(300, 300), TopPixel(300, 300));
        view->removeEventFilter(&log);
        CloseTopView(view);
        const std::vector<QEvent::Type> expected = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease};
        QVERIFY(log.types == expected);
    }

    // Two quick clicks either side of a grid line add the tile of the first click only;
    // with the select tool on they select the first tile only.
    void theSecondClickOfADoubleClickDoesNothingInTheTopView_data() {
        QTest::addColumn<bool>("selectTool");
        QTest::addColumn<double>("firstX");
        QTest::addColumn<double>("secondX");
        QTest::addColumn<int>("tileX"); // the smallest X of the tile added or selected
        // Pixels are 11.4 units wide: 590 and 612 lie two pixels apart across X = 600.
        QTest::newRow("adding, left of the line first") << false << 590.0 << 612.0 << 0;
        QTest::newRow("adding, right of the line first") << false << 612.0 << 590.0 << 600;
        QTest::newRow("select tool, left of the line first") << true << 590.0 << 612.0 << 0;
    }
    void theSecondClickOfADoubleClickDoesNothingInTheTopView() {
        QFETCH(bool, selectTool);
        QFETCH(double, firstX);
        QFETCH(double, secondX);
        QFETCH(int, tileX);
        if (selectTool) {
            // Two tiles to select from, the tools' state as a user leaves it.
            for (int16_t x : {0, 600})
                AddFloorTile({x, 0, 0, 0});
            SelectToolOn = true;
        }
        TopViewWidget* view = CreateTestTopView();
        QVERIFY(view);
        QVERIFY(ShowTopView(view));
        const QPoint first = TopPixel(firstX, 300), second = TopPixel(secondX, 300);
        QVERIFY(std::abs(first.x() - second.x()) <=
                QGuiApplication::styleHints()->mouseDoubleClickDistance());
        TwoQuickClicks(view, Qt::LeftButton, first, second);
        CloseTopView(view);
        SelectToolOn = false;

        if (selectTool) {
            QCOMPARE(doc.numFloors, 2);
            QCOMPARE(doc.numSelected, 1);
            QCOMPARE(SmallestX(doc.selection[0].index), tileX);
        } else {
            QCOMPARE(doc.numFloors, 1);
            QCOMPARE(SmallestX(0), tileX);
        }
        QCOMPARE(AddingTiles, 0);
        QCOMPARE(SelectingArea, 0);
    }

    // A right double-click shows the popup while the first click is held and closes it
    // at the release; the second click does not open it again.
    void aRightDoubleClickDoesNotReopenTheBrowsersPopup() {
        TextureSlot& tp = Textures[0];
        tp.p = TimRect{0, 0, 64, 64};
        tp.TimFlags = 2;
        tp.TexId = 0;
        std::strcpy(tp.FileName, "t.tim");
        std::memset(tp.bitmap, 200, 64 * 64 * 3);
        TextureCount = 1;
        QWidget* column = CreateTextureBrowser(nullptr);
        TextureBrowserWidget* browser = hTextureWnd;
        column->resize(128 + browser->ScrollBar()->sizeHint().width(), 512);
        column->show();
        QVERIFY(QTest::qWaitForWindowExposed(column));
        BrowserReinit();

        TwoQuickPresses(browser, Qt::RightButton, QPoint(10, 10), QPoint(11, 10));
        QVERIFY(!browser->PreviewPopup()); // closed at the first release, not opened again
        QCOMPARE(CurrentTexture, 0);       // the first press chose the texture
        SendButton(browser, Qt::RightButton, QEvent::MouseButtonRelease, QPoint(11, 10), 5);
        QVERIFY(!browser->PreviewPopup());
        // A right click after the double-click time shows the popup again.
        SendButton(browser, Qt::RightButton, QEvent::MouseButtonPress, QPoint(10, 10),
                   10 * QGuiApplication::styleHints()->mouseDoubleClickInterval());
        QVERIFY(browser->PreviewPopup());
        SendButton(browser, Qt::RightButton, QEvent::MouseButtonRelease, QPoint(10, 10), 5);
        QVERIFY(!browser->PreviewPopup());
        delete column;
        TextureCount = 0;
    }
};

QTEST_MAIN(DoubleClickTest)
#include "double_click_test.moc"
