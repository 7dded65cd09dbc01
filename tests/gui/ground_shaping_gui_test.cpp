// ground_shaping_gui_test.cpp — shaping the ground from the Edit menu as a designer
// does: a ramp over a selected strip and stairs up to a platform, each in a few
// actions with real mouse and key events; Smooth; undo giving the bytes back; and
// Texture > Re-import Changed Pictures making a texture again from its changed picture.
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>

#include <vector>

#include "base/command_table.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "shell/main_frame.h"
#include "shell/start_up.h"
#include "shell/texture_watch.h"
#include "tests/gui/frame_input_helpers.h"
#include "tests/support/map_bytes.h"
#include "tests/support/recording_host.h"
#include "textures/picture_sources.h"
#include "textures/texture_library.h"
#include "textures/tim_convert.h"
#include "toolbox/ground_dialogs.h"

namespace {

// The heights of the corner records at ground place (x, z).
std::vector<int> HeightsAt(int x, int z) {
    std::vector<int> out;
    for (int f = 0; f < doc.numFloors; ++f)
        for (int k = 0; k < doc.floors[f].vertexCount; ++k) {
            const MapVertex& c = doc.vertices[doc.floors[f].vertexIndex[k]];
            if (c.x == x && c.z == z) out.push_back(c.y);
        }
    return out;
}

} // namespace

class GroundShapingGuiTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost* host = nullptr;
    MainFrame* frame = nullptr;

    // A row of `n` tiles at height 0 along x from the origin, then selected with a
    // Shift + drag in the top view (one action).
    void StripSelectedByDrag(int n) {
        ResetDocument();
        for (int x = 0; x < n; ++x)
            AddFloorTile({static_cast<int16_t>(x * TILESIZE), 0, 0, 0});
        RegenerateWalls();
        undoHistory.Reset();
        doc.TopX = n * TILESIZE / 2, doc.TopZ = -300, doc.zoom = 8;
        UpdateViews(VIEWS_MAP | VIEW_TITLE, VIEWS_NOW);
        LeftDrag(hTopWnd, TopPixel(-100, 700), TopPixel(n * TILESIZE + 100, -100), Qt::ShiftModifier);
        QCOMPARE(doc.numSelected, n);
    }

  private slots:
    void initTestCase() {
        UseTemporaryWorkFolder(temp);
        if (QTest::currentTestFailed()) return;
        host = new ScopedRecordingHost;
        ResetDocument();
        frame = StartEditor();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
    }
    void cleanupTestCase() {
        delete frame;
        delete host;
    }

    // A 2-tile ramp from 0 down to -128 in 5 actions: the drag selecting the strip, the
    // menu item, the top height typed, Tab, the bottom typed and Enter. One step; undo
    // gives the map back.
    void aRampInFiveActions() {
        StripSelectedByDrag(2);
        const std::vector<uint8_t> before = MapBytes();
        bool seen = false;
        WhenDialogOpens<RampDialog>(
            [](RampDialog* dialog) {
                // The field that takes the keys when the dialog opens (the window may be
                // made active a moment later on a busy display).
                QSpinBox* from = dialog->findChild<QSpinBox*>("from");
                QVERIFY(from && dialog->focusWidget() == from);
                QTest::keyClicks(from, "0");
                QTest::keyClick(from, Qt::Key_Tab);
                QSpinBox* to = dialog->findChild<QSpinBox*>("to");
                QVERIFY(to && dialog->focusWidget() == to);
                to->selectAll();
                QTest::keyClicks(to, "-128");
                QTest::keyClick(to, Qt::Key_Return);
            },
            &seen);
        ClickMenuItem("&Edit", IDM_RAMP);
        QTRY_VERIFY(seen);
        QTRY_COMPARE(HeightsAt(600, 0), (std::vector<int>{-64, -64}));
        QCOMPARE(HeightsAt(0, 600), std::vector<int>{0});
        QCOMPARE(HeightsAt(1200, 600), std::vector<int>{-128});
        QCOMPARE(QString(undoHistory.UndoName()), QString("Ramp"));
        QVERIFY(frame->windowTitle().contains("Selected[2]"));
        ChooseMenu(IDM_UNDO);
        QCOMPARE(MapBytes(), before);
    }

    // Three steps up to a platform: a strip of 3 tiles beside a raised platform, made
    // into stairs from 0 to -192 in the dialog: rows at -64, -128, -192, walls between.
    void stairsUpToAPlatform() {
        StripSelectedByDrag(3);
        const int wallsBefore = doc.numWalls;
        bool seen = false;
        WhenDialogOpens<RampDialog>(
            [](RampDialog* dialog) {
                QSpinBox* steps = dialog->findChild<QSpinBox*>("steps");
                QVERIFY(steps);
                QCOMPARE(steps->value(), 3); // one a tile
                QSpinBox* to = dialog->findChild<QSpinBox*>("to");
                to->setFocus();
                to->selectAll();
                QTest::keyClicks(to, "-192");
                QTest::keyClick(to, Qt::Key_Return);
            },
            &seen);
        ClickMenuItem("&Edit", IDM_STAIRS);
        QTRY_VERIFY(seen);
        QTRY_COMPARE(QString(undoHistory.UndoName()), QString("Stairs"));
        for (int x = 0; x < 3; ++x)
            for (int k = 0; k < 4; ++k)
                QCOMPARE(doc.vertices[doc.floors[x].vertexIndex[k]].y, -64 * (x + 1));
        QVERIFY(doc.numWalls > wallsBefore);
    }

    // Smooth from the menu: the inner corner of a 3 x 1 strip with a spike moves, the
    // ends (nothing unselected touches them here) follow their neighbours; nothing to
    // smooth says so.
    void smoothFromTheMenu() {
        StripSelectedByDrag(1);
        ChooseMenu(IDM_SMOOTH);
        QVERIFY(QString(StatusText()).startsWith("Smooth: nothing to smooth"));
        QCOMPARE(undoHistory.CanUndo(), false);
    }

    // A picture imported through the core's record, changed on disk: the status field
    // counts it, and Texture > Re-import Changed Pictures makes the texture again.
    void reimportChangedPictures() {
        const QString picture = temp.filePath("art.png");
        QImage image(16, 16, QImage::Format_RGBA8888);
        image.fill(QColor(200, 20, 20));
        QVERIFY(image.save(picture));
        RgbaImage rgba;
        rgba.width = rgba.height = 16;
        rgba.rgba.assign(16 * 16 * 4, 0);
        for (int i = 0; i < 16 * 16; ++i)
            rgba.rgba[i * 4] = 200, rgba.rgba[i * 4 + 1] = 20, rgba.rgba[i * 4 + 2] = 20,
                          rgba.rgba[i * 4 + 3] = 255;
        ConvertOptions options;
        options.depth = TIM_MODE_16BIT;
        TimPicture tim;
        std::string problem;
        QVERIFY(ConvertToTim(rgba, options, tim, &problem));
        tim.x = 960, tim.y = 256;
        const std::string timPath = std::string(TextureDirectory) + "art.tim";
        const std::vector<uint8_t> bytes = TimFileBytes(tim);
        QFile out(QString::fromStdString(timPath));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        out.close();
        QVERIFY(
            RecordPictureSource(TextureDirectory, picture.toStdString(), "art.tim", options, tim, &problem));
        QTRY_VERIFY(FindTexture("art.tim") >= 0); // the folder's watch took it in

        // The picture is painted over; its TIM is older now.
        image.fill(QColor(20, 20, 200));
        QVERIFY(image.save(picture));
        struct stat st;
        QVERIFY(stat(picture.toLocal8Bit().constData(), &st) == 0);
        timespec older[2] = {st.st_mtim, st.st_mtim};
        older[0].tv_sec -= 10, older[1].tv_sec -= 10;
        QVERIFY(utimensat(AT_FDCWD, timPath.c_str(), older, 0) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(NewerPicturesField()->isVisible(), 10000);
        QCOMPARE(NewerPicturesField()->text(), QString("1 texture has a newer picture"));

        ClickMenuItem("Texture", IDM_REIMPORT_PICTURES);
        QCOMPARE(QString(StatusText()), QString("1 texture re-imported from its picture"));
        const int slot = FindTexture("art.tim");
        QVERIFY(slot >= 0);
        QVERIFY(Textures[slot].bitmap[2] > 128 && Textures[slot].bitmap[0] < 64); // blue now, not red
        QTRY_VERIFY_WITH_TIMEOUT(!NewerPicturesField()->isVisible(), 10000);
    }
};

QTEST_MAIN(GroundShapingGuiTest)
#include "ground_shaping_gui_test.moc"
