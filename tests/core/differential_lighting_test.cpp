// differential_lighting_test.cpp — the lighting that visits only the grid cells around
// each light against lighting every vertex from every light: bit-identical colours on
// random maps with many overlapping lights, vertices exactly at and just beyond the
// reach, cell borders, the edges of the coordinate range and damaged light values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

#include "document/light_grid.h"
#include "document/lighting.h"
#include "document/map_document.h"

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr int CELL = 1 << LIGHT_GRID_SHIFT; // cell borders lie at -32768 + a multiple of this

int16_t Clip(double v) {
    return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

// A vertex table entry at (x, y, z), floor or wall corner alike.
MapVertex At(double x, double y, double z) {
    return {Clip(x), Clip(y), Clip(z), 0};
}

// Values a damaged or extreme light may hold, beside ordinary ones.
float OddValue(std::mt19937& rng) {
    const float odd[] = {NaN,    Inf,      -Inf,      0.0f,     -0.0f,    1e30f,
                         -1e30f, 40000.0f, -40000.0f, 32767.5f, -32768.5f};
    return odd[rng() % (sizeof odd / sizeof odd[0])];
}

// Fills the document with `lights` lights and floor and wall corners around them: a
// random spread over the whole range, cell borders, and corners exactly at the reach of
// a light (along an axis and on 3-4-5 diagonals) and one unit either side of it.
void BuildRandomLitMap(std::mt19937& rng, int lights) {
    ResetDocument();
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    doc.numEntities = lights;
    for (int n = 0; n < lights; ++n) {
        Entity& e = doc.entities[n];
        e = Entity{};
        e.lightEnabled = static_cast<int32_t>(rng() % 5 == 0 ? rng() % 3 : 1);
        // Whole reaches from positions whose reach ends on a cell border (give or take a
        // unit) make the exact boundaries reachable where a cell ends.
        const bool whole = rng() % 2 == 0;
        e.intensity =
            whole ? static_cast<float>(rng() % 8) * 0.5f + 0.5f : static_cast<float>(uniform(0.01, 6));
        const double wholeReach = e.intensity * 600.0;
        auto onBorder = [&] {
            return CELL * std::round(uniform(-9000, 9000) / CELL) + (rng() % 2 ? wholeReach : -wholeReach) +
                   static_cast<int>(rng() % 3) - 1;
        };
        e.x = static_cast<float>(whole ? onBorder() : uniform(-9000, 9000));
        e.y = whole ? 0.0f : static_cast<float>(uniform(-600, 200));
        e.z = static_cast<float>(whole ? onBorder() : uniform(-9000, 9000));
        e.red = static_cast<float>(uniform(0, 1.5));
        e.green = static_cast<float>(uniform(0, 1.5));
        e.blue = static_cast<float>(uniform(0, 1.5));
        if (rng() % 12 == 0) (rng() % 2 ? e.x : e.z) = static_cast<float>(uniform(-33000, 33000));
        if (rng() % 15 == 0) {
            float* fields[] = {&e.x, &e.y, &e.z, &e.intensity, &e.red};
            *fields[rng() % 5] = OddValue(rng);
        }
    }

    MapVertex* tables[2] = {doc.vertices, ActiveSideVertices()};
    int32_t* counts[2] = {&doc.numVertices, &doc.numSideVertices};
    const int capacity[2] = {MAX_VERTICES, MAX_SIDE_VERTICES};
    for (int t = 0; t < 2; ++t) {
        const int count = 200 + static_cast<int>(rng() % static_cast<unsigned>(capacity[t] - 200));
        for (int j = 0; j < count; ++j) {
            MapVertex& v = tables[t][j];
            const Entity& e = doc.entities[rng() % static_cast<unsigned>(lights)];
            const double reach = static_cast<double>(static_cast<float>(e.intensity * 600.0));
            const double y = e.y == e.y && std::fabs(e.y) < 30000 ? std::round(e.y) : 0.0;
            const int d = -1 + static_cast<int>(rng() % 3);
            switch (rng() % 6) {
            case 0: // anywhere in the range
                v = At(uniform(-32768, 32768), uniform(-2000, 2000), uniform(-32768, 32768));
                break;
            case 1: // on a cell border
                v = At(-32768 + CELL * static_cast<int>(rng() % LIGHT_GRID_SIDE) - (rng() % 2),
                       uniform(-800, 200),
                       -32768 + CELL * static_cast<int>(rng() % LIGHT_GRID_SIDE) - (rng() % 2));
                break;
            case 2: // the far corners of the range
                v = At(rng() % 2 ? -32768 : 32767, uniform(-800, 200), rng() % 2 ? -32768 : 32767);
                break;
            case 3: // at the reach along x or z, in the light's plane
                if (rng() % 2)
                    v = At(std::round(e.x + (rng() % 2 ? reach : -reach)) + d, y, std::round(e.z));
                else
                    v = At(std::round(e.x), y, std::round(e.z + (rng() % 2 ? reach : -reach)) + d);
                break;
            case 4: // at the reach on a 3-4-5 diagonal
                v = At(std::round(e.x + 0.6 * reach) + d, y, std::round(e.z - 0.8 * reach));
                break;
            default: // near the light
                v = At(e.x + uniform(-3000, 3000), uniform(-600, 200), e.z + uniform(-3000, 3000));
                break;
            }
        }
        *counts[t] = count;
    }
}

// Offset of the first byte where two colour tables differ, or -1.
long FirstDifference(const VertexColour* a, const VertexColour* b, int count) {
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    for (size_t i = 0; i < count * sizeof(VertexColour); ++i)
        if (pa[i] != pb[i]) return static_cast<long>(i / sizeof(VertexColour));
    return -1;
}

TEST(DifferentialLightingTest, CulledLightingGivesTheColoursOfLightingEveryVertex) {
    auto floorColours = std::make_unique<VertexColour[]>(MAX_VERTICES);
    auto sideColours = std::make_unique<VertexColour[]>(MAX_SIDE_VERTICES);
    long lit = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 rng(seed);
        BuildRandomLitMap(rng, 1 + static_cast<int>(rng() % 64));
        ComputeVertexLightingLiteral();
        std::memcpy(floorColours.get(), doc.vertexColours, sizeof doc.vertexColours);
        std::memcpy(sideColours.get(), doc.sideVertexColours, sizeof doc.sideVertexColours);
        // Stale colours from the other run must not survive.
        for (VertexColour& c : doc.vertexColours)
            c = {0.5f, NaN, 2.0f};
        for (VertexColour& c : doc.sideVertexColours)
            c = {0.5f, NaN, 2.0f};
        ComputeVertexLighting();
        EXPECT_EQ(FirstDifference(doc.vertexColours, floorColours.get(), MAX_VERTICES), -1)
            << "seed " << seed << ", " << doc.numEntities << " lights";
        EXPECT_EQ(FirstDifference(doc.sideVertexColours, sideColours.get(), MAX_SIDE_VERTICES), -1)
            << "seed " << seed << ", " << doc.numEntities << " lights";
        for (int j = 0; j < doc.numVertices; ++j)
            if (floorColours[j].r != 1.0f || floorColours[j].g != 1.0f) ++lit;
    }
    EXPECT_GT(lit, 10000) << "the random maps should light many vertices, so that their colours are compared";
}

// A vertex exactly at the reach is lit and one unit further is not, on either side of
// the light, also where the reach ends on a cell border.
TEST(DifferentialLightingTest, ReachBoundaryAcrossCells) {
    // Beside a cell border, and where the reach of 3000 ends just on either side of one.
    const float positions[] = {0.0f,      CELL - 1.0f, CELL,  CELL - 3000.0f, CELL - 1.0f + 3000.0f,
                               -32768.0f, 32767.0f,    511.5f};
    for (float lx : positions) {
        ResetDocument();
        Entity& e = doc.entities[doc.numEntities++];
        e = Entity{};
        e.lightEnabled = 1;
        e.x = lx;
        e.z = lx;
        e.intensity = 5.0f; // reach 3000
        e.red = e.green = e.blue = 0.0f;
        const int x = static_cast<int>(std::floor(lx));
        for (int sign : {-1, 1}) {
            const int inside = x + sign * 3000, outside = x + sign * 3001;
            if (inside < -32768 || inside > 32767 || outside < -32768 || outside > 32767) continue;
            doc.vertices[doc.numVertices++] = At(inside, 0, lx);
            doc.vertices[doc.numVertices++] = At(outside, 0, lx);
        }
        ComputeVertexLighting();
        for (int j = 0; j < doc.numVertices; ++j) {
            const bool inReach = std::fabs(doc.vertices[j].x - lx) <= 3000.0f;
            EXPECT_EQ(doc.vertexColours[j].r, inReach ? 0.5f : 1.0f)
                << "light at " << lx << ", vertex x " << doc.vertices[j].x;
        }
    }
}

} // namespace
