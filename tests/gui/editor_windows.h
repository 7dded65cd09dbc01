// editor_windows.h — every window of a running editor, each with the widget in it that
// takes the keys, and the keyboard focus given to one of them.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QTreeWidget>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <vector>

#include "browser/texture_browser_widget.h"
#include "levelcheck/level_check_window.h"
#include "preview/preview_widget.h"
#include "shell/controls_window.h"
#include "shell/frame_views.h"
#include "shell/level_check_views.h"
#include "shell/main_frame.h"
#include "shell/vram_views.h"
#include "toolbox/toolbox_commands.h"
#include "toolbox/toolbox_dialog.h"
#include "topview/top_view_widget.h"
#include "vram/video_memory_window.h"

// A window of the editor and how to reach the widget in it that gets the keys (the
// separate windows are shown when reached).
struct EditorWindow {
    const char* name;
    std::function<QWidget*()> keysWidget;
};

inline std::vector<EditorWindow> EditorWindows(MainFrame* frame) {
    return {
        {"the frame", [frame]() -> QWidget* { return frame; }},
        {"the preview", []() -> QWidget* { return hPreviewWnd; }},
        {"the top view", []() -> QWidget* { return hTopWnd; }},
        {"the texture browser", []() -> QWidget* { return hTextureWnd; }},
        {"a toolbox button", []() -> QWidget* { return hToolboxDlg->Control(IDC_ASSIGN); }},
        {"the Level Check window",
         []() -> QWidget* {
             ShowLevelCheckWindow();
             LevelCheckWindow* w = LevelCheckWindowOfFrame();
             auto* list = w ? w->findChild<QListWidget*>() : nullptr;
             return list ? static_cast<QWidget*>(list) : w;
         }},
        {"the Video Memory window",
         []() -> QWidget* {
             ShowVideoMemoryWindow();
             return VideoMemoryWindowOfFrame();
         }},
        {"the Controls window",
         []() -> QWidget* {
             ShowControlsWindow();
             QDialog* w = ControlsWindow();
             auto* tree = w ? w->findChild<QTreeWidget*>("controls") : nullptr;
             return tree ? static_cast<QWidget*>(tree) : w;
         }},
    };
}

// Gives `widget` the keyboard focus in its window, made active; false when it could
// not. Another client on the display may take the activation back meanwhile: it is
// asked for again a few times.
inline bool FocusIn(QWidget* widget) {
    QWidget* window = widget->window();
    window->show();
    for (int attempt = 0; attempt < 5; ++attempt) {
        window->raise();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window, 5000)) continue;
        widget->setFocus(Qt::OtherFocusReason);
        if (QTest::qWaitFor([widget] { return widget->hasFocus(); }, 5000)) return true;
    }
    return false;
}
