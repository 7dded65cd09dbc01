// render_matches_editor_test.cpp — mapedit-cli render, run with no display, draws the
// frame the editor's PlayStation Look shows from the same camera, pixel for pixel.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <string>
#include <vector>

#include "cli/png_file.h"
#include "document/map_document.h"
#include "document/map_file.h"
#include "preview/preview_psx_look.h"
#include "psxlook/psx_look.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/start_up.h"
#include "tests/gui/temporary_settings.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"
#include "ui/view_host.h"

// Starts the editor on the sample courtyard with the PlayStation Look on, then for each of three
// cameras renders the same map with the command-line tool and requires its PNG to match the
// editor's look frame in every colour channel.
class RenderMatchesEditorTest : public QObject {
    Q_OBJECT
    QTemporaryDir temp;

  private slots:
    void theToolsFrameIsTheEditorsFrame() {
        // Settings move into the temporary folder before the editor starts, so the texture path
        // written next is in place when StartEditor reads its settings.
        UseTemporarySettings(temp);
        // The sample textures as the texture folder.
        QSettings(temp.filePath("user/Tarnwick.conf"), QSettings::IniFormat)
            .setValue("TexturePath", QString(MAPEDIT_BINARY_DIR "/tims/"));
        ScopedRecordingHost host;
        MainFrame* frame = StartEditor();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QVERIFY(TextureCount > 0);
        OpenMapFile(MAPEDIT_BINARY_DIR "/samples/courtyard.map");
        QVERIFY(doc.numFloors > 0);
        struct Camera {
            double x, y, z, yaw, pitch;
        } cameras[] = {{900, -300, 900, 45, -20}, {4200, -150, 3000, 200, -10}, {3000, -400, 3000, 180, -15}};
        SetPsxLook(true);
        for (const Camera& c : cameras) {
            // The editor's camera is the world's move: the eye stands at minus it.
            doc.previewX = -c.x, doc.previewY = -c.y, doc.previewZ = -c.z;
            doc.previewYaw = c.yaw, doc.previewPitch = c.pitch;
            // VIEWS_NOW redraws the preview at once, so LastPreviewPsxLookFrame holds this
            // camera's frame rather than the previous one.
            UpdateViews(VIEW_PREVIEW, VIEWS_NOW);
            // The editor copy is 3 bytes per pixel (RGB), while DecodePng gives 4 (RGBA), hence
            // the i * 3 and i * 4 indexing below.
            std::vector<uint8_t> editor(PSX_LOOK_WIDTH * PSX_LOOK_HEIGHT * 3);
            PsxLookToRgb(LastPreviewPsxLookFrame(), editor.data());

            const QString out = temp.filePath("frame.png");
            QProcess tool;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // With both display variables gone, the tool runs without a display, so a match shows
            // its render needs none.
            env.remove("DISPLAY");
            env.remove("WAYLAND_DISPLAY");
            tool.setProcessEnvironment(env);
            // The tool takes the eye position unnegated, e.g. "900,-300,900,45,-20" for the first
            // camera, while doc holds minus it.
            const QString camera =
                QString("%1,%2,%3,%4,%5").arg(c.x).arg(c.y).arg(c.z).arg(c.yaw).arg(c.pitch);
            tool.start(MAPEDIT_CLI, {"render", MAPEDIT_BINARY_DIR "/samples/courtyard.map", out, "--camera",
                                     camera, "--textures", MAPEDIT_BINARY_DIR "/tims"});
            QVERIFY(tool.waitForFinished(60000));
            QCOMPARE(tool.exitCode(), 0);

            QFile file(out);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray png = file.readAll();
            int w = 0, h = 0;
            std::vector<uint8_t> rgba;
            std::string problem;
            QVERIFY2(DecodePng(std::vector<uint8_t>(png.begin(), png.end()), &w, &h, rgba, &problem),
                     problem.c_str());
            QCOMPARE(w, PSX_LOOK_WIDTH);
            QCOMPARE(h, PSX_LOOK_HEIGHT);
            // Counts each differing R, G or B byte; alpha is never compared.
            int differing = 0;
            for (int i = 0; i < w * h; ++i)
                for (int k = 0; k < 3; ++k)
                    differing += rgba[i * 4 + k] != editor[i * 3 + k];
            QCOMPARE(differing, 0);
            // Not a black picture: the camera sees the courtyard.
            int lit = 0;
            for (uint8_t v : editor)
                lit += v != 0;
            QVERIFY2(lit > 1000, qPrintable(camera));
        }
        SetPsxLook(false);
        delete frame;
    }
};

QTEST_MAIN(RenderMatchesEditorTest)
#include "render_matches_editor_test.moc"
