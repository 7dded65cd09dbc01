// shell_signal_test.cpp — a termination signal closes the real frame as its close box
// does: the autosave holds the map, then the program ends; a failed last autosave is
// told on standard error, never in a box waiting for a click; a closed pipe is a failed
// export, not the end of the editor. Each case runs in a child run of this program
// that starts the editor as its entry point does.
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "base/byte_io.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/map_file.h"
#include "shell/close_on_signal.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/qt_host.h"
#include "shell/settings.h"
#include "shell/start_up.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "textures/texture_library.h"

namespace {

constexpr const char* CHILD_VARIABLE = "MAPEDIT_SIGNAL_TEST_CHILD";
constexpr const char* REAL_BOXES_VARIABLE = "MAPEDIT_SIGNAL_TEST_REAL_BOXES"; // boxes wait for a click
constexpr const char* PIPE_VARIABLE = "MAPEDIT_PIPE_TEST_CHILD";              // the FIFO to export into

// The child: the editor with a map of 3 + signal floors, which signals itself once
// its frame is shown. Returns the event loop's status.
int RunChild(int argc, char** argv, int signal) {
    QApplication app(argc, argv);
    RecordingHost host;  // a message box would wait for a click
    QtHost realBoxes;
    SetHost(std::getenv(REAL_BOXES_VARIABLE) ? static_cast<Host*>(&realBoxes) : &host);
    MainFrame* frame = StartEditor();
    CloseFrameOnSignals();
    for (int i = 0; i < 3 + signal; ++i)
        AddFloorTile(MapVertex{static_cast<int16_t>(600 * i), 0, 0, 0});
    QTimer::singleShot(300, [signal] { std::raise(signal); });
    int status = app.exec();
    delete frame;
    return host.messages.empty() ? status : 3;
}

// A 16-bit TIM image of 16 x 16 pixels.
std::vector<uint8_t> Tim16() {
    ByteWriter out;
    out.U32(0x10);
    out.U32(2);
    out.U32(12 + 16 * 16 * 2);
    out.I16(320), out.I16(0), out.I16(16), out.I16(16);
    for (int i = 0; i < 16 * 16; i++)
        out.U16(0x001F);
    return out.bytes;
}

// The child exporting a map of 120 textured tiles to `fifo` through File > Export to
// Psx. 0 when it came back from the export with the failure told.
int RunPipeChild(int argc, char** argv, const char* fifo) {
    QApplication app(argc, argv);
    RecordingHost host;
    SetHost(&host);
    MainFrame* frame = StartEditor(); // the texture folder: tims/ in the current folder
    CloseFrameOnSignals();
    const int red = FindTexture("red.tim");
    for (int i = 0; i < 120; ++i) {
        int f = AddFloorTile(
            MapVertex{static_cast<int16_t>(600 * (i % 12)), 0, static_cast<int16_t>(600 * (i / 12)), 0});
        doc.floors[f].textureState = TEXTURE_STATE_TEXTURED;
        doc.floors[f].TexId = red;
    }
    WriteExportPathSetting(fifo);
    frame->CommandAction(IDM_EXPORT_PSX)->trigger();
    delete frame;
    if (red < 0) return 4;
    for (const RecordedMessage& m : host.messages)
        if (m.caption == "Could not write PSX Map file" && m.text.find("Broken pipe") != std::string::npos)
            return 0;
    return 5;
}

QProcessEnvironment ChildEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    return env;
}

} // namespace

class ShellSignalTest : public QObject {
    Q_OBJECT

  private slots:
    void eachSignalClosesTheFrameAfterTheAutosave_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void eachSignalClosesTheFrameAfterTheAutosave() {
        QFETCH(int, signal);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(CHILD_VARIABLE, QString::number(signal));
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);  // not killed by the signal
        QCOMPARE(child.exitCode(), 128 + signal);

        ResetDocument();
        QString autosave = home.filePath("data/Tarnwick/mapedit/autosave.map");
        QVERIFY(LoadMap(autosave.toLocal8Bit().constData()));
        QCOMPARE(doc.numFloors, 3 + signal);
    }

    void aFailedAutosaveOnASignalIsToldOnStandardErrorAndTheProgramEnds() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // The autosave's temporary is taken by a folder: the last autosave fails.
        QVERIFY(QDir().mkpath(home.filePath("data/Tarnwick/mapedit/autosave.map.new/taken")));
        QProcess child;
        QProcessEnvironment env = ChildEnvironment(home);
        env.insert(CHILD_VARIABLE, QString::number(SIGTERM));
        env.insert(REAL_BOXES_VARIABLE, "1");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        const bool finished = child.waitForFinished(20000);
        if (!finished) child.kill(), child.waitForFinished(5000);
        QVERIFY2(finished, "the child waited for a click");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 128 + SIGTERM);
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(
            err.contains("could not be autosaved to " + home.filePath("data/Tarnwick/mapedit/autosave.map")),
            qPrintable(err));
    }

    void anExportIntoAPipeWhoseReaderWentAwayKeepsTheEditorRunning() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(QDir().mkpath(home.filePath("tims")));
        QVERIFY(WriteBytes(home.filePath("tims/red.tim").toStdString(), Tim16()));
        // The FIFO's buffer is smaller than the export; its reader takes one byte and goes.
        const QString fifo = home.filePath("out.psx");
        QCOMPARE(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
        int reader = ::open(fifo.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
        ::fcntl(reader, F_SETPIPE_SZ, 4096);
        std::thread readOneByte([reader] {
            char byte;
            for (int wait = 0; wait < 30000 && ::read(reader, &byte, 1) != 1; ++wait)
                ::usleep(1000);
            ::close(reader);
        });
        QProcess child;
        QProcessEnvironment env = ChildEnvironment(home);
        env.insert(PIPE_VARIABLE, fifo);
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(home.path());
        child.start(QCoreApplication::applicationFilePath(), {});
        const bool finished = child.waitForFinished(30000);
        readOneByte.join();
        QVERIFY(finished);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit); // not ended by SIGPIPE
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(!QFile::exists(home.filePath("out.tui")));
    }
};

int main(int argc, char** argv) {
    if (const char* fifo = std::getenv(PIPE_VARIABLE)) return RunPipeChild(argc, argv, fifo);
    if (const char* signal = std::getenv(CHILD_VARIABLE)) return RunChild(argc, argv, std::atoi(signal));
    QApplication app(argc, argv);
    ShellSignalTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "shell_signal_test.moc"
