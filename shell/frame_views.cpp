// frame_views.cpp — the frame's side of ui/view_host.h: which widget each view bit
// names, the status label, the dialog owner, and the requests one window makes of
// another (the toolbox's height, the entity dialog, the pointer in the top view).
// Also the factories that create the windows and keep their handles.
#include <QCursor>
#include <QMdiSubWindow>
#include <QObject>

#include "browser/texture_browser_widget.h"
#include "preview/preview_widget.h"
#include "shell/app_globals.h"
#include "shell/info_dialogs.h"
#include "shell/main_frame.h"
#include "textures/texture_browser_logic.h"
#include "toolbox/contour_widget.h"
#include "toolbox/entity_dialogs.h"
#include "toolbox/toolbox_dialog.h"
#include "topview/top_view_widget.h"

MainFrame* hMainWnd = nullptr;
ToolboxDialog* hToolboxDlg = nullptr;
PreviewWidget* hPreviewWnd = nullptr;
TopViewWidget* hTopWnd = nullptr;
TextureBrowserWidget* hTextureWnd = nullptr;
QStatusBar* hStatusWnd = nullptr;
ContourWidget* hContourWnd = nullptr;

namespace {

// The window a view bit names, nullptr when it does not exist.
QWidget* WindowOf(unsigned bit) {
    switch (bit) {
    case VIEW_FRAME:
        return hMainWnd;
    case VIEW_PREVIEW:
        return hPreviewWnd;
    case VIEW_TOP:
        return hTopWnd;
    case VIEW_BROWSER:
        return hTextureWnd;
    case VIEW_TOOLBOX:
        return hToolboxDlg;
    case VIEW_CONTOUR:
        return hContourWnd;
    default:
        return nullptr;
    }
}

void UpdateFrameViews(unsigned bits, ViewsWhen when) {
    const unsigned order[] = {VIEW_FRAME, VIEW_PREVIEW, VIEW_TOP, VIEW_BROWSER, VIEW_TOOLBOX, VIEW_CONTOUR};
    for (unsigned bit : order) {
        if (!(bits & bit)) continue;
        QWidget* window = WindowOf(bit);
        if (!window) continue;
        if (when == VIEWS_NOW)
            window->repaint();
        else
            window->update();
    }
    // The title and menu marks, then whatever else shows the map's state.
    if (bits & VIEW_TITLE) UpdateMenuAndTitle();
}

QWidget* FrameAsOwner() {
    return hMainWnd;
}

void CentreDialogOnFrame(QWidget* dialog) {
    if (!hMainWnd) return;
    QRect client = FrameClientRect();
    dialog->move(CentredPosition(client.topLeft(), client.size(), dialog->frameGeometry().size()));
}

void ShowHeightInToolbox(int height) {
    SendToolboxCommand(CMD_SET_HEIGHT, height);
}

// The top view's window rectangle in screen coordinates: its captioned child window
// inside the frame, or its own outer rectangle when it stands alone.
QRect TopViewWindowRect() {
    QWidget* top = hTopWnd;
    if (hMainWnd)
        if (QMdiSubWindow* child = hMainWnd->ChildWindowOf(top))
            return QRect(child->mapToGlobal(QPoint(0, 0)), child->size());
    if (top->isWindow()) return top->frameGeometry();
    return QRect(top->mapToGlobal(QPoint(0, 0)), top->size());
}

void PointerToTopViewCentre() {
    if (!hTopWnd) return;
    QRect window = TopViewWindowRect();
    // Right and bottom lie one past the last pixel, as the window rectangle has them.
    int left = window.x(), right = left + window.width();
    int upper = window.y(), bottom = upper + window.height();
    QCursor::setPos(left + (right - left) / 2, upper + (bottom - upper) / 2);
    static_cast<QWidget*>(hTopWnd)->setCursor(Qt::CrossCursor);
}

const ViewHost frameViewHost = {
    UpdateFrameViews,    ShowStatusInFrame, FrameAsOwner,          CentreDialogOnFrame,
    ShowHeightInToolbox, AddEntityAt,       PointerToTopViewCentre,
};

} // namespace

void InstallFrameViewHost() {
    InstallViewHost(&frameViewHost);
}

QWidget* CreateTopView(QWidget* parent) {
    InstallFrameViewHost();
    hTopWnd = new TopViewWidget(parent);
    return hTopWnd;
}

QWidget* CreatePreview(QWidget* parent) {
    InstallFrameViewHost();
    hPreviewWnd = new PreviewWidget(parent);
    return hPreviewWnd;
}

QWidget* CreateTextureBrowser(QWidget* parent) {
    InstallFrameViewHost();
    TextureBrowserWidget* browser = nullptr;
    QWidget* column = CreateBrowserColumn(parent, &browser);
    hTextureWnd = browser;
    QObject::connect(browser, &QObject::destroyed, [browser] {
        if (hTextureWnd == browser) hTextureWnd = nullptr;
    });
    return column;
}

QWidget* CreateToolbox(QWidget* parent) {
    InstallFrameViewHost();
    hToolboxDlg = new ToolboxDialog(parent);
    hContourWnd = hToolboxDlg->Contour();
    return hToolboxDlg;
}

void BrowserReinit() {
    if (hTextureWnd)
        hTextureWnd->Reinit();
    else
        LayoutBrowser();
}
