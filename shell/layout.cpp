// layout.cpp — creating the frame's child windows and placing them for its size.
#include "shell/layout.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "base/host.h"
#include "browser/texture_browser_widget.h"
#include "preview/preview_widget.h"
#include "shell/frame_views.h"
#include "shell/main_frame.h"
#include "toolbox/toolbox_dialog.h"
#include "topview/top_view_widget.h"

// For w 800, h 600, statusHeight 20: wa 672, ha 580, halves 336 and 290; preview (0,0,336,290),
// top view (336,0,336,290), browser (672,0,128,580), toolbox at (0,290).
ChildLayout ComputeChildLayout(int w, int h, int statusHeight) {
    int wa = w - TEXTURE_COLUMN_WIDTH;
    int ha = h - statusHeight;
    int halfW = std::max(wa / 2, 0);
    int halfH = std::max(ha / 2, 0);
    ChildLayout layout;
    layout.preview = QRect(0, 0, halfW, halfH);
    layout.topView = QRect(halfW, 0, halfW, halfH);
    layout.browser = QRect(wa, 0, TEXTURE_COLUMN_WIDTH, std::max(ha, 0));
    layout.toolbox = QPoint(0, halfH);
    return layout;
}

int CreateChildWindows(MainFrame* frame) {
    QStatusBar* status = frame->statusBar();
    status->setSizeGripEnabled(true);
    hStatusWnd = status;
    SetStatusText("Ready");

    // The desk height plus the status line's gives the client height ComputeChildLayout expects,
    // which then takes the status line off again.
    ChildLayout layout = ComputeChildLayout(frame->Desk()->width(),
                                            frame->Desk()->height() + status->height(), status->height());
    // errno is cleared so the message reports only a number set while making the preview; without
    // it the other windows are still created.
    errno = 0;
    QWidget* preview = CreatePreview(nullptr);
    if (preview) {
        frame->AddChildWindow(preview, "Preview")->setGeometry(layout.preview);
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "Error on Preview %d", errno);
        HostMessageBox(text, nullptr, false, ICON_NONE, BUTTONS_OK);
    }
    if (QWidget* top = CreateTopView(nullptr))
        frame->AddChildWindow(top, "Top View")->setGeometry(layout.topView);
    if (QWidget* browser = CreateTextureBrowser(nullptr))
        frame->AddChildWindow(browser, "Texture Browser")->setGeometry(layout.browser);
    for (QMdiSubWindow* child : frame->Desk()->subWindowList())
        child->show();
    status->show();
    // Always 0; a failed preview is told in a message box, not returned.
    return 0;
}

int LayoutChildWindows(MainFrame* frame) {
    if (!frame) return 0;
    // A hidden status line counts as zero height, so the browser then reaches the bottom.
    int statusHeight = frame->statusBar()->isVisible() ? frame->statusBar()->height() : 0;
    ChildLayout layout =
        ComputeChildLayout(frame->Desk()->width(), frame->Desk()->height() + statusHeight, statusHeight);
    auto place = [frame](QWidget* widget, const QRect& rect) {
        // Widgets without a child window in the frame, including null handles, are skipped.
        if (QMdiSubWindow* child = frame->ChildWindowOf(widget)) {
            child->setGeometry(rect);
            child->repaint();
        }
    };
    place(static_cast<QWidget*>(hPreviewWnd), layout.preview);
    place(static_cast<QWidget*>(hTopWnd), layout.topView);
    place(static_cast<QWidget*>(hTextureWnd), layout.browser);
    // The toolbox is only moved; its size stays its own.
    if (QMdiSubWindow* toolbox = frame->ChildWindowOf(static_cast<QWidget*>(hToolboxDlg))) {
        toolbox->move(layout.toolbox);
        toolbox->repaint();
    }
    return 0;
}
