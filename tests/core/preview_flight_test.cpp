// preview_flight_test.cpp — the preview keys' flying pace and directions and the
// framing of the selection and the map.
#include <gtest/gtest.h>

#include <cmath>

#include "document/floors.h"
#include "document/map_document.h"
#include "document/preview_flight.h"
#include "document/selection.h"
#include "document/walls.h"

namespace {

struct Eye {
    double x, y, z;
};
Eye EyeNow() {
    return {-doc.previewX, -doc.previewY, -doc.previewZ};
}

// A world point in the camera's space, as the preview's camera transform turns it:
// translate by the camera fields, turn by yaw about y, then by pitch about x.
void ToCamera(double x, double y, double z, double* cx, double* cy, double* cz) {
    x += doc.previewX, y += doc.previewY, z += doc.previewZ;
    const double yaw = doc.previewYaw / 180.0 * M_PI, pitch = doc.previewPitch / 180.0 * M_PI;
    const double x1 = x * std::cos(yaw) + z * std::sin(yaw);
    const double z1 = -x * std::sin(yaw) + z * std::cos(yaw);
    *cx = x1;
    *cy = y * std::cos(pitch) - z1 * std::sin(pitch);
    *cz = y * std::sin(pitch) + z1 * std::cos(pitch);
}

class PreviewFlightTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetDocument(); }
};

// One second in many short steps or few long ones ends in the same place (10 and 60
// frames a second); Shift doubles the distance; the pace follows the move speed.
TEST_F(PreviewFlightTest, TheSameTimeGivesTheSameDistanceAtAnyFrameRate) {
    for (float speed : {0.5f, 1.0f, 5.0f, 15.0f, 30.0f}) {
        SCOPED_TRACE(speed);
        Eye ends[2];
        for (int frames : {10, 60}) {
            ResetDocument();
            doc.moveSpeed = speed;
            doc.previewYaw = 35;
            for (int i = 0; i < frames; ++i)
                FlyPreviewCamera(FLY_FORWARD | FLY_LEFT | FLY_UP, false, 1.0 / frames);
            ends[frames == 60] = EyeNow();
        }
        EXPECT_NEAR(ends[0].x, ends[1].x, 1e-6);
        EXPECT_NEAR(ends[0].y, ends[1].y, 1e-6);
        EXPECT_NEAR(ends[0].z, ends[1].z, 1e-6);

        ResetDocument();
        doc.moveSpeed = speed;
        FlyPreviewCamera(FLY_FORWARD, true, 0.5);
        EXPECT_NEAR(doc.previewZ, KeyFlightPace(speed), 1e-3) << "Shift for half a second";
    }
    EXPECT_DOUBLE_EQ(KeyFlightPace(1.0f), KEY_FLIGHT_PACE);
    EXPECT_NEAR(KeyFlightPace(30.0f), KEY_FLIGHT_PACE * std::sqrt(30.0), 1e-9);
}

// Each key's direction at headings 0 and 90: forward is where the mouse's flying goes
// (-z at 0, +x at 90), left a quarter turn anticlockwise of it, up is negative y.
TEST_F(PreviewFlightTest, EachKeyFliesItsWay) {
    struct Case {
        int direction;
        double yaw;
        Eye move;
    };
    const Case cases[] = {
        {FLY_FORWARD, 0, {0, 0, -1}}, {FLY_BACK, 0, {0, 0, 1}},     {FLY_LEFT, 0, {1, 0, 0}},
        {FLY_RIGHT, 0, {-1, 0, 0}},   {FLY_FORWARD, 90, {1, 0, 0}}, {FLY_LEFT, 90, {0, 0, 1}},
        {FLY_UP, 45, {0, -1, 0}},     {FLY_DOWN, 45, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " yaw " << c.yaw);
        ResetDocument();
        doc.previewYaw = c.yaw;
        const Eye start = EyeNow();
        FlyPreviewCamera(c.direction, false, 1.0);
        const Eye end = EyeNow();
        const double d = KEY_FLIGHT_PACE;
        EXPECT_NEAR((end.x - start.x) / d, c.move.x, 1e-3);
        EXPECT_NEAR((end.y - start.y) / d, c.move.y, 1e-3);
        EXPECT_NEAR((end.z - start.z) / d, c.move.z, 1e-3);
    }
    ResetDocument();
    FlyPreviewCamera(FLY_FORWARD, false, -1.0);
    FlyPreviewCamera(FLY_FORWARD, false, 0.0);
    EXPECT_EQ(doc.previewZ, 0.0);
}

// Framing puts the box's centre in the middle of the view, in front of the eye and
// within the preview's depth range, seen from above at the current heading.
TEST_F(PreviewFlightTest, FramingLooksAtTheCentreFromAboveAndBehind) {
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 2; ++z)
            AddFloorTile({static_cast<int16_t>(x * TILESIZE + 3000), static_cast<int16_t>(-200 * x),
                          static_cast<int16_t>(z * TILESIZE - 6000), 0});
    RegenerateWalls();
    struct Case {
        const char* name;
        bool (*frame)();
        double cx, cy, cz;
    };
    const Case cases[] = {
        {"the selection (floor 5)", [] { return AddToSelection(SELECT_FLOOR, 5), FrameSelectionInPreview(); },
         3000 + 2 * 600 + 300, -400, -6000 + 900},
        {"the map", FrameMapInPreview, 3000 + 1200, -300, -6000 + 600},
    };
    for (double yaw : {0.0, 130.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at yaw " << yaw);
            doc.numSelected = 0;
            doc.previewYaw = yaw;
            ASSERT_TRUE(c.frame());
            double x, y, z;
            ToCamera(c.cx, c.cy, c.cz, &x, &y, &z);
            EXPECT_NEAR(x, 0, 1e-6);
            EXPECT_NEAR(y, 0, 1e-6);
            EXPECT_LT(z, -500);
            EXPECT_GT(z, -FRAMING_MAX_DISTANCE - 1);
            EXPECT_LT(EyeNow().y, c.cy) << "the eye is above";
            EXPECT_EQ(doc.previewYaw, yaw);
        }
    }
}

// Nothing to frame: the camera stays.
TEST_F(PreviewFlightTest, NothingToFrameLeavesTheCamera) {
    doc.previewX = 12, doc.previewPitch = 7;
    EXPECT_FALSE(FrameSelectionInPreview());
    EXPECT_FALSE(FrameMapInPreview());
    EXPECT_EQ(doc.previewX, 12);
    EXPECT_EQ(doc.previewPitch, 7);
}

} // namespace
