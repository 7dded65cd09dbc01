// main.cpp — the editor's entry point.
#include <QApplication>

#include "shell/main_frame.h"
#include "shell/qt_host.h"
#include "document/host.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QtHost host;
    SetHost(&host);
    MainFrame frame;
    frame.showMaximized();
    return app.exec();
}
