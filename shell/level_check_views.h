// level_check_views.h — the frame's level check: the summary field at the right of
// the status bar, the Level Check window the frame owns, and their refresh with the
// title after every change to the map.
#pragma once

class QStatusBar;
class LevelCheckField;
class LevelCheckWindow;

// Adds the summary field as a permanent field at the right of `bar` and fills it.
void AddLevelCheckField(QStatusBar* bar);

// Tools > Check Level…: opens the Level Check window over the frame (or raises it when
// it is open already).
void ShowLevelCheckWindow();

// After a refused export: the Level Check window opens (as Check Level… opens it) with
// the first error chosen, its polygons a click away.
void ShowLevelCheckForRefusedExport();

// Shows the open map's summary in the field and, while the window is open, its
// findings in the window. Called with every title update.
void RefreshLevelCheck();

// The field and the window (nullptr before they exist or after they are gone).
LevelCheckField* LevelCheckSummaryField();
LevelCheckWindow* LevelCheckWindowOfFrame();
