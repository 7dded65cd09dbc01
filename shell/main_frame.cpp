// main_frame.cpp — the main frame (minimal until the shell is complete).
#include "shell/main_frame.h"

#include <QStatusBar>

#include "shell/app_globals.h"

MainFrame* hMainWnd = nullptr;
ToolboxDialog* hToolboxDlg = nullptr;
PreviewWidget* hPreviewWnd = nullptr;
TopViewWidget* hTopWnd = nullptr;
TextureBrowserWidget* hTextureWnd = nullptr;
QStatusBar* hStatusWnd = nullptr;
ContourWidget* hContourWnd = nullptr;

MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent) { setWindowTitle("Map Edit"); }

namespace {
QByteArray statusText;
}

void RefreshViews(bool) {}
void UpdateMenuAndTitle() {}
void SetStatusText(const char* text) {
    statusText = text;
    if (hStatusWnd) hStatusWnd->showMessage(QString::fromLocal8Bit(text));
}
const char* StatusText() { return statusText.constData(); }
void RefreshAfterLoad() {}
