// view_host.h — what a window asks of the rest of the editor: which windows need
// drawing, the status line, the owner of its dialogs, the editing height shown in the
// toolbox and the placing of a new entity. The windows call the free functions below;
// the frame (shell/) installs the implementation at start-up, as the document's host
// is installed. Before that every request does nothing (the status text is kept).
#pragma once

class QWidget;

// The windows a repaint request names. UpdateViews handles them in this order.
enum ViewBit : unsigned {
    VIEW_FRAME = 1u << 0,   // the frame itself (its background and children)
    VIEW_PREVIEW = 1u << 1, // the 3D preview
    VIEW_TOP = 1u << 2,     // the top view
    VIEW_BROWSER = 1u << 3, // the texture browser
    VIEW_TOOLBOX = 1u << 4, // the toolbox
    VIEW_CONTOUR = 1u << 5, // the toolbox's contour widget
    // The map's counts and modes changed: the frame's title, the "&Preview" menu's check
    // marks and every permanent status-bar field that shows the map's state. Handled
    // last and always at once, whatever `when` says.
    VIEW_TITLE = 1u << 6,
};

// The sets of windows the commands name.
constexpr unsigned VIEWS_MAP = VIEW_PREVIEW | VIEW_TOP; // the two views of the map
// Every window that shows the map: the frame, both views and the texture browser.
constexpr unsigned VIEWS_ALL = VIEW_FRAME | VIEW_PREVIEW | VIEW_TOP | VIEW_BROWSER;

enum ViewsWhen {
    VIEWS_LATER, // queue an update; the window paints when the event loop gets to it
    VIEWS_NOW,   // paint before returning
    // Both, one after the other: every window named is queued, then every one is
    // painted before returning, then VIEW_TITLE is handled (as the two calls with
    // VIEWS_LATER and then VIEWS_NOW would, VIEW_TITLE given only to the second).
    VIEWS_LATER_THEN_NOW,
};

// Asks for the windows named by `bits` (ViewBit values or-ed) to be drawn, in the
// order of ViewBit. A window that does not exist is skipped. Where a command needs
// another order it makes one call per step.
void UpdateViews(unsigned bits, ViewsWhen when);

// Replaces the status line's text (nullptr counts as "").
void SetStatusText(const char* text);
// The status line's current text ("" before any was set).
const char* StatusText();

// The frame, which owns the modal dialogs and popups of the windows (nullptr before
// the frame exists).
QWidget* DialogOwner();

// Moves `dialog` so that its outer rectangle is centred on the frame's client area
// (under the menu bar, status line included). Does nothing before the frame exists.
void CentreOnFrame(QWidget* dialog);

// Shows `height` as the editing height in the toolbox (its box and contour widget).
void ShowEditingHeight(int height);

// Places a new entity at world position (x, z) through the Entity Properties dialog.
void PlaceEntityAt(int x, int z);

// Moves the mouse pointer to the middle of the top view's window rectangle (its
// caption bar included) and gives the view the cross-hair pointer, ready for the
// click that places an entity.
void PointAtTopView();

// The implementation the frame installs. A null member makes its request do nothing.
struct ViewHost {
    void (*updateViews)(unsigned bits, ViewsWhen when);
    void (*showStatusText)(const char* text); // the stored text, to be displayed
    QWidget* (*dialogOwner)();
    void (*centreOnFrame)(QWidget* dialog);
    void (*showEditingHeight)(int height);
    void (*placeEntityAt)(int x, int z);
    void (*pointAtTopView)();
};

// Installs `host` (kept by pointer; nullptr uninstalls).
void InstallViewHost(const ViewHost* host);
