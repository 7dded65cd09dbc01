// render_command.h — mapedit-cli render: a picture of a level without a display, the
// console's own view (the PlayStation Look, drawn in software) or the plan from above.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RenderOptions {
    bool plan = false;       // --view plan (else psx)
    bool haveCamera = false; // --camera x,y,z,yaw,pitch given
    double camera[5] = {0, 0, 0, 0, 0};
    int scale = 1;        // --scale N: whole-pixel enlargement of the psx view
    int width = 1024;     // --size W[xH] of the plan
    int height = 0;       // 0: fitted to the map
    bool heights = false; // --heights: corner heights written in the plan
    bool stats = false;   // --stats
    bool json = false;    // --json
    bool strict = false;  // --strict: missing textures fail the run
};

// Loads MAP as File > Open does and writes the picture to OUT as a PNG. Missing textures
// are drawn untextured and named on standard error (exit 1 with `strict`).
int RunRender(const std::string& mapPath, const std::string& outPath, const RenderOptions& options);

// The plan of the open map as RGB pixels (3 bytes each, rows top to bottom), `width` x
// `height`, fitted to the map's floors and entities with a margin: floors filled with
// their textures (untextured ones with their colour), their outlined edges (height
// steps and borders) in black, entities marked as the top view marks them, and with
// `heights` each corner's height written inside its tile where the tiles are large
// enough. Up is -z, as the top view shows it.
std::vector<uint8_t> DrawPlan(int width, int height, bool heights);

// The height a plan `width` wide has when fitted to the open map (at least 1).
int FittedPlanHeight(int width);
