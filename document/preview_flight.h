// preview_flight.h — flying the preview camera with the keys and framing what to look
// at: plain maths on the document's camera fields.
#pragma once

// Directions the keys fly in, as flags (several may be held at once).
enum FlightDirection {
    FLY_FORWARD = 1,
    FLY_BACK = 2,
    FLY_LEFT = 4,
    FLY_RIGHT = 8,
    FLY_DOWN = 16,
    FLY_UP = 32,
};

// World units a second the keys fly at speed moveSpeed: KEY_FLIGHT_PACE at 1, growing
// with the square root of the speed, so the five move speeds (0.5 to 30) give about
// 850 to 6600 units a second instead of the mouse's 500 to 30000.
constexpr double KEY_FLIGHT_PACE = 1200.0;
double KeyFlightPace(float moveSpeed);

// Moves the camera for `seconds` in the held directions at the current move speed,
// twice as fast when `doubled` (Shift). Forward follows the heading on the ground as
// the mouse's flying does; up and down move the eye straight up and down. The same
// total time gives the same place whatever the steps it is cut into.
void FlyPreviewCamera(int directions, bool doubled, double seconds);

// How far below the horizon a framed view looks, in degrees.
constexpr double FRAMING_PITCH = 30.0;
// Farthest the framing puts the eye from what it frames: the preview draws to 5000.
constexpr double FRAMING_MAX_DISTANCE = 4000.0;

// Places the camera above and behind the selected polygons (floors and walls),
// looking down at their centre along the current heading, far enough back to see
// them whole. Returns false, changing nothing, when nothing is selected.
bool FrameSelectionInPreview();
// The same for every floor of the map; false for a map without floors.
bool FrameMapInPreview();
