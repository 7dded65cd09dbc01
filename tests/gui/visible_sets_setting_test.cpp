// visible_sets_setting_test.cpp — the "Visible sets" setting in the real frame: the
// Settings dialog's builder, camera heights and "thorough" written to the settings file,
// the Level Check window's figures and the PlayStation Look's set following the
// setting, and the progress dialog of long work with its Cancel.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "base/byte_io.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/selection.h"
#include "document/walls.h"
#include "export/pvs.h"
#include "export/pvs_sight.h"
#include "levelcheck/level_check_window.h"
#include "preview/preview_psx_look.h"
#include "psxlook/psx_look.h"
#include "shell/frame_views.h"
#include "shell/level_check_views.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/qt_host.h"
#include "shell/settings_dialog.h"
#include "shell/start_up.h"
#include "tests/gui/temporary_settings.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"
#include "ui/editing_state.h"
#include "ui/view_host.h"

namespace {

// A 16-bit TIM of 16 x 16 texels right of the display area.
QByteArray StoneTim() {
    // The TIM is built field by field: a magic word, the 16-bit mode and the image block's length,
    // 12 + 16 * 16 * 2 = 524, which counts the 12 bytes of position and size plus 256 texels of 2
    // bytes each.
    ByteWriter out;
    out.U32(0x10), out.U32(TIM_MODE_16BIT), out.U32(12 + 16 * 16 * 2);
    out.I16(640), out.I16(0), out.I16(16), out.I16(16);
    for (int i = 0; i < 16 * 16; ++i)
        out.U16(0x03E0);
    return QByteArray(reinterpret_cast<const char*>(out.bytes.data()), int(out.bytes.size()));
}

// The number in "Floor 4: the console draws 57 polygons ...".
int DrawnInNote(const QString& note) {
    const int at = note.indexOf("draws ");
    // The six letters of "draws " are skipped and the next space-separated word is read; "Floor 4:
    // the console draws 57 polygons" gives 57. A note without "draws " gives -1, and a word that
    // is not a number gives 0 from toInt.
    return at < 0 ? -1 : note.mid(at + 6).section(' ', 0, 0).toInt();
}

} // namespace

class VisibleSetsSettingTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    // Records the messages the code under test reports, so cases can count and read them.
    ScopedRecordingHost* host = nullptr;
    MainFrame* frame = nullptr;
    // Index into doc.floors, set once the two rooms are built in initTestCase.
    int westFloor = -1; // the middle floor of the west room

    QString TempPath(const QString& name) { return temp.filePath(name); }

    // Runs Tools > Settings, lets `act` work the dialog, and cancels it if still open.
    void WithDialog(const std::function<void(SettingsDialog*)>& act) {
        bool ran = false;
        // The timer is queued before the menu item is triggered, so it fires inside the dialog's
        // own modal loop. When no SettingsDialog is the active modal widget, `act` is skipped.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
            ran = true;
            if (!dialog) return;
            act(dialog);
            // Rejecting a dialog that `act` left open ends the modal loop, so trigger() returns
            // and the case goes on.
            if (dialog->isVisible()) dialog->reject();
        });
        QAction* item = frame->CommandAction(IDM_SETTINGS);
        QVERIFY(item);
        item->trigger();
        // Fails the case if the timer never fired, meaning no modal loop ran.
        QVERIFY(ran);
    }

    // Chooses the builder in the dialog with the keyboard and presses OK.
    void ChooseSets(int index, int low = 100, int high = 200, bool thorough = false) {
        WithDialog([&](SettingsDialog* dialog) {
            auto* sets = dialog->findChild<QComboBox*>("visibleSets");
            QVERIFY(sets);
            sets->setFocus();
            // One arrow key from the current entry: Down to reach index 1, Up for anything else.
            // The QCOMPARE below checks that the key landed on the wanted entry.
            QTest::keyClick(sets, index == 1 ? Qt::Key_Down : Qt::Key_Up);
            QCOMPARE(sets->currentIndex(), index);
            auto* lowest = dialog->findChild<QSpinBox*>("lowestEye");
            auto* highest = dialog->findChild<QSpinBox*>("highestEye");
            auto* thoroughBox = dialog->findChild<QCheckBox*>("thoroughSets");
            QVERIFY(lowest && highest && thoroughBox);
            // The camera height boxes are enabled only for the builder at index 1.
            QCOMPARE(lowest->isEnabled(), index == 1);
            if (index == 1) {
                // selectAll first makes the typed digits replace the old value instead of being
                // appended to it.
                for (auto [box, value] : {std::pair{lowest, low}, std::pair{highest, high}}) {
                    box->selectAll();
                    QTest::keyClicks(box, QString::number(value));
                    QCOMPARE(box->value(), value);
                }
                // Clicked only when it differs, so the box ends up as `thorough` asks. With the
                // default arguments this also clears a box an earlier call ticked.
                if (thoroughBox->isChecked() != thorough) QTest::mouseClick(thoroughBox, Qt::LeftButton);
            }
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
    }

    QString Stored(const char* name) {
        // A fresh QSettings reads the file in the temporary user folder, so the check is on what
        // was written to disk.
        QSettings settings(TempPath("user/Tarnwick.conf"), QSettings::IniFormat);
        return settings.value(name).toString();
    }

  private slots:
    void initTestCase() {
        UseTemporaryTextureFolder(temp);
        QFile tim(TempPath("tims/stone.tim"));
        QVERIFY(tim.open(QIODevice::WriteOnly));
        tim.write(StoneTim());
        tim.close();
        host = new ScopedRecordingHost;
        ResetDocument();
        frame = StartEditor();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        // The one texture is the stone.tim written above.
        QCOMPARE(TextureCount, 1);
        QCOMPARE(VisibleSetsBuilder, PVS_BUILDER_NEARBY);

        // Two rooms of 3 x 3 tiles, a wall block 384 high between them, all textured.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 7; ++col)
                AddFloorTile({static_cast<int16_t>(col * 600), static_cast<int16_t>(col == 3 ? -384 : 0),
                              static_cast<int16_t>(row * 600), 0});
        // Walls are generated between the floors at 0 and the column at -384.
        RegenerateWalls();
        for (int f = 0; f < doc.numFloors; ++f)
            doc.floors[f].textureState = TEXTURE_STATE_TEXTURED, doc.floors[f].TexId = 0;
        for (int w = 0; w < doc.numWalls; ++w)
            ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED, ActiveWalls()[w].TexId = 0;
        // Tiles are added row by row with 7 per row, so index = row * 7 + col; row 1, column 1
        // gives 8.
        westFloor = 7 + 1; // row 1, column 1
        UpdateViews(VIEWS_MAP | VIEW_TITLE, VIEWS_NOW);
    }
    void cleanupTestCase() {
        // The PlayStation Look is turned off while the frame still exists.
        if (PreviewPsxLook) SetPsxLook(false);
        delete frame;
        delete host;
        TextureCount = 0;
    }

    void dialogWritesTheSettingsAndRefusesAnUpsideDownRange() {
        ChooseSets(1, 80, 300, true);
        QCOMPARE(VisibleSetsBuilder, PVS_BUILDER_SIGHT);
        QCOMPARE(VisibleSetsSight.eyeLow, 80);
        QCOMPARE(VisibleSetsSight.eyeHigh, 300);
        QVERIFY(VisibleSetsSight.thorough);
        QCOMPARE(Stored("VisibleSets"), QString("Nearby and in sight"));
        QCOMPARE(Stored("VisibleSetsLowestEye"), QString("80"));
        QCOMPARE(Stored("VisibleSetsHighestEye"), QString("300"));
        // The settings file stores the checkbox as "1".
        QCOMPARE(Stored("VisibleSetsThorough"), QString("1"));

        // The lowest eye above the highest: told, the dialog stays open, nothing changes.
        host->Clear();
        WithDialog([&](SettingsDialog* dialog) {
            auto* lowest = dialog->findChild<QSpinBox*>("lowestEye");
            lowest->selectAll();
            QTest::keyClicks(lowest, "500");
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
            QVERIFY(dialog->isVisible());
        });
        // Exactly one message: the refusal.
        QCOMPARE(host->messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(host->messages[0].text)
                    .contains("The lowest camera height (500) is above"));
        // The values from the last accepted dialog stay.
        QCOMPARE(VisibleSetsSight.eyeLow, 80);

        ChooseSets(1);
        // ChooseSets(1) uses its default of thorough = false, so it unticks the box ticked above.
        QVERIFY(!VisibleSetsSight.thorough);
        ChooseSets(0);
        QCOMPARE(VisibleSetsBuilder, PVS_BUILDER_NEARBY);
        QCOMPARE(Stored("VisibleSets"), QString("Nearby"));
    }

    void theSettingSwitchesTheLevelCheckFigures() {
        SelectPolygons({westFloor}, {});
        UpdateViews(VIEWS_MAP | VIEW_TITLE, VIEWS_NOW);
        ShowLevelCheckWindow();
        LevelCheckWindow* window = LevelCheckWindowOfFrame();
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        QCheckBox* box = window->VisibleSetBox();
        QVERIFY(box->isEnabled());
        QStyleOptionButton option;
        option.initFrom(box);
        // The click goes to the centre of the indicator rectangle given by the box's style, so it
        // lands on the check mark itself and not elsewhere on the widget.
        QTest::mouseClick(box, Qt::LeftButton, {},
                          box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
        QVERIFY(box->isChecked());
        auto* setNote = window->findChild<QLabel*>("setNote");
        auto* summary = window->findChild<QLabel*>("summary");
        // The note is read back as a number of polygons drawn with the nearby builder.
        const int nearby = DrawnInNote(setNote->text());
        QVERIFY2(nearby > 0, qPrintable(setNote->text()));
        QVERIFY(!summary->text().contains("in sight"));

        ChooseSets(1);
        const int inSight = DrawnInNote(setNote->text());
        // The in-sight builder must give a positive number smaller than the nearby one.
        QVERIFY2(inSight > 0 && inSight < nearby, qPrintable(setNote->text()));
        QVERIFY2(summary->text().contains("Visible sets: nearby and in sight."), qPrintable(summary->text()));

        ChooseSets(0);
        // Switching back gives the first figure again.
        QCOMPARE(DrawnInNote(setNote->text()), nearby);
        window->close();
    }

    void theSettingSwitchesTheConsoleLooksSet() {
        doc.previewX = -900, doc.previewZ = -900; // over the west room's middle floor
        // Camera height for the preview.
        doc.previewY = 300;
        SetPsxLook(true);
        UpdateViews(VIEW_PREVIEW, VIEWS_NOW);
        // Confirms that the preview camera stands on westFloor before the set sizes are compared.
        QCOMPARE(LastPreviewPsxLookStats().cameraFloor, westFloor);
        const int nearby = LastPreviewPsxLookStats().considered;
        ChooseSets(1);
        UpdateViews(VIEW_PREVIEW, VIEWS_NOW);
        const int inSight = LastPreviewPsxLookStats().considered;
        // The message shows both counts if the check fails.
        QVERIFY2(inSight < nearby, qPrintable(QString("%1 of %2").arg(inSight).arg(nearby)));
        ChooseSets(0);
        UpdateViews(VIEW_PREVIEW, VIEWS_NOW);
        QCOMPARE(LastPreviewPsxLookStats().considered, nearby);
        SetPsxLook(false);
    }

    // Long work shows its dialog only after half a second; Cancel answers false.
    void progressDialogAfterHalfASecondWithCancel() {
        QtHost qtHost;
        // SetHost returns the host it replaces; that host is put back at the end.
        Host* previous = SetHost(&qtHost);
        qtHost.ProgressBegin("Finding the visible sets in sight");
        // The step at 0 of 10 succeeds before any dialog exists.
        QVERIFY(qtHost.ProgressStep(0, 10));
        QVERIFY(!frame->findChild<QProgressDialog*>("progressDialog"));
        // Waits 100 ms past the delay so that the next step shows the dialog.
        QTest::qWait(PROGRESS_DELAY_MS + 100);
        QVERIFY(qtHost.ProgressStep(3, 10));
        auto* dialog = frame->findChild<QProgressDialog*>("progressDialog");
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->value(), 3);
        QVERIFY(dialog->labelText().startsWith("Finding the visible sets in sight"));
        QPushButton* cancel = dialog->findChild<QPushButton*>();
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        // After Cancel, the next step returns false.
        QVERIFY(!qtHost.ProgressStep(4, 10));
        qtHost.ProgressEnd();
        // ProgressEnd removes the dialog.
        QVERIFY(!frame->findChild<QProgressDialog*>("progressDialog"));
        SetHost(previous);
    }
};

QTEST_MAIN(VisibleSetsSettingTest)
#include "visible_sets_setting_test.moc"
