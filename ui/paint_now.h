// paint_now.h — a window painted before the call returns, GL views included.
#pragma once

class QWidget;

// Repaints `window` at once. Qt may put off the paint of an OpenGL view while the frame's
// composed picture is still being handed to the screen (the paint then comes a moment
// later); such a view is drawn into its own frame buffer here instead, so that its
// picture, and whatever its drawing works out (the console look's counts), is up to
// date when the call returns. The screen shows it at the next composition.
void PaintNow(QWidget* window);
