// frame_views.h — the frame's handles of its windows, the factories that make them,
// the frame's side of ui/view_host.h (which window each view bit names, the status
// label, the dialog owner and centring, the requests between windows) and the refresh
// after the texture library changed. Only shell/ (and tests that drive whole windows)
// use these; the windows themselves reach the rest of the editor through
// ui/view_host.h.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "ui/editing_state.h"
#include "ui/view_host.h"

class QWidget;
class QStatusBar;
class MainFrame;
class PreviewWidget;
class TopViewWidget;
class TextureBrowserWidget;
class ToolboxDialog;
class ContourWidget;

// Window handles, set once when the windows are created (nullptr before).
extern MainFrame* hMainWnd;               // the main frame
extern ToolboxDialog* hToolboxDlg;        // the toolbox dialog inside the frame
extern PreviewWidget* hPreviewWnd;        // 3D preview
extern TopViewWidget* hTopWnd;            // top view
extern TextureBrowserWidget* hTextureWnd; // texture browser
extern QStatusBar* hStatusWnd;            // status line
extern ContourWidget* hContourWnd;        // the toolbox's contour widget

// Installs the frame's implementation of ui/view_host.h (again: it is the same one).
void InstallFrameViewHost();
// What VIEW_TITLE runs: the frame's title and menu refresh, installed at start-up
// (before that VIEW_TITLE does nothing).
void SetTitleRefresh(void (*refresh)());
// Clears the handles when `frame` is the frame they belong to (the frame's end).
void ForgetFrameWindows(MainFrame* frame);

// The texture library changed (a map was opened, the texture folder was changed):
// the textures into the GL contexts, the browser re-initialised and scrolled to its
// top, the lighting recomputed, then every window showing the map queued and painted
// at once, then the title.
void TextureLibraryChanged();
// New textures joined the library (pictures imported), the last one `slot`: the
// library changed as above, then the browser shows `slot` selected.
void TexturesAdded(int slot);
// Re-initialises the texture browser: new layout, textures defined in the browser's context.
void BrowserReinit();

// The frame's client area (under the menu bar, status line included) in screen
// coordinates (empty before the frame exists).
QRect FrameClientRect();
// Where a dialog with outer size `dialogSize` stands when centred on a client area of
// size `clientSize` whose top-left corner is `clientPos` (halves truncated toward zero).
QPoint CentredPosition(QPoint clientPos, QSize clientSize, QSize dialogSize);

// --- view factories: each installs the frame's view host, creates its widget, stores
// the handle above and returns the widget to put into a child window ---
QWidget* CreateTopView(QWidget* parent);
QWidget* CreatePreview(QWidget* parent);
QWidget* CreateTextureBrowser(QWidget* parent); // the browser with its scroll bar
QWidget* CreateToolbox(QWidget* parent);
