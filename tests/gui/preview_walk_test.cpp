// preview_walk_test.cpp — Preview > Walk in the real frame: the keys walk the camera at
// eye height up a small step, a high step stops it, the keys for up and down do
// nothing, leaving the walk keeps the camera, and the status line tells the floor (and
// the console look's counts).
#include <QAction>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>

#include "document/floors.h"
#include "document/map_document.h"
#include "document/walls.h"
#include "preview/preview_widget.h"
#include "preview/walk_mode.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/settings.h"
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

    // A walk value the settings hold that cannot be used is told as the walk starts,
    // and its default walks.
    void aWrongWalkSettingIsToldAndItsDefaultUsed() {
        QVERIFY(WriteSettingsValue(SettingName(SETTING_WALK_EYE_HEIGHT), "tall"));
        QVERIFY(WriteSettingsValue(SettingName(SETTING_WALK_BODY_RADIUS), "5000"));
        ChooseMenu(IDM_WALK);
        QVERIFY(PreviewWalkOn());
        QCOMPARE(host.messages.size(), size_t(2));
        QVERIFY2(host.messages[0].text.find("The walking eye height setting \"tall\" in \"") == 0,
                 host.messages[0].text.c_str());
        QVERIFY(host.messages[0].text.find("is not a whole number from 1 to 4000.\n150 is used.") !=
                std::string::npos);
        QVERIFY(host.messages[1].text.find("walking body radius setting \"5000\"") != std::string::npos);
        QCOMPARE(WalkRulesInUse.eyeHeight, 150.0);
        QCOMPARE(WalkRulesInUse.bodyRadius, 100.0);
        QCOMPARE(EyeY(), -150.0);
        host.Clear();
        QVERIFY(WriteSettingsValue(SettingName(SETTING_WALK_EYE_HEIGHT), "150"));
        QVERIFY(WriteSettingsValue(SettingName(SETTING_WALK_BODY_RADIUS), "100"));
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

    // On the sample courtyard, with the keys and the mouse alone: along the path, up the
    // steps of 64 to the deck, down off the deck, along the path and into the sunken
    // pool, whose far side (a step of 128) holds the walk back.
    void courtyardFromThePathUpToTheDeckAndIntoThePool() {
        const std::string courtyard = MAPEDIT_BINARY_DIR "/samples/courtyard.map";
        QVERIFY(OpenMapFile(courtyard));
        host.Clear(); // the open's own notes are not the walk's
        doc.previewX = -3900, doc.previewY = 0, doc.previewZ = -3300; // on the path, cell (6, 5)
        doc.previewYaw = 180, doc.previewPitch = 0;                   // facing +z
        ChooseMenu(IDM_WALK);
        QCOMPARE(EyeY(), -150.0);
        auto walkUntil = [this](const std::function<bool()>& there) {
            QTest::keyPress(preview, Qt::Key_W);
            QTRY_VERIFY_WITH_TIMEOUT(there(), 20000);
            QTest::keyRelease(preview, Qt::Key_W);
        };
        // A right turn of 90 degrees: 18 pointer moves to the right, 5 degrees each.
        auto turnRight = [this] {
            const double yaw = doc.previewYaw;
            Mouse(preview, QEvent::MouseButtonPress, QPoint(50, 100), Qt::LeftButton, Qt::LeftButton);
            for (int i = 1; i <= 18; ++i)
                Mouse(preview, QEvent::MouseMove, QPoint(50 + i, 100), Qt::NoButton, Qt::LeftButton);
            Mouse(preview, QEvent::MouseButtonRelease, QPoint(68, 100), Qt::LeftButton, Qt::NoButton);
            QCOMPARE(doc.previewYaw, yaw - 90);
        };
        walkUntil([] { return EyeZ() >= 5100; }); // onto the first step, cell (6, 8)
        QCOMPARE(EyeY(), -64.0 - 150.0);
        turnRight();                              // facing +x
        walkUntil([] { return EyeX() >= 5700; }); // up the steps onto the deck, cell (9, 8)
        QCOMPARE(EyeY(), -256.0 - 150.0);
        turnRight(); // facing -z: off the deck and back to the path
        walkUntil([] { return EyeZ() <= 2700; });
        QTRY_COMPARE_WITH_TIMEOUT(EyeY(), -150.0, 10000);
        turnRight(); // facing -x, along the path to cell (2, 4)
        walkUntil([] { return EyeX() <= 1500; });
        turnRight(); // facing +z: into the pool, 128 below the ground
        walkUntil([] { return EyeZ() >= 3900 && EyeY() == 128.0 - 150.0; });
        QTest::keyPress(preview, Qt::Key_W);
        QTest::qWait(2500); // to the pool's far side, which holds the walk back
        QTest::keyRelease(preview, Qt::Key_W);
        QVERIFY2(EyeZ() <= 5400 - 100 + 1e-6, qPrintable(QString::number(EyeZ())));
        QCOMPARE(EyeY(), 128.0 - 150.0);
        QVERIFY(QString(StatusText()).contains(", height 128"));
    }

    // With the PlayStation Look the status line adds the look's counts of its frame.
    void theConsoleLookShowsItsCountsWhileWalking() {
        SetPsxLook(true);
        ChooseMenu(IDM_WALK);
        // Waits for a frame of the look that considered polygons.
        QTRY_VERIFY([this] {
            preview->repaint();
            const QString t = StatusText();
            return t.contains(" considered, ") && !t.contains("Look: 0 considered");
        }());
        const QString text = StatusText();
        QVERIFY2(text.startsWith("Walking on floor 0, height 0; PlayStation Look: "), qPrintable(text));
        QVERIFY(text.contains(" drawn, ") && text.endsWith(" dropped"));
    }
};

QTEST_MAIN(PreviewWalkTest)
#include "preview_walk_test.moc"
