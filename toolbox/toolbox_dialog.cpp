// toolbox_dialog.cpp — the toolbox (placeholder).
#include "toolbox/toolbox_dialog.h"

#include "shell/app_globals.h"

int PlaceEntityPending = 0;
int ActiveEdge = 0;

ToolboxDialog::ToolboxDialog(QWidget* parent) : QWidget(parent) { setWindowTitle("Toolbox"); }

QWidget* CreateToolbox(QWidget* parent) {
    hToolboxDlg = new ToolboxDialog(parent);
    return hToolboxDlg;
}

void SendToolboxCommand(int, int) {}
void AddEntityAt(int, int) {}
