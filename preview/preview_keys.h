// preview_keys.h — the preview's keys, its rows of the command table: by default
// W/A/S/D or the arrows fly forward, left, back and right, Q and E down and up, Shift
// doubles; F frames the selection, Home the map.
#pragma once

// The flight direction (FLY_ flags, document/preview_flight.h) of a Qt key pressed
// with `modifiers` (Shift and the keypad's flag do not count), 0 for a key that does
// not fly.
int FlightDirectionOfKey(int key, int modifiers);
// Every direction whose keys use the Qt key `key`, whatever their modifiers: what its
// release stops.
int FlightDirectionsOfKeyCode(int key);
// True for every key the preview takes for itself while it has the focus (the flying
// and framing keys, with or without Shift), so that no menu shortcut takes it first.
bool IsPreviewKey(int key, int modifiers);
// The framing keys (F and Home): frames the selection or the whole map and repaints
// the preview and the top view. Returns false for any other key or when there is
// nothing to frame.
bool FrameByKey(int key, int modifiers);
