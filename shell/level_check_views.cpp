// level_check_views.cpp — the frame's level check field and window.
#include "shell/level_check_views.h"

#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <QStatusBar>

#include "levelcheck/level_check_field.h"
#include "shell/frame_views.h"
#include "shell/main_frame.h"
#include "topview/top_view_widget.h"
#include "levelcheck/level_check_window.h"
#include "ui/view_host.h"

namespace {
QPointer<LevelCheckField> field;   // in the frame's status bar
QPointer<LevelCheckWindow> window; // made on the first Check Level…, then hidden and shown
// Puts the window beside the frame, right or left of it, where the screen has room;
// else inside the frame's right or left part, clear of the top view whose shading it
// explains; else at the screen's right edge.
void PlaceBesideTheFrame(QWidget* w) {
    QWidget* frame = hMainWnd;
    if (!frame) return;
    w->adjustSize();
    const QSize size = w->frameGeometry().size().expandedTo(w->sizeHint());
    const QRect outer = frame->frameGeometry();
    const QRect screen = frame->screen() ? frame->screen()->availableGeometry() : outer;
    QRect avoid;
    if (hTopWnd) {
        QWidget* top = hTopWnd;
        avoid = QRect(top->mapToGlobal(QPoint(0, 0)), top->size());
    }
    const int y = std::max(screen.top(), std::min(outer.top(), screen.bottom() - size.height()));
    const QPoint candidates[] = {
        {outer.right() + 1, y},
        {outer.left() - size.width(), y},
        {outer.right() - size.width(), y},
        {outer.left(), y},
    };
    for (const QPoint& at : candidates) {
        const QRect place(at, size);
        if (screen.contains(place) && !place.intersects(avoid)) {
            w->move(at);
            return;
        }
    }
    w->move(screen.right() - size.width(), y);
}

} // namespace

void AddLevelCheckField(QStatusBar* bar) {
    field = new LevelCheckField(bar);
    bar->addPermanentWidget(field);
    field->Refresh();
}

void ShowLevelCheckWindow() {
    if (!window) {
        window = new LevelCheckWindow(DialogOwner());
        PlaceBesideTheFrame(window);
    }
    window->show(); // refreshes it
    window->raise();
    window->activateWindow();
}

void ShowLevelCheckForRefusedExport() {
    ShowLevelCheckWindow();
    window->Refresh(); // also when it was open already: the findings of the map as it is
    window->PointAtErrors();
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
