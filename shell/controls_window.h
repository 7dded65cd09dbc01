// controls_window.h — Help > Controls…: every key and mouse action of every window,
// from the command table (base/commands.h, the keys as they stand now) and the
// controls table (base/controls.h).
#pragma once

class QDialog;

// Shows the Controls window beside the frame (made on first use, then shown again).
void ShowControlsWindow();

// The window once made, or nullptr.
QDialog* ControlsWindow();

// Lists the keys anew in the window once made (after the keys changed).
void RefreshControlsWindow();
