// start_up.h — the editor's start-up: settings, the frame with its menu, status line,
// child windows and autosave timer.
#pragma once

class MainFrame;

// Runs the editor's start-up: settings, random seed, frame, shown maximised, toolbox,
// layout, title and menu marks. Returns the frame (also in hMainWnd).
MainFrame* StartEditor();
