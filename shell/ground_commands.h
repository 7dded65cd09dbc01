// ground_commands.h — Edit > Ramp…, Stairs…, Set Corner Heights… and Smooth: each
// runs its step over the selected floor tiles and refreshes what it changed.
#pragma once

void RampCommand();
void StairsCommand();
void CornerHeightsCommand();
void SmoothCommand();
