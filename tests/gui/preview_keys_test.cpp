// preview_keys_test.cpp — flying and framing the preview with the keys, through real
// key events on a preview inside a window whose menu has the shortcut "S".
#include <QAction>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>

#include "document/floors.h"
#include "document/map_document.h"
#include "document/preview_flight.h"
#include "document/selection.h"
#include "preview/preview_widget.h"
#include "shell/frame_views.h"
#include "tests/support/recording_host.h"

namespace {
double Distance(double x0, double z0) {
    return std::hypot(doc.previewX - x0, doc.previewZ - z0);
}
} // namespace

class PreviewKeysTest : public QObject {
    Q_OBJECT
    ScopedRecordingHost host;
    QWidget window;
    QWidget* view = nullptr;
    QAction* menuS = nullptr; // stands for the Edit menu's "Select Tool" (S)
    int menuSFired = 0;

    // Holds `key` for about `ms` milliseconds; returns the time it was held.
    double Hold(Qt::Key key, int ms, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QElapsedTimer held;
        QTest::keyPress(view, key, modifiers);
        held.start();
        QTest::qWait(ms);
        QTest::keyRelease(view, key, modifiers);
        return held.nsecsElapsed() / 1e9;
    }

  private slots:
    void initTestCase() {
        auto* layout = new QVBoxLayout(&window);
        view = CreatePreview(&window);
        layout->addWidget(view);
        menuS = new QAction("Select Tool", &window);
        menuS->setShortcut(QKeySequence(Qt::Key_S));
        window.addAction(menuS);
        connect(menuS, &QAction::triggered, this, [this] { ++menuSFired; });
        window.resize(448, 360);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    void init() {
        ResetDocument();
        host.Clear();
        menuSFired = 0;
        window.activateWindow();
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10)); // a click gives it the keys
        QTRY_VERIFY(view->hasFocus());
    }

    // W for a fixed time flies forward by the pace times that time, at any move speed;
    // Shift doubles it. The mouse's flying would go 1000 units a second at speed 1.
    void wMovesForwardByThePaceTimesTheTime() {
        struct Row {
            float speed;
            bool shift;
        } rows[] = {{1.0f, false}, {30.0f, false}, {5.0f, true}};
        for (const Row& row : rows) {
            ResetDocument();
            doc.moveSpeed = row.speed;
            doc.previewYaw = 0;
            const double seconds = Hold(Qt::Key_W, 400, row.shift ? Qt::ShiftModifier : Qt::NoModifier);
            const double expected = KeyFlightPace(row.speed) * (row.shift ? 2 : 1) * seconds;
            const QByteArray what = QByteArray::number(row.speed) + (row.shift ? " with Shift" : "");
            // Forward at heading 0 is -z for the eye: previewZ grows.
            QVERIFY2(doc.previewZ > 0, what);
            QVERIFY2(std::fabs(doc.previewZ - expected) < 0.1 * expected,
                     what + ": " + QByteArray::number(doc.previewZ) + " for " + QByteArray::number(expected));
            QVERIFY2(std::fabs(doc.previewX) < 1e-6, what);
            // Nothing more after the release.
            const double after = doc.previewZ;
            QTest::qWait(60);
            QCOMPARE(doc.previewZ, after);
        }
    }

    // Each key flies its way; S is the preview's, not the menu's.
    void keysFlyTheirWayAndSStaysWithThePreview() {
        struct Row {
            Qt::Key key;
            double dx, dy, dz; // sign of the change of the eye (-previewX, -previewY, -previewZ)
        } rows[] = {
            {Qt::Key_W, 0, 0, -1}, {Qt::Key_Up, 0, 0, -1},  {Qt::Key_S, 0, 0, 1},  {Qt::Key_Down, 0, 0, 1},
            {Qt::Key_A, 1, 0, 0},  {Qt::Key_Left, 1, 0, 0}, {Qt::Key_D, -1, 0, 0}, {Qt::Key_Right, -1, 0, 0},
            {Qt::Key_E, 0, -1, 0}, {Qt::Key_Q, 0, 1, 0},
        };
        for (const Row& row : rows) {
            ResetDocument();
            const double x = -doc.previewX, y = -doc.previewY, z = -doc.previewZ;
            Hold(row.key, 60);
            const QByteArray what = QKeySequence(row.key).toString().toLatin1();
            auto sign = [](double d) { return std::fabs(d) < 1e-6 ? 0.0 : (d > 0 ? 1.0 : -1.0); };
            QVERIFY2(sign(-doc.previewX - x) == row.dx, what);
            QVERIFY2(sign(-doc.previewY - y) == row.dy, what);
            QVERIFY2(sign(-doc.previewZ - z) == row.dz, what);
        }
        QCOMPARE(menuSFired, 0);
        // Elsewhere the menu keeps its key.
        view->clearFocus();
        window.setFocus();
        QTest::keyClick(&window, Qt::Key_S);
        QCOMPARE(menuSFired, 1);
    }

    // F frames the selection and Home the whole map, as the core works them out.
    void fFramesTheSelectionAndHomeTheMap() {
        for (int x = 0; x < 3; ++x)
            AddFloorTile({static_cast<int16_t>(x * TILESIZE), static_cast<int16_t>(-100 * x), 1200, 0});
        AddToSelection(SELECT_FLOOR, 2);
        doc.previewYaw = 40;
        QTest::keyClick(view, Qt::Key_F);
        const double fx = doc.previewX, fy = doc.previewY, fz = doc.previewZ;
        QVERIFY(FrameSelectionInPreview());
        QCOMPARE(doc.previewX, fx);
        QCOMPARE(doc.previewY, fy);
        QCOMPARE(doc.previewZ, fz);
        QCOMPARE(doc.previewPitch, -FRAMING_PITCH);

        QTest::keyClick(view, Qt::Key_Home);
        const double hx = doc.previewX, hz = doc.previewZ;
        QVERIFY(Distance(fx, fz) > 1);
        QVERIFY(FrameMapInPreview());
        QCOMPARE(doc.previewX, hx);
        QCOMPARE(doc.previewZ, hz);

        // Nothing selected: F leaves the camera.
        doc.numSelected = 0;
        doc.previewX = 7;
        QTest::keyClick(view, Qt::Key_F);
        QCOMPARE(doc.previewX, 7.0);
    }
};

QTEST_MAIN(PreviewKeysTest)
#include "preview_keys_test.moc"
