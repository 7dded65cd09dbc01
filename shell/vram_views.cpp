// vram_views.cpp — the frame's Video Memory window.
#include "shell/vram_views.h"

#include <QPointer>

#include "shell/settings_dialog.h"
#include "ui/view_host.h"
#include "vram/video_memory_window.h"

namespace {
QPointer<VideoMemoryWindow> window; // made on the first Video Memory…, then hidden and shown
} // namespace

void ShowVideoMemoryWindow() {
    if (!window) {
        window = new VideoMemoryWindow(DialogOwner());
        // The arranged folder becomes the texture folder, as the Settings dialog
        // changes it.
        QObject::connect(window, &VideoMemoryWindow::textureFolderWritten,
                         [](const QString& folder) { ChangeTextureFolder(folder.toStdString()); });
        CentreOnFrame(window);
    }
    window->show(); // refreshes it
    window->raise();
    window->activateWindow();
}

void RefreshVideoMemory() {
    if (window && window->isVisible()) window->Refresh();
}

VideoMemoryWindow* VideoMemoryWindowOfFrame() {
    return window;
}
