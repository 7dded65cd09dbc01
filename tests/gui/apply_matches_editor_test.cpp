// apply_matches_editor_test.cpp — a list of edits run by mapedit-cli apply gives the
// map's bytes that the same edits made in the editor give: a 3 x 3 block of tiles
// dragged out at -128 in the top view, selected with Shift + drag and textured from the
// browser, against add-tiles, select-rect and assign-texture over the same rectangles.
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <string>
#include <vector>

#include "document/map_document.h"
#include "document/map_file.h"
#include "shell/file_choosers.h"
#include "shell/main_frame.h"
#include "shell/start_up.h"
#include "tests/gui/frame_input_helpers.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"
#include "toolbox/toolbox_commands.h"
#include "topview/top_view_edit.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "x0": .., "z0": .., "x1": .., "z1": .. of a rectangle the top view dragged.
QString RectFields(const GridRect& r) {
    return QString("\"x0\": %1, \"z0\": %2, \"x1\": %3, \"z1\": %4").arg(r.x0).arg(r.z0).arg(r.x1).arg(r.z1);
}

} // namespace

class ApplyMatchesEditorTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;

  private slots:
    void theToolsEditsAreTheEditorsEdits() {
        UseTemporaryWorkFolder(temp);
        if (QTest::currentTestFailed()) return;
        ScopedRecordingHost host;
        MainFrame* frame = StartEditor();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        const QString map = MAPEDIT_BINARY_DIR "/samples/courtyard.map";
        QVERIFY(OpenMapFile(map.toStdString()));
        const int stone = SlotNamed("stone.tim");
        QVERIFY(stone >= 0);
        // What the view shows is saved with the map; the tool keeps the map's own.
        const int32_t topX = doc.TopX, topY = doc.TopY, topZ = doc.TopZ;
        const double zoom = doc.zoom;

        // The editing height typed in the toolbox.
        auto* height = qobject_cast<QLineEdit*>(hToolboxDlg->Control(IDC_HEIGHT_EDIT));
        QVERIFY(height);
        height->selectAll();
        QTest::keyClicks(height, "-128");
        QTest::keyClick(height, Qt::Key_Return); // nothing is selected: Assign To Selected does nothing
        QCOMPARE(int(doc.workPlane.y), -128);

        // A 3 x 3 block dragged out in an empty corner of the courtyard's plan, then
        // selected and textured.
        doc.TopX = 9000, doc.TopZ = -9000, doc.zoom = 10;
        UpdateViews(VIEWS_MAP, VIEWS_NOW);
        SeedRandom(7);
        LeftDrag(hTopWnd, TopPixel(8100, 8100), TopPixel(9700, 9700));
        const GridRect added = DragRect;
        LeftDrag(hTopWnd, TopPixel(7950, 9850), TopPixel(9850, 7950), Qt::ShiftModifier);
        const GridRect selected = DragRect;
        QCOMPARE(doc.numSelected > 0, true);
        AssignFromBrowser(stone);
        doc.TopX = topX, doc.TopY = topY, doc.TopZ = topZ, doc.zoom = zoom;
        const QString editorMap = temp.filePath("maps/editor.map");
        QVERIFY(SaveMap(editorMap.toLocal8Bit().constData()));

        // The same as a list for the tool.
        const QString ops = QString("{\"ops\": [\n"
                                    " {\"op\": \"add-tiles\", %1, \"height\": -128},\n"
                                    " {\"op\": \"select-rect\", %2},\n"
                                    " {\"op\": \"assign-texture\", \"texture\": \"stone.tim\"}\n"
                                    "]}\n")
                                .arg(RectFields(added), RectFields(selected));
        QFile list(temp.filePath("ops.json"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(ops.toUtf8());
        list.close();
        const QString toolMap = temp.filePath("maps/tool.map");
        QProcess tool;
        tool.start(MAPEDIT_CLI, {"apply", map, temp.filePath("ops.json"), toolMap, "--seed", "7",
                                 "--textures", temp.filePath("work/tims")});
        QVERIFY(tool.waitForFinished(60000));
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());

        const QByteArray fromEditor = ReadAll(editorMap), fromTool = ReadAll(toolMap);
        QVERIFY(!fromEditor.isEmpty());
        QCOMPARE(fromTool.size(), fromEditor.size());
        QVERIFY2(fromTool == fromEditor, "the tool's map differs from the editor's");
        delete frame;
    }
};

QTEST_MAIN(ApplyMatchesEditorTest)
#include "apply_matches_editor_test.moc"
