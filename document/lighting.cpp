// lighting.cpp — vertex lighting from the light-source entities.
//
// Each light reaches intensity x 600 world units. A vertex in reach gets the light's
// colour scaled by 1 - distance/reach, averaged with what it had: it keeps half of its
// previous colour. The arithmetic is single precision except for the square root,
// which is taken in double precision, so the colours stay the same on every machine.
// Each light visits only the vertices of the grid cells around it; a vertex outside
// them is out of reach, so the colours are those of lighting every vertex.
#include "document/lighting.h"

#include <cmath>
#include <vector>

#include "document/light_grid.h"
#include "document/map_document.h"

namespace {

// The distance from light e to vertex position v when v is within its reach (reach is
// e.intensity x 600 and reachLimit a bound on the squared distance beyond which the
// vertex is surely out of reach, see LightReachLimit); a negative value when it is not.
float DistanceInReach(const Entity& e, float reach, double reachLimit, const MapVertex& v) {
    const float dx = e.x - static_cast<float>(v.x);
    const float dy = e.y - static_cast<float>(v.y);
    const float dz = e.z - static_cast<float>(v.z);
    const float sum = dx * dx + dy * dy + dz * dz;
    // Most vertices lie far from a light: settle those without the square root.
    if (static_cast<double>(sum) > reachLimit) return -1.0f;
    const float d = static_cast<float>(std::sqrt(static_cast<double>(sum)));
    // Out of reach (a NaN from a damaged entity counts as out of reach too).
    if (!(d <= reach) || e.intensity == 0.0f) return -1.0f;
    return d;
}

// Lights colour k from light e at vertex position v (reach and reachLimit as above).
void LightColour(VertexColour& k, const Entity& e, float reach, double reachLimit, const MapVertex& v) {
    const float d = DistanceInReach(e, reach, reachLimit, v);
    if (d < 0.0f) return;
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

int Clamp(int count, int capacity) {
    return count < 0 ? 0 : (count > capacity ? capacity : count);
}

// Every slot white, as a vertex no light reaches stays.
void ClearColours() {
    for (int i = 0; i < MAX_VERTICES; ++i)
        doc.vertexColours[i] = {1.0f, 1.0f, 1.0f};
    for (int i = 0; i < MAX_SIDE_VERTICES; ++i)
        doc.sideVertexColours[i] = {1.0f, 1.0f, 1.0f};
}

float LightReach(const Entity& e) {
    return static_cast<float>(e.intensity * 600.0);
}

// What a light must visit: nothing, the vertices of a ground box, or every vertex.
enum LightArea { LIGHT_AREA_NONE, LIGHT_AREA_BOX, LIGHT_AREA_ALL };

// The ground box (x0, z0, x1, z1) around light e outside which every vertex is out of
// reach, clipped to the coordinate range. Rounding makes the computed distance smaller
// than the true one by a few single-precision steps at most, so a vertex whose x or z
// lies more than reach x 1.001 + 2 away is surely out of reach. A position or reach that
// is not a finite number gives LIGHT_AREA_ALL and the exact test decides everywhere.
LightArea LightBox(const Entity& e, float reach, int box[4]) {
    if (!std::isfinite(e.x) || !std::isfinite(e.z) || !std::isfinite(reach)) return LIGHT_AREA_ALL;
    const double margin = std::fabs(static_cast<double>(reach)) * 1.001 + 2.0;
    const double bounds[4] = {static_cast<double>(e.x) - margin, static_cast<double>(e.z) - margin,
                              static_cast<double>(e.x) + margin, static_cast<double>(e.z) + margin};
    if (bounds[0] > 32767.0 || bounds[1] > 32767.0 || bounds[2] < -32768.0 || bounds[3] < -32768.0)
        return LIGHT_AREA_NONE;
    for (int k = 0; k < 4; ++k) {
        const double b = k < 2 ? std::floor(bounds[k]) : std::ceil(bounds[k]);
        box[k] = static_cast<int>(b < -32768.0 ? -32768.0 : (b > 32767.0 ? 32767.0 : b));
    }
    return LIGHT_AREA_BOX;
}

// Calls visit(j) for the vertices light e may reach of the `count` filed in the grid:
// those of the grid cells around it, or all of them.
template <class Visit>
void VisitVerticesNear(const Entity& e, float reach, const LightGrid& grid, int count, Visit visit) {
    int box[4];
    switch (LightBox(e, reach, box)) {
    case LIGHT_AREA_NONE:
        return;
    case LIGHT_AREA_BOX:
        VisitLightGrid(grid, box[0], box[1], box[2], box[3], visit);
        return;
    case LIGHT_AREA_ALL:
        for (int j = 0; j < count; ++j)
            visit(j);
        return;
    }
}

// Lights the vertices and their colours from light e.
void LightVertices(const Entity& e, const LightGrid& grid, const MapVertex* vertices, VertexColour* colours,
                   int count) {
    const float reach = LightReach(e);
    const double reachLimit = LightReachLimit(reach);
    VisitVerticesNear(e, reach, grid, count,
                      [&](int32_t j) { LightColour(colours[j], e, reach, reachLimit, vertices[j]); });
}

// True when light e reaches at least one of the vertices.
bool ReachesAny(const Entity& e, const LightGrid& grid, const MapVertex* vertices, int count) {
    const float reach = LightReach(e);
    const double reachLimit = LightReachLimit(reach);
    bool reached = false;
    VisitVerticesNear(e, reach, grid, count, [&](int32_t j) {
        reached = reached || DistanceInReach(e, reach, reachLimit, vertices[j]) >= 0.0f;
    });
    return reached;
}

} // namespace

void ComputeVertexLighting() {
    ClearColours();
    const int numEntities = Clamp(doc.numEntities, MAX_ENTITIES);
    const int numVertices = Clamp(doc.numVertices, MAX_VERTICES);
    const int numSide = Clamp(doc.numSideVertices, MAX_SIDE_VERTICES);
    const SideVertex* side = ActiveSideVertices();

    static LightGrid floorGrid, sideGrid;
    bool anyLight = false;
    for (int n = 0; n < numEntities && !anyLight; ++n)
        anyLight = doc.entities[n].lightEnabled != 0;
    if (!anyLight) return;
    BuildLightGrid(floorGrid, doc.vertices, numVertices);
    BuildLightGrid(sideGrid, side, numSide);

    // Lights in entity order, so every vertex receives its lights in that order.
    for (int n = 0; n < numEntities; ++n) {
        const Entity& e = doc.entities[n];
        if (e.lightEnabled == 0) continue;
        LightVertices(e, floorGrid, doc.vertices, doc.vertexColours, numVertices);
        LightVertices(e, sideGrid, side, doc.sideVertexColours, numSide);
    }
}

void ComputeVertexLightingLiteral() {
    ClearColours();
    const int numEntities = Clamp(doc.numEntities, MAX_ENTITIES);
    const int numVertices = Clamp(doc.numVertices, MAX_VERTICES);
    const int numSide = Clamp(doc.numSideVertices, MAX_SIDE_VERTICES);
    const SideVertex* side = ActiveSideVertices();
    for (int n = 0; n < numEntities; ++n) {
        const Entity& e = doc.entities[n];
        if (e.lightEnabled == 0) continue;
        const float reach = LightReach(e);
        const double reachLimit = LightReachLimit(reach);
        for (int j = 0; j < numVertices; ++j)
            LightColour(doc.vertexColours[j], e, reach, reachLimit, doc.vertices[j]);
        for (int j = 0; j < numSide; ++j)
            LightColour(doc.sideVertexColours[j], e, reach, reachLimit, side[j]);
    }
}

std::vector<int> LightsReachingNoVertex() {
    std::vector<int> lights;
    const int numEntities = Clamp(doc.numEntities, MAX_ENTITIES);
    const int numVertices = Clamp(doc.numVertices, MAX_VERTICES);
    const int numSide = Clamp(doc.numSideVertices, MAX_SIDE_VERTICES);
    const SideVertex* side = ActiveSideVertices();
    static LightGrid floorGrid, sideGrid;
    bool gridsBuilt = false;
    for (int n = 0; n < numEntities; ++n) {
        const Entity& e = doc.entities[n];
        if (e.lightEnabled == 0) continue;
        if (!gridsBuilt) {
            BuildLightGrid(floorGrid, doc.vertices, numVertices);
            BuildLightGrid(sideGrid, side, numSide);
            gridsBuilt = true;
        }
        if (!ReachesAny(e, floorGrid, doc.vertices, numVertices) && !ReachesAny(e, sideGrid, side, numSide))
            lights.push_back(n);
    }
    return lights;
}
