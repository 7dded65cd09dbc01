// level_check_views.cpp — the frame's level check field and window.
#include "shell/level_check_views.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "levelcheck/level_check_field.h"
#include "levelcheck/level_check_window.h"
#include "shell/frame_views.h"
#include "shell/main_frame.h"
#include "shell/settings.h"
#include "shell/vram_views.h"
#include "topview/top_view_widget.h"
#include "ui/view_host.h"
#include "vram/video_memory_window.h"

namespace {
QPointer<LevelCheckField> field;   // in the frame's status bar
QPointer<LevelCheckWindow> window; // made on the first Check Level…, then hidden and shown
// The frame's menu bar on the screen (empty before the frame exists), which the
// window never covers.
QRect MenuBarOnScreen() {
    QWidget* frame = hMainWnd;
    if (!frame) return QRect();
    QMenuBar* bar = hMainWnd->menuBar();
    return bar && bar->isVisible() ? QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()) : QRect();
}

// Puts the window beside the frame, right or left of it, where the screen has room;
// else inside the frame's right or left part under its menu bar, clear of the top view
// whose shading it explains; else at the screen's right edge under the menu bar.
void PlaceBesideTheFrame(QWidget* w) {
    QWidget* frame = hMainWnd;
    if (!frame) return;
    w->adjustSize();
    const QRect menu = MenuBarOnScreen();
    const QRect outer = frame->frameGeometry();
    const QRect screen = frame->screen() ? frame->screen()->availableGeometry() : outer;
    // The outer rectangle is the window's place with its frame; the window is moved by
    // its outer corner.
    const QSize size = w->frameGeometry().size().expandedTo(w->sizeHint());
    QRect avoid;
    if (hTopWnd) {
        QWidget* top = hTopWnd;
        avoid = QRect(top->mapToGlobal(QPoint(0, 0)), top->size());
    }
    const int belowMenu = menu.isEmpty() ? outer.top() : menu.bottom() + 1;
    const int y = std::max(screen.top(), std::min(outer.top(), screen.bottom() - size.height()));
    const int inside = std::max(screen.top(), belowMenu);
    const QPoint candidates[] = {
        {outer.right() + 1, y},
        {outer.left() - size.width(), y},
        {outer.right() - size.width(), inside},
        {outer.left(), inside},
    };
    for (const QPoint& at : candidates) {
        const QRect place(at, size);
        if (screen.contains(place) && !place.intersects(avoid) && !place.intersects(menu)) {
            w->move(at);
            return;
        }
    }
    // No room anywhere: under the menu bar at the screen's right, as tall as fits.
    const int room = screen.bottom() + 1 - inside;
    if (size.height() > room) w->resize(w->width(), std::max(120, w->height() - (size.height() - room)));
    w->move(screen.right() + 1 - size.width(), inside);
}

// The place kept in the settings ("X,Y,W,H", the window without its frame), when it
// reads, lies on a screen and keeps off the menu bar.
bool KeptPlace(QRect* place) {
    const std::string text = SettingOrDefault(EditorSettingsFiles(), SETTING_LEVEL_CHECK_PLACE);
    int x = 0, y = 0, width = 0, height = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &x, &y, &width, &height, &end) != 4) return false;
    if (width < 100 || height < 100 || width > 20000 || height > 20000) return false;
    const QRect r(x, y, width, height);
    QScreen* screen = QGuiApplication::screenAt(r.center());
    if (!screen || !screen->availableGeometry().intersects(r)) return false;
    if (r.intersects(MenuBarOnScreen())) return false;
    *place = r;
    return true;
}

// Keeps the window's place for the next time it is made; a failed write is told once.
void KeepPlace() {
    if (!window) return;
    const QRect g = window->geometry();
    static bool told = false;
    const std::string text = std::to_string(g.x()) + "," + std::to_string(g.y()) + "," +
                             std::to_string(g.width()) + "," + std::to_string(g.height());
    if (WriteSetting(SETTING_LEVEL_CHECK_PLACE, text) || told) return;
    told = true;
    TellSettingNotWritten(SETTING_LEVEL_CHECK_PLACE, "The window opens beside the frame next time.",
                          ICON_INFORMATION);
}

// Tools > Video Memory… with its Arrange Video Memory… begun.
void ArrangeVideoMemory() {
    ShowVideoMemoryWindow();
    QPointer<VideoMemoryWindow> memory = VideoMemoryWindowOfFrame();
    // After the request's own click has returned: the arrangement asks in a dialog of
    // its own.
    QTimer::singleShot(0, [memory] {
        if (memory && memory->isVisible()) memory->ArrangeButton()->click();
    });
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
        QObject::connect(window, &LevelCheckWindow::arrangeVideoMemoryRequested, ArrangeVideoMemory);
        QRect kept;
        if (KeptPlace(&kept))
            window->setGeometry(kept);
        else
            PlaceBesideTheFrame(window);
        // Connected once placed: placing it is no move of the user's.
        QObject::connect(window, &LevelCheckWindow::placeChanged, KeepPlace);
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
