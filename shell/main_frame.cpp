// main_frame.cpp — the main frame, its start-up, the view refreshes and the status
// line.
#include "shell/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <ctime>

#include "document/lighting.h"
#include "document/map_document.h"
#include "document/walls.h"
#include "browser/texture_browser_widget.h"
#include "preview/preview_widget.h"
#include "shell/app_globals.h"
#include "shell/bitmaps.h"
#include "ui/gl_support.h"
#include "shell/layout.h"
#include "shell/level_check_views.h"
#include "shell/menu_commands.h"
#include "shell/settings.h"
#include "shell/undo_commands.h"
#include "ui/upload_textures.h"
#include "textures/texture_library.h"
#include "textures/texture_directory.h"
#include "toolbox/toolbox_dialog.h"
#include "topview/top_view_widget.h"

namespace {
QLabel* statusLabel = nullptr; // the label showing the status text inside the status bar
} // namespace

FrameDesk::FrameDesk(QWidget* parent) : QMdiArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void FrameDesk::paintEvent(QPaintEvent*) {
    // Columns every 80 pixels, rows every 79: consecutive rows overlap by one row.
    if (stone_.isNull()) stone_ = QPixmap::fromImage(StoneBitmap());
    QPainter painter(viewport());
    for (int y = 0; y < viewport()->height(); y += STONE_ROW_STEP)
        for (int x = 0; x < viewport()->width(); x += STONE_SIZE)
            painter.drawPixmap(x, y, stone_);
}

void FrameDesk::resizeEvent(QResizeEvent* event) {
    QMdiArea::resizeEvent(event);
    if (auto* frame = qobject_cast<MainFrame*>(window())) LayoutChildWindows(frame);
}

MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent) {
    InstallFrameViewHost();
    setWindowTitle("Map Edit");
    setWindowIcon(EditorIcon());
    desk_ = new FrameDesk(this);
    setCentralWidget(desk_);
    statusLabel_ = new QLabel(this);
    statusBar()->addWidget(statusLabel_, 1);
    statusLabel = statusLabel_;
    AddLevelCheckField(statusBar());
    mapStateField_ = new QLabel(MapStateText(), this);
    statusBar()->addPermanentWidget(mapStateField_);
    BuildMenu();
    InstallUndoKeys(this);

    ScanTextureDirectory(TextureDirectory);
    CreateChildWindows(this);
    // An empty library is allowed, but the user must learn why the browser is empty.
    std::string problem = TextureFolderProblem();
    if (!problem.empty()) SetStatusText(problem.c_str());
    ResetWallBanks();
    autosaveTimer_.setInterval(AUTOSAVE_PERIOD_MS);
    connect(&autosaveTimer_, &QTimer::timeout, [] { Autosave(); });
    autosaveTimer_.start();
}

void MainFrame::closeEvent(QCloseEvent* event) {
    AutosaveOnClose();
    QMainWindow::closeEvent(event);
}

MainFrame::~MainFrame() {
    autosaveTimer_.stop();
    if (statusLabel == statusLabel_) statusLabel = nullptr;
    if (hMainWnd == this) {
        hMainWnd = nullptr;
        hToolboxDlg = nullptr;
        hPreviewWnd = nullptr;
        hTopWnd = nullptr;
        hTextureWnd = nullptr;
        hStatusWnd = nullptr;
        hContourWnd = nullptr;
    }
}

void MainFrame::BuildMenu() {
    BuildFrameMenu(menuBar());
}

QMdiSubWindow* MainFrame::ChildWindowOf(QWidget* widget) const {
    // A view may sit inside a widget of its own (the browser with its scroll bar).
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* child = qobject_cast<QMdiSubWindow*>(w)) return child->mdiArea() == desk_ ? child : nullptr;
    return nullptr;
}

QMdiSubWindow* MainFrame::AddChildWindow(QWidget* widget, const QString& caption) {
    // Caption and sizing border, no system menu and no minimise or maximise buttons.
    QMdiSubWindow* child =
        desk_->addSubWindow(widget, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    child->setWindowTitle(caption);
    child->setOption(QMdiSubWindow::RubberBandResize, false);
    return child;
}

QAction* MainFrame::CommandAction(int id) const {
    for (QAction* popup : menuBar()->actions()) {
        if (!popup->menu()) continue;
        for (QAction* item : popup->menu()->actions())
            if (!item->isSeparator() && item->data().toInt() == id) return item;
    }
    return nullptr;
}

QRect FrameClientRect() {
    if (!hMainWnd) return QRect();
    int top = hMainWnd->menuBar()->isVisible() ? hMainWnd->menuBar()->height() : 0;
    QPoint origin = hMainWnd->mapToGlobal(QPoint(0, top));
    return QRect(origin, QSize(hMainWnd->width(), hMainWnd->height() - top));
}

MainFrame* StartEditor() {
    InstallFrameViewHost();
    SetApplicationNames();
    ReadTexturePath();
    PreviewPsxLook = ReadPsxLookSetting();
    ReadDisplayAreasSetting();
    SeedRandom(static_cast<unsigned>(std::time(nullptr)));
    MainFrame* frame = new MainFrame;
    hMainWnd = frame;
    // Without a window manager "maximised" alone leaves the default size; start from
    // the whole screen so the frame fills it on any desktop.
    if (QScreen* screen = frame->screen()) frame->setGeometry(screen->availableGeometry());
    frame->showMaximized();
    if (QWidget* toolbox = CreateToolbox(nullptr)) {
        QMdiSubWindow* child = frame->AddChildWindow(toolbox, toolbox->windowTitle());
        child->adjustSize();
        child->show();
    }
    LayoutChildWindows(frame);
    UpdateMenuAndTitle();
    return frame;
}

void RefreshViews(bool erase) {
    // A GL view paints every pixel of its area, so erasing needs nothing of its own.
    (void)erase;
    UpdateViews(VIEW_PREVIEW | VIEW_TOP, VIEWS_LATER);
    UpdateViews(VIEW_PREVIEW | VIEW_TOP, VIEWS_NOW);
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

void RefreshAfterLoad() {
    UploadTexturesInto(static_cast<QOpenGLWidget*>(hPreviewWnd), "wglMakeCurrent (htmpdc, hPreviewOGL)");
    UploadTexturesInto(static_cast<QOpenGLWidget*>(hTextureWnd), "wglMakeCurrent (htmpdc, hTextureOGL)");
    BrowserReinit();
    BrowserScrollOffset = 0;
    ComputeVertexLighting();
    RepaintMapViews();
}

void RepaintMapViews() {
    const unsigned windows = VIEW_FRAME | VIEW_PREVIEW | VIEW_TOP | VIEW_BROWSER;
    UpdateViews(windows, VIEWS_LATER);
    UpdateViews(windows | VIEW_TITLE, VIEWS_NOW);
}

void ShowStatusInFrame(const char* text) {
    if (statusLabel) {
        statusLabel->setText(QString::fromLocal8Bit(text));
        statusLabel->update();
    }
}
