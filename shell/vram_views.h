// vram_views.h — the frame's Video Memory window: made on the first Tools > Video
// Memory…, refreshed with the title while it is open, and the texture folder switched
// to the one its arrangement wrote.
#pragma once

class VideoMemoryWindow;

// Tools > Video Memory…: opens the Video Memory window over the frame (or raises it
// when it is open already).
void ShowVideoMemoryWindow();

// Draws the library and the map anew in the window while it is open. Called with
// every title update.
void RefreshVideoMemory();

// The window (nullptr before it exists or after it is gone).
VideoMemoryWindow* VideoMemoryWindowOfFrame();
