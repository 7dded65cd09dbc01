// preview_camera_test.cpp — the preview's projection, turning and height drags,
// flying and the camera reset, driven by real mouse events.
#include <GL/gl.h>

#include <QtTest>
#include <cmath>

#include "preview/preview_camera.h"
#include "preview_test_scene.h"
#include "tests/support/recording_host.h"

namespace {
constexpr int W = 448, H = 360;

QString Status() {
    return QString::fromLatin1(StatusText());
}

// A mouse move with the buttons QTest holds down and exactly these keys.
void MoveTo(QWidget* w, QPoint pos, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QTest::mouseEvent(QTest::MouseMove, w, Qt::NoButton, keys, pos);
}
} // namespace

class PreviewCameraTest : public QObject {
    Q_OBJECT
    ScopedRecordingHost host;
    PreviewWidget* view = nullptr;

    // The projection matrix the preview's context holds.
    void ProjectionMatrix(GLdouble* m) {
        view->makeCurrent();
        glGetDoublev(GL_PROJECTION_MATRIX, m);
    }

  private slots:
    void initTestCase() {
        view = scene::ShowPreview(W, H);
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }
    void cleanupTestCase() { delete view; }
    void init() {
        ResetDocument();
        host.Clear();
    }

    // 45 degree field of view with aspect width / height; the 180 degree turn
    // negates x and y; height 0 gives aspect 1.
    void ProjectionFollowsSize() {
        GLdouble m[16];
        ProjectionMatrix(m);
        double f = 1.0 / std::tan(22.5 * M_PI / 180.0);
        QVERIFY(std::fabs(m[0] - (-f / (448.0 / 360.0))) < 1e-6);
        QVERIFY(std::fabs(m[5] - (-f)) < 1e-6);

        doc.CamY = 100; // takes effect only when the projection is rebuilt
        SetPreviewProjection(448, 0);
        glGetDoublev(GL_PROJECTION_MATRIX, m);
        QVERIFY(std::fabs(m[0] - m[5]) < 1e-9);
        QVERIFY(std::fabs(m[13] - f * 100) < 1e-3); // lifted by CamY before the turn
        SetPreviewProjection(W, H);
        QVERIFY(host.messages.empty());
    }

    void ResizeShowsClientSize() {
        view->resize(320, 200);
        QTRY_COMPARE(Status(), QString("320 200"));
        view->resize(W, H);
        QTRY_COMPARE(Status(), QString("448 360"));
    }

    // Left drag: 5 degrees per message whatever the distance, status with "%2.0g".
    void LeftDragTurns() {
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
        MoveTo(view, QPoint(150, 100)); // up and left
        QCOMPARE(doc.previewPitch, 5.0);
        QCOMPARE(doc.previewYaw, 5.0);
        QCOMPARE(Status(), QString("Camera at ( 5,  0,  0)"));
        MoveTo(view, QPoint(150, 90)); // up only
        MoveTo(view, QPoint(150, 80));
        QCOMPARE(doc.previewPitch, 15.0);
        QCOMPARE(doc.previewYaw, 5.0);
        QCOMPARE(Status(), QString("Camera at (2e+01,  0,  0)"));
        MoveTo(view, QPoint(170, 120)); // down and right
        QCOMPARE(doc.previewPitch, 10.0);
        QCOMPARE(doc.previewYaw, 0.0);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(170, 120));
        // Moving without a button does nothing.
        MoveTo(view, QPoint(10, 10));
        QCOMPARE(doc.previewPitch, 10.0);
    }

    // Ctrl + left drag: height by moveSpeed x 5, status with "%.2g" of the height.
    void CtrlLeftDragRaises() {
        doc.moveSpeed = 15;
        QTest::mousePress(view, Qt::LeftButton, Qt::ControlModifier, QPoint(200, 200));
        MoveTo(view, QPoint(100, 150), Qt::ControlModifier);
        QCOMPARE(doc.previewY, 125.0);
        QCOMPARE(doc.previewYaw, 0.0); // x is ignored
        QCOMPARE(Status(), QString("Camera at (0, 1.2e+02, 0)"));
        MoveTo(view, QPoint(100, 160), Qt::ControlModifier);
        QCOMPARE(doc.previewY, 50.0);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 160));
    }

    // Any other combination of buttons and keys does nothing.
    void OtherCombinationsDoNothing_data() {
        QTest::addColumn<int>("extraButton");
        QTest::addColumn<int>("keys");
        QTest::newRow("left and right") << int(Qt::RightButton) << int(Qt::NoModifier);
        QTest::newRow("ctrl shift left") << 0 << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("shift left") << 0 << int(Qt::ShiftModifier);
        QTest::newRow("left and middle") << int(Qt::MiddleButton) << int(Qt::NoModifier);
    }
    void OtherCombinationsDoNothing() {
        QFETCH(int, extraButton);
        QFETCH(int, keys);
        QPoint start(200, 200);
        Qt::KeyboardModifiers mods(keys);
        QTest::mousePress(view, Qt::LeftButton, mods, start);
        if (extraButton) QTest::mousePress(view, Qt::MouseButton(extraButton), mods, start);
        MoveTo(view, QPoint(100, 100), mods);
        if (extraButton) QTest::mouseRelease(view, Qt::MouseButton(extraButton), mods, start);
        QTest::mouseRelease(view, Qt::LeftButton, mods, QPoint(100, 100));
        QCOMPARE(doc.previewPitch, 0.0);
        QCOMPARE(doc.previewYaw, 0.0);
        QCOMPARE(doc.previewY, 50.0);
        QCOMPARE(doc.previewZ, 0.0);
    }

    // A double click records no anchor: the next drag step compares with the
    // position of the last real press.
    void DoubleClickRecordsNoAnchor() {
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
        MoveTo(view, QPoint(200, 200)); // below and right of (100, 100), not of (300, 300)
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
        QCOMPARE(doc.previewPitch, -5.0);
        QCOMPARE(doc.previewYaw, -5.0);
    }

    void FlyingSteps() {
        CameraStepForward();
        QCOMPARE(doc.previewZ, 10.0);
        QVERIFY(std::fabs(doc.previewX) < 1e-2);
        ResetDocument();
        doc.moveSpeed = 5;
        CameraStepBackward();
        QVERIFY(std::fabs(doc.previewZ + 50.0) < 1e-4);
        // sin(3.142) is not 0: the camera drifts sideways by a tiny amount.
        QVERIFY(doc.previewX != 0.0);
        QVERIFY(std::fabs(doc.previewX) < 0.05);
        ResetDocument();
        doc.previewYaw = 90;
        CameraStepForward();
        QVERIFY(std::fabs(doc.previewX + 10.0) < 1e-4);
        QVERIFY(std::fabs(doc.previewZ) < 1e-2);
    }

    // Right button flies forward, Shift + right backward, until the release; the
    // status line is left alone while flying.
    void RightButtonFlies() {
        SetStatusText("before");
        QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        QTRY_VERIFY(doc.previewZ >= 30.0);
        QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        double stopped = doc.previewZ;
        QTest::qWait(50);
        QCOMPARE(doc.previewZ, stopped);
        QCOMPARE(Status(), QString("before"));

        // The Shift key at the press decides; letting it go while flying does not.
        QTest::mousePress(view, Qt::RightButton, Qt::ShiftModifier, QPoint(100, 100));
        QTRY_VERIFY(doc.previewZ <= stopped - 30.0);
        QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        double back = doc.previewZ;
        QTest::qWait(50);
        QCOMPARE(doc.previewZ, back);

        // A right double click starts nothing.
        QTest::mouseDClick(view, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        QTest::qWait(50);
        QCOMPARE(doc.previewZ, back);
        QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    }

    void ResetKeepsHeadingAndSpeed() {
        doc.previewPitch = 35;
        doc.CamY = 7;
        doc.cameraSpare = 3;
        doc.previewX = 100;
        doc.previewY = -400;
        doc.previewZ = 250;
        doc.previewYaw = 45;
        doc.moveSpeed = 30;
        ResetPreviewCamera();
        QCOMPARE(doc.previewPitch, 0.0);
        QCOMPARE(doc.CamY, 0.0);
        QCOMPARE(doc.cameraSpare, 0.0);
        QCOMPARE(doc.previewX, 0.0);
        QCOMPARE(doc.previewY, 50.0);
        QCOMPARE(doc.previewZ, 0.0);
        QCOMPARE(doc.previewYaw, 45.0);
        QCOMPARE(doc.moveSpeed, 30.0f);
        QCOMPARE(Status(), QString("Camera at ( 0,  0,  0)"));
    }
};

QTEST_MAIN(PreviewCameraTest)
#include "preview_camera_test.moc"
