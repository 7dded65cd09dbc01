// controls_window.h — Help > Controls…: every mouse action and key of every window,
// from the table in base/controls.h.
#pragma once

class QDialog;

// Shows the Controls window beside the frame (made on first use, then shown again).
void ShowControlsWindow();
// The window once made, or nullptr.
QDialog* ControlsWindow();
