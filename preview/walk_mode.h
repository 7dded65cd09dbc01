// walk_mode.h — Preview > Walk: the preview camera walks the map at eye height by the
// walk rules (document/walk.h) instead of flying; the view, the turning and the
// flying keys stay as they are, the keys for up and down do nothing.
#pragma once

#include "document/walk.h"

// The rules the walk uses: eye height, step limit and body radius from the settings
// (read at start-up and by Tools > Settings), the fall pace fixed.
inline WalkRules WalkRulesInUse;

// True while Preview > Walk is checked. Off when the editor starts.
bool PreviewWalkOn();
// Turns the walk on or off. Turning it on lets the eye settle at eye height over the
// floor under it (falling at the fall pace, lifted at once from below a floor); turning
// it off leaves the camera where it is. Repaints the preview and the top view.
void SetPreviewWalk(bool on);

// The keys' step while walking: moves the eye along the ground in the held FLY_
// directions (up and down ignored) at the keys' pace for `seconds`, by the walk rules.
// Returns false, doing nothing, when the walk is off.
bool WalkPreviewCamera(int directions, bool doubled, double seconds);
// The right button's 10 ms flying step while walking: forward or back by the mouse's
// flying distance, by the walk rules. False, doing nothing, when the walk is off.
bool WalkPreviewCameraStep(bool forward);

// The status line while walking: the floor under the player and its height, and with
// the PlayStation Look the counts of its last frame.
void ShowWalkStatus();
