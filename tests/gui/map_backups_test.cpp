// map_backups_test.cpp — saving over a map in the real frame keeps its earlier versions
// beside it as NAME.map.1, .2 and .3, as many as the MapBackups setting asks for.
#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "base/file_backups.h"
#include "base/settings_keys.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/map_file.h"
#include "document/undo_history.h"
#include "shell/file_choosers.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/settings.h"
#include "shell/start_up.h"
#include "tests/gui/frame_input_helpers.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "ui/view_host.h"

namespace {

QString chooserAnswer;
QString AnswerFile(const FileChooserRequest&) {
    return chooserAnswer;
}

} // namespace

class MapBackupsTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;
    ScopedRecordingHost host;
    MainFrame* frame = nullptr;
    int edits = 0;

    std::string MapPath() { return temp.filePath("maps/level.map").toStdString(); }

    // One more tile, as one step, then File > Save to Current File with the mouse.
    void EditAndSave() {
        doc.workPlane.y = -64;
        const int x = 600 * ++edits;
        QVERIFY(EditAddTiles(GridRect{x, 600, x + 600, 0}));
        UpdateViews(VIEW_TITLE, VIEWS_NOW);
        ClickMenuItem("File", IDM_SAVE_CURRENT);
        QTRY_VERIFY(undoHistory.IsClean());
        QVERIFY2(host.messages.empty(), host.messages.empty() ? "" : host.messages[0].text.c_str());
    }

  private slots:
    void initTestCase() {
        UseTemporaryWorkFolder(temp);
        RunFileChooser = AnswerFile;
        ResetDocument();
        AddFloorTile(MapVertex{0, 0, 0, 0});
        QVERIFY(SaveMap(MapPath().c_str()));
        undoHistory.Reset();
        frame = StartEditor();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        chooserAnswer = QString::fromStdString(MapPath());
        ChooseMenu(IDM_OPEN);
        QCOMPARE(MapFilePath(), MapPath());
    }
    void cleanupTestCase() {
        delete frame;
        RunFileChooser = RunFileDialog;
    }

    // Three saves: .1, .2 and .3 hold the three earlier contents byte for byte.
    void threeSavesKeepTheThreeEarlierMaps() {
        std::vector<std::vector<uint8_t>> versions = {ReadBytes(MapPath())};
        for (int i = 0; i < 3; ++i) {
            EditAndSave();
            versions.push_back(ReadBytes(MapPath()));
        }
        QVERIFY(versions[3] != versions[2]);
        for (int k = 1; k <= 3; ++k)
            QVERIFY2(ReadBytes(BackupName(MapPath(), k)) == versions[3 - k], qPrintable(QString::number(k)));
        // A fourth save drops the oldest.
        EditAndSave();
        QVERIFY(ReadBytes(BackupName(MapPath(), 3)) == versions[1]);
        QVERIFY(!FileExists(BackupName(MapPath(), 4)));
    }

    // MapBackups=0 turns them off: the save writes the map alone.
    void theSettingTurnsThemOff() {
        QVERIFY(WriteSettingsValue(SettingName(SETTING_MAP_BACKUPS), "0"));
        const std::vector<uint8_t> newest = ReadBytes(BackupName(MapPath(), 1));
        const std::vector<uint8_t> before = ReadBytes(MapPath());
        EditAndSave();
        QVERIFY(ReadBytes(MapPath()) != before);
        QVERIFY(ReadBytes(BackupName(MapPath(), 1)) == newest);
    }
};

QTEST_MAIN(MapBackupsTest)
#include "map_backups_test.moc"
