// lighting.cpp — vertex lighting from the light-source entities.
//
// Each light reaches intensity x 600 world units. A vertex in reach gets the light's
// colour scaled by 1 - distance/reach, averaged with what it had: it keeps half of its
// previous colour. The arithmetic is single precision except for the square root,
// which is taken in double precision, so the colours stay the same on every machine.
#include "document/lighting.h"

#include <cmath>

#include "document/map_document.h"

namespace {

// Lights colour k from light e at vertex position v; reach is e.intensity x 600 and
// reachLimit a bound on the squared distance beyond which the vertex is surely out of
// reach (see LightReachLimit).
void LightColour(VertexColour& k, const Entity& e, float reach, double reachLimit, const MapVertex& v) {
    const float dx = e.x - static_cast<float>(v.x);
    const float dy = e.y - static_cast<float>(v.y);
    const float dz = e.z - static_cast<float>(v.z);
    const float sum = dx * dx + dy * dy + dz * dz;
    // Most vertices lie far from a light: settle those without the square root.
    if (static_cast<double>(sum) > reachLimit) return;
    const float d = static_cast<float>(std::sqrt(static_cast<double>(sum)));
    // Out of reach (a NaN from a damaged entity counts as out of reach too).
    if (!(d <= reach) || e.intensity == 0.0f) return;
    const float t = reach - d;
    k.r = (e.red * t / reach + k.r) / 2.0f;
    k.g = (e.green * t / reach + k.g) / 2.0f;
    k.b = (e.blue * t / reach + k.b) / 2.0f;
}

// A squared distance above which the rounded distance is certainly greater than the
// reach: sqrt(sum) > reach x 1.001 stays above the reach after rounding to single
// precision. A reach that is not a positive number gives infinity, so nothing is
// settled early and the exact test decides.
double LightReachLimit(float reach) {
    if (!(reach > 0.0f) || std::isinf(reach)) return HUGE_VAL;
    const double r = static_cast<double>(reach) * 1.001;
    return r * r;
}

int Clamp(int count, int capacity) { return count < 0 ? 0 : (count > capacity ? capacity : count); }

}  // namespace

void ComputeVertexLighting() {
    for (int i = 0; i < MAX_VERTICES; ++i) doc.vertexColours[i] = {1.0f, 1.0f, 1.0f};
    for (int i = 0; i < MAX_SIDE_VERTICES; ++i) doc.sideVertexColours[i] = {1.0f, 1.0f, 1.0f};

    const int numEntities = Clamp(doc.numEntities, MAX_ENTITIES);
    const int numVertices = Clamp(doc.numVertices, MAX_VERTICES);
    const int numSide = Clamp(doc.numSideVertices, MAX_SIDE_VERTICES);
    const SideVertex* side = ActiveSideVertices();
    for (int n = 0; n < numEntities; ++n) {
        const Entity& e = doc.entities[n];
        if (e.lightEnabled == 0) continue;
        const float reach = static_cast<float>(e.intensity * 600.0);
        const double reachLimit = LightReachLimit(reach);
        for (int j = 0; j < numVertices; ++j) LightColour(doc.vertexColours[j], e, reach, reachLimit, doc.vertices[j]);
        for (int j = 0; j < numSide; ++j) LightColour(doc.sideVertexColours[j], e, reach, reachLimit, side[j]);
    }
}
