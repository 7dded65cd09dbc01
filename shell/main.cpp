// main.cpp — the editor's entry point: start-up, then the event loop until the frame
// closes.
#include <QApplication>

#include "document/host.h"
#include "shell/close_on_signal.h"
#include "shell/main_frame.h"
#include "shell/qt_host.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QtHost host;
    SetHost(&host);
    MainFrame* frame = StartEditor();
    CloseFrameOnSignals();  // logout, a closed terminal or Ctrl+C still write the autosave
    int code = app.exec();
    delete frame;
    return code;
}
