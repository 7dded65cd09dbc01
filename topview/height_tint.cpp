// height_tint.cpp — the colours "Show Heights" gives the floors.
#include "topview/height_tint.h"

#include <algorithm>

#include "document/map_document.h"

namespace {
// The ramp from the lowest floor (first) to the highest (last).
constexpr unsigned char RAMP[][3] = {
    {70, 110, 215}, {120, 175, 230}, {150, 215, 190}, {235, 225, 130}, {250, 240, 205},
};
constexpr int RAMP_STOPS = sizeof RAMP / sizeof RAMP[0];
} // namespace

HeightSpan FloorHeightSpan() {
    HeightSpan span = {0, 0, false};
    for (int i = 0; i < doc.numFloors; i++) {
        const MapPolygon& p = doc.floors[i];
        if (p.vertexCount != 4) continue;
        for (int j = 0; j < 4; j++) {
            if (p.vertexIndex[j] >= MAX_VERTICES) continue;
            const int y = doc.vertices[p.vertexIndex[j]].y;
            if (!span.any) span = {y, y, true};
            span.high = std::min(span.high, y);
            span.low = std::max(span.low, y);
        }
    }
    return span;
}

void HeightTint(int y, const HeightSpan& span, unsigned char rgb[3]) {
    // 0 at the low end, 1 at the high end (y grows downward); a flat map sits midway.
    double t = span.low == span.high ? 0.5 : static_cast<double>(span.low - y) / (span.low - span.high);
    t = std::min(std::max(t, 0.0), 1.0) * (RAMP_STOPS - 1);
    const int i = std::min(static_cast<int>(t), RAMP_STOPS - 2);
    const double f = t - i;
    for (int c = 0; c < 3; c++)
        rgb[c] = static_cast<unsigned char>(RAMP[i][c] + (RAMP[i + 1][c] - RAMP[i][c]) * f + 0.5);
}
