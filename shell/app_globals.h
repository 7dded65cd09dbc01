// app_globals.h — the editor's windows and the operations the windows call on each
// other. Each folder implements its own part: shell/ the frame, layout, title and
// status line; topview/, preview/, textures/ and toolbox/ their widgets.
#pragma once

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

// Private command ids.
constexpr int CMD_SET_HEIGHT = 1524;     // to the toolbox: show this editing height
constexpr int CMD_CREATE_CONTOUR = 1525; // to the toolbox: redraw the contour widget
constexpr int BROWSER_REINIT = 1724;     // to the texture browser: re-initialise

// --- shell/ ---
// Repaints the preview then the top view at once (erase: clear the background too).
void RefreshViews(bool erase);
// Writes the counts into the frame's title and the render mode and move speed into
// the "&Preview" menu's check marks.
void UpdateMenuAndTitle();
// Replaces the status line's text.
void SetStatusText(const char* text);
// The status line's current text ("" before the frame exists).
const char* StatusText();
// The refresh after a map was loaded: textures into the GL contexts, browser
// re-initialised, lighting recomputed, everything repainted, title updated.
void RefreshAfterLoad();

// --- view factories: each creates its widget, stores the handle above, returns it ---
QWidget* CreateTopView(QWidget* parent);        // topview/
QWidget* CreatePreview(QWidget* parent);        // preview/
QWidget* CreateTextureBrowser(QWidget* parent); // textures/
QWidget* CreateToolbox(QWidget* parent);        // toolbox/

// --- toolbox/ ---
// Sends the toolbox a private command (CMD_SET_HEIGHT with the height, or
// CMD_CREATE_CONTOUR). Does nothing while the toolbox does not exist.
void SendToolboxCommand(int id, int value);
// Runs the Entity Properties dialog in add mode for a new entity at (x, z).
void AddEntityAt(int x, int z);
// 1 after "Add Entity" until the next left release in the top view places it.
extern int PlaceEntityPending;
// ActiveEdge mod 4 and (ActiveEdge + 1) mod 4 are the corners Up and Dn move.
extern int ActiveEdge;

// --- textures/ (browser) ---
// The BROWSER_REINIT command: new layout, textures defined in the browser's context.
void BrowserReinit();
extern int BrowserScrollOffset; // -100 x scroll position, in browser units

// --- preview/ ---
// Puts the preview camera back to its start and repaints the preview and top view.
void ResetPreviewCamera();
