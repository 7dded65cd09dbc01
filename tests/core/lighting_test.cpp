// lighting_test.cpp — vertex colours from light-source entities.
#include <gtest/gtest.h>

#include <cmath>

#include "document/lighting.h"
#include "document/map_document.h"

namespace {

class LightingTest : public ::testing::Test {
protected:
    // Each test starts from a reset document, because the helpers below append at doc.numVertices
    // and doc.numEntities.
    void SetUp() override { ResetDocument(); }

    // Puts a floor vertex at (x, y, z) and returns its index.
    int Vertex(int x, int y, int z) {
        // The fourth field, reserved, is always written as 0. Nothing checks the index against
        // MAX_VERTICES.
        doc.vertices[doc.numVertices] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), 0};
        return doc.numVertices++;
    }
    // Appends a light-enabled entity, white unless told otherwise. The reference it returns lets a
    // test change the entity afterwards, as the first test does to switch it off.
    Entity& Light(float x, float y, float z, float intensity, float r = 1, float g = 1, float b = 1) {
        Entity& e = doc.entities[doc.numEntities++];
        // Clears whatever an earlier test left in the slot before the light fields are set.
        e = Entity{};
        e.lightEnabled = 1;
        e.x = x;
        e.y = y;
        e.z = z;
        e.intensity = intensity;
        e.red = r;
        e.green = g;
        e.blue = b;
        return e;
    }
    static void ExpectColour(const VertexColour& c, float r, float g, float b) {
        EXPECT_FLOAT_EQ(c.r, r);
        EXPECT_FLOAT_EQ(c.g, g);
        EXPECT_FLOAT_EQ(c.b, b);
    }
};

TEST_F(LightingTest, NoEnabledLightLeavesEverySlotWhite) {
    Vertex(0, 0, 0);
    // Stale colours are planted in the first slot and in the last slot of both tables. They show
    // that lighting rewrites every slot to white, not only the slots below the counts.
    doc.vertexColours[0] = {0.2f, 0.2f, 0.2f};
    doc.vertexColours[MAX_VERTICES - 1] = {0, 0, 0};
    doc.sideVertexColours[MAX_SIDE_VERTICES - 1] = {0, 0, 0};
    Light(0, 0, 0, 1, 0, 0, 0).lightEnabled = 0;
    ComputeVertexLighting();
    for (const VertexColour* c : {&doc.vertexColours[0], &doc.vertexColours[MAX_VERTICES - 1],
                                  &doc.sideVertexColours[MAX_SIDE_VERTICES - 1]}) {
        EXPECT_EQ(c->r, 1.0f);
        EXPECT_EQ(c->g, 1.0f);
        EXPECT_EQ(c->b, 1.0f);
    }
}

TEST_F(LightingTest, ReachBoundaryAndIntensityCases) {
    struct Case {
        const char* name;
        float intensity;
        int vx;          // vertex at (vx, 0, 0), light at the origin
        float expected;  // every component, light colour (0, 0, 0)
    };
    // Contribution per component is colour * (reach - d) / reach with reach = intensity * 600. It
    // is averaged with the previous value, which starts at 1. A black light inside the reach
    // therefore gives (0 + 1) / 2 = 0.5 whatever the distance. Zero or negative intensity is
    // skipped even at distance 0.
    const Case cases[] = {
        {"exactly at the reach: inside, halved", 1.0f, 600, 0.5f},
        {"one unit beyond the reach: untouched", 1.0f, 601, 1.0f},
        {"just inside: a sharp step to about half", 1.0f, 599, 0.5f},
        {"intensity 0 at the light's own position: untouched", 0.0f, 0, 1.0f},
        {"negative intensity: untouched", -1.0f, 0, 1.0f},
        {"half the reach away, black light", 2.0f, 600, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDocument();
        Vertex(c.vx, 0, 0);
        Light(0, 0, 0, c.intensity, 0, 0, 0);
        ComputeVertexLighting();
        ExpectColour(doc.vertexColours[0], c.expected, c.expected, c.expected);
    }
}

TEST_F(LightingTest, ContributionFallsOffWithDistance) {
    // Distances trace as follows. (300, 0, 400) is sqrt(90000 + 160000) = 500 from the light,
    // leaving 100 of the 600 reach. (-300, 0, 0) leaves 300, so (300/600 + 1) / 2 = 0.75.
    Vertex(0, 0, 0);        // at the light
    Vertex(300, 0, 400);    // 500 away of 600
    Vertex(-300, 0, 0);     // half the reach
    Light(0, 0, 0, 1, 1, 1, 1);
    ComputeVertexLighting();
    ExpectColour(doc.vertexColours[0], 1.0f, 1.0f, 1.0f);  // (1 + 1) / 2
    const float f = (100.0f / 600.0f + 1.0f) / 2.0f;
    ExpectColour(doc.vertexColours[1], f, f, f);
    ExpectColour(doc.vertexColours[2], 0.75f, 0.75f, 0.75f);
}

TEST_F(LightingTest, LaterLightCountsHalfEarlierAQuarter) {
    Vertex(0, 0, 0);
    Light(0, 0, 0, 1, 1, 0, 0);
    Light(0, 0, 0, 1, 0, 1, 0);
    ComputeVertexLighting();
    // Red: (1 + 1)/2 = 1, then (0 + 1)/2 = 0.5; green: 0.5 then 0.75; blue: 0.5 then 0.25.
    ExpectColour(doc.vertexColours[0], 0.5f, 0.75f, 0.25f);
    // Swapping the lights swaps the weights.
    std::swap(doc.entities[0], doc.entities[1]);
    ComputeVertexLighting();
    ExpectColour(doc.vertexColours[0], 0.75f, 0.5f, 0.25f);
}

TEST_F(LightingTest, ComponentsAreNotClamped) {
    Vertex(0, 0, 0);
    Light(0, 0, 0, 1, 3, -1, 1);
    ComputeVertexLighting();
    ExpectColour(doc.vertexColours[0], 2.0f, 0.0f, 1.0f);
}

TEST_F(LightingTest, SideVerticesOfTheActiveBankOnly) {
    // Only the first numSideVertices entries of the active bank are lit. Slot 1 lies 5000 away,
    // beyond the reach of 600, so it stays white. Slot 2 is past the count, so the light on top of
    // the previous bank's vertex 2 is ignored.
    doc.activeWallBank = 1;
    doc.numSideVertices = 2;
    ActiveSideVertices()[0] = {0, 0, 0, 0};
    ActiveSideVertices()[1] = {0, 0, 5000, 0};
    PreviousSideVertices()[2] = {0, 0, 0, 0};
    Light(0, 0, 0, 1, 0, 0, 0);
    ComputeVertexLighting();
    ExpectColour(doc.sideVertexColours[0], 0.5f, 0.5f, 0.5f);
    ExpectColour(doc.sideVertexColours[1], 1.0f, 1.0f, 1.0f);
    ExpectColour(doc.sideVertexColours[2], 1.0f, 1.0f, 1.0f);
}

TEST_F(LightingTest, SinglePrecisionWithADoubleSquareRoot) {
    // Irregular positions, checked bit for bit against the same recipe written out:
    // float differences and sum, square root in double, stored as float.
    const int pos[][3] = {{17, -333, 95}, {-1201, 64, 777}, {3, 5, -7}, {1111, -1111, 1111}};
    const float lx = 12.345f, ly = -67.89f, lz = 101.5f, intensity = 3.3f, red = 0.9f, green = 0.31f, blue = 1.7f;
    for (const auto& p : pos) Vertex(p[0], p[1], p[2]);
    Light(lx, ly, lz, intensity, red, green, blue);
    ComputeVertexLighting();
    // With intensity 3.3 the reach is 1980. The ASSERT_LE below confirms each listed position lies
    // inside it, so every vertex takes the lit formula.
    const float reach = intensity * 600.0f;
    for (int j = 0; j < doc.numVertices; ++j) {
        SCOPED_TRACE(j);
        const float dx = lx - static_cast<float>(pos[j][0]);
        const float dy = ly - static_cast<float>(pos[j][1]);
        const float dz = lz - static_cast<float>(pos[j][2]);
        // Declaring the sum volatile forces it to be stored as a float before the square root.
        // This keeps the expected value in single precision, as the recipe being matched does.
        volatile float sum = dx * dx + dy * dy + dz * dz;
        const float d = static_cast<float>(std::sqrt(static_cast<double>(sum)));
        ASSERT_LE(d, reach);
        const float t = reach - d;
        EXPECT_EQ(doc.vertexColours[j].r, (red * t / reach + 1.0f) / 2.0f);
        EXPECT_EQ(doc.vertexColours[j].g, (green * t / reach + 1.0f) / 2.0f);
        EXPECT_EQ(doc.vertexColours[j].b, (blue * t / reach + 1.0f) / 2.0f);
    }
}

TEST_F(LightingTest, DamagedEntityValuesLightNothing) {
    Vertex(0, 0, 0);
    // A NaN intensity and a NaN position each count as no light, so the vertex stays white.
    Light(0, 0, 0, NAN, 0, 0, 0);
    Light(NAN, 0, 0, 1, 0, 0, 0);
    ComputeVertexLighting();
    ExpectColour(doc.vertexColours[0], 1.0f, 1.0f, 1.0f);
}

}  // namespace
