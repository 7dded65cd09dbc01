// height_tint.h — the colours Show Heights gives the floors by their height.
#pragma once

// The heights of the floor quads' corners: `high` the most negative y (highest in the
// preview), `low` the largest; `any` false without floor quads.
struct HeightSpan {
    int high, low;
    bool any;
};
HeightSpan FloorHeightSpan();
// The tint of height y within the span (the low end blue, the high end pale yellow).
void HeightTint(int y, const HeightSpan& span, unsigned char rgb[3]);
