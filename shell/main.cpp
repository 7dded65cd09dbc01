// main.cpp — the editor's entry point: the command line, start-up with the map it
// names (or the question about a crashed run's autosave), then the event loop until
// the frame closes.
#include <QApplication>
#include <QCoreApplication>

#include "base/host.h"
#include "shell/autosave.h"
#include "shell/close_on_signal.h"
#include "shell/command_line.h"
#include "shell/crash_recovery.h"
#include "shell/main_frame.h"
#include "shell/qt_host.h"
#include "shell/run_place.h"
#include "shell/settings.h"
#include "shell/start_up.h"

namespace {
QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}
} // namespace

int main(int argc, char** argv) {
    SetApplicationNames();
    QCoreApplication::setApplicationVersion(MAPEDIT_VERSION);
    // The help and the version need no display.
    const QStringList printing = PrintingArguments(Arguments(argc, argv));
    if (!printing.isEmpty()) {
        QCoreApplication app(argc, argv);
        ReadCommandLine(printing);
        return 0;
    }
    CheckMapCount(Arguments(argc, argv)); // told also where no display can be opened
    QApplication app(argc, argv);
    const QString map = ReadCommandLine(app.arguments());
    QtHost host;
    SetHost(&host);
    BeginRun(map.toLocal8Bit().toStdString()); // this run's marker: a crash is found next time
    MainFrame* frame = StartEditor();
    CloseFrameOnSignals();  // logout, a closed terminal or Ctrl+C still write the autosave
    StartQuickAutosave(frame);
    RecoverOrOpenAtStartUp(map);
    int code = app.exec();
    delete frame;
    EndRun(); // a clean exit: the next start asks nothing
    return code;
}
