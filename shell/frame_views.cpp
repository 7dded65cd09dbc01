// frame_views.cpp — the frame's side of ui/view_host.h: which widget each view bit
// names, the status label, the dialog owner, and the requests one window makes of
// another (the toolbox's height, the entity dialog, the pointer in the top view).
// Also the factories that create the windows and keep their handles, and the
// refresh after the texture library changed.
#include "shell/frame_views.h"

#include <QCursor>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QObject>
#include <QOpenGLWidget>

#include "browser/texture_browser_widget.h"
#include "document/lighting.h"
#include "preview/preview_widget.h"
#include "shell/main_frame.h"
#include "textures/texture_browser_logic.h"
#include "toolbox/contour_widget.h"
#include "toolbox/entity_dialogs.h"
#include "toolbox/toolbox_dialog.h"
#include "topview/top_view_widget.h"
#include "ui/gl_support.h"
#include "ui/paint_now.h"
#include "ui/upload_textures.h"

MainFrame* hMainWnd = nullptr;
ToolboxDialog* hToolboxDlg = nullptr;
PreviewWidget* hPreviewWnd = nullptr;
TopViewWidget* hTopWnd = nullptr;
TextureBrowserWidget* hTextureWnd = nullptr;
QStatusBar* hStatusWnd = nullptr;
ContourWidget* hContourWnd = nullptr;

namespace {

void (*titleRefresh)() = nullptr; // what VIEW_TITLE runs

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
            PaintNow(window);
        else
            window->update();
    }
    // The title and menu marks, then whatever else shows the map's state.
    if ((bits & VIEW_TITLE) && titleRefresh) titleRefresh();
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

void SetTitleRefresh(void (*refresh)()) {
    titleRefresh = refresh;
}

void ForgetFrameWindows(MainFrame* frame) {
    if (hMainWnd != frame) return;
    hMainWnd = nullptr;
    hToolboxDlg = nullptr;
    hPreviewWnd = nullptr;
    hTopWnd = nullptr;
    hTextureWnd = nullptr;
    hStatusWnd = nullptr;
    hContourWnd = nullptr;
}

QRect FrameClientRect() {
    if (!hMainWnd) return QRect();
    int top = hMainWnd->menuBar()->isVisible() ? hMainWnd->menuBar()->height() : 0;
    QPoint origin = hMainWnd->mapToGlobal(QPoint(0, top));
    return QRect(origin, QSize(hMainWnd->width(), hMainWnd->height() - top));
}

QPoint CentredPosition(QPoint clientPos, QSize clientSize, QSize dialogSize) {
    return QPoint(clientPos.x() + (clientSize.width() - dialogSize.width()) / 2,
                  clientPos.y() + (clientSize.height() - dialogSize.height()) / 2);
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
    QObject::connect(browser, &TextureBrowserWidget::texturesImported, [](int slot) { TexturesAdded(slot); });
    return column;
}

QWidget* CreateToolbox(QWidget* parent) {
    InstallFrameViewHost();
    hToolboxDlg = new ToolboxDialog(parent);
    hContourWnd = hToolboxDlg->Contour();
    return hToolboxDlg;
}

namespace {
// Defines the library's textures in the context of `view`.
void UploadTexturesInto(QOpenGLWidget* view, const char* callText) {
    if (!view || !view->context()) return;
    view->makeCurrent();
    GL_CHECK(GL_SOURCE_SHELL, callText);
    UploadTextures();
    view->doneCurrent();
}
} // namespace

void TextureLibraryChanged() {
    UploadTexturesInto(hPreviewWnd, "wglMakeCurrent (htmpdc, hPreviewOGL)");
    UploadTexturesInto(hTextureWnd, "wglMakeCurrent (htmpdc, hTextureOGL)");
    BrowserReinit();
    BrowserScrollOffset = 0;
    ComputeVertexLighting();
    UpdateViews(VIEWS_ALL | VIEW_TITLE, VIEWS_LATER_THEN_NOW);
}

void TexturesAdded(int slot) {
    TextureLibraryChanged();
    if (hTextureWnd) hTextureWnd->ShowTexture(slot);
}

void BrowserReinit() {
    if (hTextureWnd)
        hTextureWnd->Reinit();
    else
        LayoutBrowser();
}
