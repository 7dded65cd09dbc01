// app_globals.h — the frame's handles of its windows, the factories that make them,
// and the frame's refreshes. Only shell/ (and tests that drive whole windows) use
// these; the windows themselves reach the rest of the editor through ui/view_host.h.
#pragma once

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

// Repaints the preview then the top view at once (erase: clear the background too).
void RefreshViews(bool erase);
// Writes the counts into the frame's title and the render mode and move speed into
// the "&Preview" menu's check marks (PlayStation Look's from PreviewPsxLook), then
// refreshes the permanent status-bar fields and the open windows that show the map's
// state (the level check); the Edit menu's Undo and Redo items and the map's state in
// the status bar follow the undo history.
void UpdateMenuAndTitle();
// The refresh after a map was loaded: textures into the GL contexts, browser
// re-initialised, lighting recomputed, everything repainted, title updated.
void RefreshAfterLoad();
// Every window showing the map queued and then painted at once, then the title.
void RepaintMapViews();
// Re-initialises the texture browser: new layout, textures defined in the browser's context.
void BrowserReinit();

// Installs the frame's implementation of ui/view_host.h (again: it is the same one).
void InstallFrameViewHost();

// --- view factories: each installs the frame's view host, creates its widget, stores
// the handle above and returns the widget to put into a child window ---
QWidget* CreateTopView(QWidget* parent);
QWidget* CreatePreview(QWidget* parent);
QWidget* CreateTextureBrowser(QWidget* parent); // the browser with its scroll bar
QWidget* CreateToolbox(QWidget* parent);
