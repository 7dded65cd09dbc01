// shell_signal_test.cpp — a termination signal closes the real frame as its close box
// does: the autosave holds the map, then the program ends. Each signal is sent to a
// child run of this program that starts the editor as its entry point does.
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "document/map_document.h"
#include "document/map_file.h"
#include "shell/start_up.h"
#include "shell/close_on_signal.h"
#include "shell/main_frame.h"
#include "tests/support/recording_host.h"

namespace {

constexpr const char* CHILD_VARIABLE = "MAPEDIT_SIGNAL_TEST_CHILD";

// The child: the editor with a map of 3 + signal floors, which signals itself once
// its frame is shown. Returns the event loop's status.
int RunChild(int argc, char** argv, int signal) {
    QApplication app(argc, argv);
    RecordingHost host;  // a message box would wait for a click
    SetHost(&host);
    MainFrame* frame = StartEditor();
    CloseFrameOnSignals();
    for (int i = 0; i < 3 + signal; ++i)
        AddFloorTile(MapVertex{static_cast<int16_t>(600 * i), 0, 0, 0});
    QTimer::singleShot(300, [signal] { std::raise(signal); });
    int status = app.exec();
    delete frame;
    return host.messages.empty() ? status : 3;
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
};

int main(int argc, char** argv) {
    if (const char* signal = std::getenv(CHILD_VARIABLE)) return RunChild(argc, argv, std::atoi(signal));
    QApplication app(argc, argv);
    ShellSignalTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "shell_signal_test.moc"
