// walk_settings.h — the walk's eye height, step limit and body radius in the settings:
// read when the walk is turned on and by Tools > Settings, held in WalkRulesInUse.
#pragma once

// The range each walk value may take, in world units.
constexpr int WALK_EYE_HEIGHT_MIN = 1, WALK_EYE_HEIGHT_MAX = 4000;
constexpr int WALK_STEP_LIMIT_MIN = 0, WALK_STEP_LIMIT_MAX = 4000;
constexpr int WALK_BODY_RADIUS_MIN = 1, WALK_BODY_RADIUS_MAX = 1000;

// Reads the three values into WalkRulesInUse; a value that is not a whole number in
// its range gets its default, and is told when `tell`.
void ReadWalkSettings(bool tell);

// Makes the three values the walk's, writing those that changed; a failed write is told
// and leaves that value as it was. False when something could not be written.
bool ApplyWalkSettings(int eyeHeight, int stepLimit, int bodyRadius);
