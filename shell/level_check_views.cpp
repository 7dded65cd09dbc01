// level_check_views.cpp — the frame's level check field and window.
#include "shell/level_check_views.h"

#include <QPointer>
#include <QStatusBar>

#include "levelcheck/level_check_field.h"
#include "levelcheck/level_check_window.h"
#include "ui/view_host.h"

namespace {
QPointer<LevelCheckField> field;   // in the frame's status bar
QPointer<LevelCheckWindow> window; // made on the first Check Level…, then hidden and shown
} // namespace

void AddLevelCheckField(QStatusBar* bar) {
    field = new LevelCheckField(bar);
    bar->addPermanentWidget(field);
    field->Refresh();
}

void ShowLevelCheckWindow() {
    if (!window) {
        window = new LevelCheckWindow(DialogOwner());
        CentreOnFrame(window);
    }
    window->show(); // refreshes it
    window->raise();
    window->activateWindow();
}

void RefreshLevelCheck() {
    if (field) field->Refresh();
    if (window && window->isVisible()) window->Refresh();
}

LevelCheckField* LevelCheckSummaryField() {
    return field;
}

LevelCheckWindow* LevelCheckWindowOfFrame() {
    return window;
}
