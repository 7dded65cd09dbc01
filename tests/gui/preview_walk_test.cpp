// preview_walk_test.cpp — Preview > Walk in the real frame: the keys walk the camera at
// eye height up a small step, a high step stops it, the keys for up and down do
// nothing, leaving the walk keeps the camera, and the status line tells the floor (and
// the console look's counts).
#include <QAction>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "document/floors.h"
#include "document/map_document.h"
#include "document/walls.h"
#include "preview/preview_widget.h"
#include "preview/walk_mode.h"
#include "shell/frame_views.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/start_up.h"
#include "tests/gui/frame_input_helpers.h"
#include "tests/support/recording_host.h"
#include "ui/editing_state.h"
#include "ui/view_host.h"

namespace {

double EyeX() {
    return -doc.previewX;
}
double EyeY() {
    return -doc.previewY;
}
double EyeZ() {
    return -doc.previewZ;
}

// A path of tiles ahead of the camera (forward at heading 0 is -z): two at 0 (z 600 to
// -600), two a step of 64 up (to -1800), then a step of 128 more that stops the walk. Everything textured, so
// that the console look draws it.
void BuildSteps() {
    ResetDocument();
    const int heights[] = {0, 0, -64, -64, -192, -192};
    for (int k = 0; k < 6; ++k)
        AddFloorTile(MapVertex{0, static_cast<int16_t>(heights[k]), static_cast<int16_t>(-600 * k), 0});
    RegenerateWalls();
    for (int f = 0; f < doc.numFloors; ++f)
        doc.floors[f].textureState = TEXTURE_STATE_TEXTURED, doc.floors[f].TexId = 0;
    for (int w = 0; w < doc.numWalls; ++w)
        ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED, ActiveWalls()[w].TexId = 0;
    doc.previewX = -300, doc.previewZ = -300; // the eye over the middle of the first tile
    doc.previewY = 50, doc.previewYaw = 0, doc.previewPitch = 0;
    UpdateViews(VIEWS_ALL | VIEW_TITLE, VIEWS_NOW);
}

} // namespace

class PreviewWalkTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost host;
    MainFrame* frame = nullptr;
    QWidget* preview = nullptr;

  private slots:
    void initTestCase() {
        UseTemporaryWorkFolder(temp);
        ResetDocument();
        frame = StartEditor();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        preview = hPreviewWnd;
        QVERIFY(preview);
        QVERIFY(TextureCount > 0);
    }
    void cleanupTestCase() { delete frame; }
    void init() {
        host.Clear();
        BuildSteps();
        frame->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == frame);
        QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier,
                          QPoint(5, 5)); // gives the preview the keys
        QTRY_VERIFY(preview->hasFocus());
    }
    void cleanup() {
        if (PreviewWalkOn()) ChooseMenu(IDM_WALK);
        if (PreviewPsxLook) SetPsxLook(false);
        QVERIFY2(host.messages.empty(), host.messages.empty() ? "" : host.messages[0].text.c_str());
    }

    // The item is off at start-up and checks and unchecks; turning it on puts the eye at
    // the eye height above the floor under it at once (it stood lower).
    void walkItemPutsTheEyeAtEyeHeight() {
        QAction* item = frame->CommandAction(IDM_WALK);
        QVERIFY(item && item->isCheckable());
        QVERIFY(!item->isChecked());
        QVERIFY(!PreviewWalkOn());
        ChooseMenu(IDM_WALK);
        QVERIFY(PreviewWalkOn());
        QVERIFY(item->isChecked());
        QCOMPARE(EyeY(), -150.0);
        QCOMPARE(EyeX(), 300.0);
        QVERIFY(QString(StatusText()).startsWith("Walking on floor 0, height 0"));
    }

    // Held W walks up the step of 64 and stops before the step of 128, at the body
    // radius from it, at eye height above the upper step; E and Q move nothing.
    void keysWalkUpTheStepAndTheHighStepStops() {
        ChooseMenu(IDM_WALK);
        QTest::keyPress(preview, Qt::Key_W);
        QTRY_VERIFY_WITH_TIMEOUT(EyeZ() <= -1800 + 100 + 1, 20000);
        QTest::qWait(100); // still held: the step of 128 holds the eye back
        QTest::keyRelease(preview, Qt::Key_W);
        QVERIFY2(EyeZ() >= -1800 + 100 - 1e-6, qPrintable(QString::number(EyeZ())));
        QCOMPARE(EyeX(), 300.0);
        QCOMPARE(EyeY(), -64.0 - 150.0);
        QTRY_VERIFY(QString(StatusText()).startsWith("Walking on floor 3, height -64"));

        const double y = EyeY();
        for (Qt::Key key : {Qt::Key_E, Qt::Key_Q}) {
            QTest::keyPress(preview, key);
            QTest::qWait(80);
            QTest::keyRelease(preview, key);
            QCOMPARE(EyeY(), y);
        }
    }

    // Walking back off the step falls to eye height over the lower floor; leaving the
    // walk keeps the camera where it is, and the keys fly again.
    void aDropIsFallenAndLeavingKeepsTheCamera() {
        doc.previewZ = 900; // over the first upper tile
        ChooseMenu(IDM_WALK);
        QCOMPARE(EyeY(), -64.0 - 150.0);
        QTest::keyPress(preview, Qt::Key_S);
        QTRY_VERIFY_WITH_TIMEOUT(EyeZ() > -300, 20000);
        QTest::keyRelease(preview, Qt::Key_S);
        QTRY_COMPARE_WITH_TIMEOUT(EyeY(), -150.0, 10000);
        const double x = doc.previewX, y = doc.previewY, z = doc.previewZ, yaw = doc.previewYaw;
        ChooseMenu(IDM_WALK);
        QVERIFY(!PreviewWalkOn());
        QCOMPARE(doc.previewX, x);
        QCOMPARE(doc.previewY, y);
        QCOMPARE(doc.previewZ, z);
        QCOMPARE(doc.previewYaw, yaw);
        QTest::keyPress(preview, Qt::Key_E);
        QTRY_VERIFY(EyeY() < y - 10); // flying up again
        QTest::keyRelease(preview, Qt::Key_E);
    }

    // The mouse turns the view while walking, and the walk follows the new heading.
    void mouseTurnsTheWalk() {
        ChooseMenu(IDM_WALK);
        LeftDrag(preview, QPoint(100, 100), QPoint(60, 100)); // to the left: yaw grows
        QVERIFY(doc.previewYaw > 0);
        const double x = EyeX();
        QTest::keyPress(preview, Qt::Key_W);
        QTRY_VERIFY(EyeX() > x + 10 || EyeX() < x - 10);
        QTest::keyRelease(preview, Qt::Key_W);
        QCOMPARE(EyeY(), -150.0);
    }

    // With the PlayStation Look the status line adds the look's counts of its frame.
    void theConsoleLookShowsItsCountsWhileWalking() {
        SetPsxLook(true);
        ChooseMenu(IDM_WALK);
        preview->repaint();
        QTRY_VERIFY(QString(StatusText()).contains(" considered, "));
        const QString text = StatusText();
        QVERIFY2(text.startsWith("Walking on floor 0, height 0; PlayStation Look: "), qPrintable(text));
        QVERIFY(text.contains(" drawn, ") && text.endsWith(" dropped"));
        QVERIFY(!text.contains("PlayStation Look: 0 considered"));
    }
};

QTEST_MAIN(PreviewWalkTest)
#include "preview_walk_test.moc"
