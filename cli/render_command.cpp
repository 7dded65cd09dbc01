// render_command.cpp — mapedit-cli render: the PlayStation Look frame or the plan of a
// level as a PNG, drawn in software (no display, no OpenGL).
#include "cli/render_command.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/format_text.h"
#include "cli/cli_commands.h"
#include "cli/png_file.h"
#include "document/edge_flags.h"
#include "document/lighting.h"
#include "document/map_document.h"
#include "document/texture_names.h"
#include "psxlook/psx_look.h"
#include "textures/texture_library.h"

namespace {

// An RGB canvas, 3 bytes a pixel with rows packed, as EncodePng takes it.
struct Canvas {
    int width, height;
    std::vector<uint8_t> rgb;
    void Put(int x, int y, const uint8_t c[3]) {
        // Points off the canvas are dropped, so lines, numbers and markers may cross the edges.
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        p[0] = c[0], p[1] = c[1], p[2] = c[2];
    }
    void Line(double x0, double y0, double x1, double y1, const uint8_t c[3]) {
        // Takes one step per pixel along the longer axis, plus one. Since i runs through steps
        // inclusive, both ends are drawn. For (0,0) to (3,1): steps is 4, and x takes 0, 1, 2, 2,
        // 3.
        const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            Put(static_cast<int>(std::lround(x0 + (x1 - x0) * t)),
                static_cast<int>(std::lround(y0 + (y1 - y0) * t)), c);
        }
    }
};

// World (x, z) to the picture: the map's extent fitted in with a margin, +z up.
struct PlanMapping {
    double cx = 0, cz = 0, scale = 1;
    int width = 1, height = 1;
    // X puts cx at the middle column. Y subtracts so that larger z is higher in the picture. With
    // height 200, cz 0 and scale 2, z=10 lands on row 80.
    double X(double x) const { return width / 2.0 + (x - cx) * scale; }
    double Y(double z) const { return height / 2.0 - (z - cz) * scale; }
};

// The extent of the floors and entities (a tile's worth round the origin when empty).
void MapExtent(double* x0, double* z0, double* x1, double* z1) {
    bool any = false;
    auto take = [&](double x, double z) {
        // The first point sets all four bounds, so they never start from an arbitrary value.
        if (!any) *x0 = *x1 = x, *z0 = *z1 = z, any = true;
        *x0 = std::min(*x0, x), *x1 = std::max(*x1, x), *z0 = std::min(*z0, z), *z1 = std::max(*z1, z);
    };
    for (int f = 0; f < doc.numFloors; ++f)
        for (int k = 0; k < doc.floors[f].vertexCount && k < 4; ++k) {
            const uint16_t v = doc.floors[f].vertexIndex[k];
            if (v < doc.numVertices) take(doc.vertices[v].x, doc.vertices[v].z);
        }
    for (int e = 0; e < doc.numEntities; ++e)
        take(doc.entities[e].x, doc.entities[e].z);
    if (!any) *x0 = *z0 = -TILESIZE, *x1 = *z1 = TILESIZE;
    // An extent narrower than a tile is widened by a tile in all. A single point or a straight row
    // then never gives a zero width or depth, which FitPlan and FittedPlanHeight divide by.
    if (*x1 - *x0 < TILESIZE) *x0 -= TILESIZE / 2, *x1 += TILESIZE / 2;
    if (*z1 - *z0 < TILESIZE) *z0 -= TILESIZE / 2, *z1 += TILESIZE / 2;
}

PlanMapping FitPlan(int width, int height) {
    double x0, z0, x1, z1;
    MapExtent(&x0, &z0, &x1, &z1);
    PlanMapping m;
    m.width = width, m.height = height;
    m.cx = (x0 + x1) / 2, m.cz = (z0 + z1) / 2;
    // A margin of 4% each side.
    m.scale = std::min(width / ((x1 - x0) * 1.08), height / ((z1 - z0) * 1.08));
    return m;
}

// The colour a floor shows at texture coordinates (u, v): its texture's texel, or its
// own colour when it has no texture in the library.
void FloorColourAt(const MapPolygon& p, double u, double v, uint8_t out[3]) {
    // The texture is used only when the floor is textured and its TexId is inside the library.
    // Otherwise the floor's own colour is used.
    if (p.textureState == TEXTURE_STATE_TEXTURED && p.TexId >= 0 && p.TexId < TextureCount) {
        const TextureSlot& t = Textures[p.TexId];
        const int w = std::max(1, int(t.p.w)), h = std::max(1, int(t.p.h));
        // u and v from 0 to 1 map to the nearest texel: with w = 64 and u = 0.5, tx = 32. The
        // clamp holds uv outside 0 to 1. Sizes are at least 1 so that w - 1 is never negative.
        const int tx = std::clamp(static_cast<int>(u * (w - 1) + 0.5), 0, w - 1);
        const int ty = std::clamp(static_cast<int>(v * (h - 1) + 0.5), 0, h - 1);
        // The bitmap is read as 3 bytes a texel, rows packed.
        const uint8_t* texel = &t.bitmap[(size_t(ty) * w + tx) * 3];
        out[0] = texel[0], out[1] = texel[1], out[2] = texel[2];
        return;
    }
    out[0] = p.colour[0], out[1] = p.colour[1], out[2] = p.colour[2];
}

// Fills the triangle of corners a, b, c of floor p, interpolating its uv.
void FillTriangle(Canvas& canvas, const PlanMapping& m, const MapPolygon& p, int a, int b, int c) {
    const int idx[3] = {a, b, c};
    double sx[3], sy[3];
    for (int i = 0; i < 3; ++i) {
        // The caller passes only corners whose vertex indices DrawPlan's `usable` has checked.
        const MapVertex& v = doc.vertices[p.vertexIndex[idx[i]]];
        sx[i] = m.X(v.x), sy[i] = m.Y(v.z);
    }
    // The area is signed, and dividing each weight by it makes all weights positive inside the
    // triangle for either winding. A triangle flattened to a line has no area and draws nothing.
    const double area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
    if (std::fabs(area) < 1e-9) return;
    // The search is limited to the triangle's bounding box, clipped to the canvas.
    const int minX = std::max(0, static_cast<int>(std::floor(std::min({sx[0], sx[1], sx[2]}))));
    const int maxX = std::min(canvas.width - 1, static_cast<int>(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
    const int minY = std::max(0, static_cast<int>(std::floor(std::min({sy[0], sy[1], sy[2]}))));
    const int maxY =
        std::min(canvas.height - 1, static_cast<int>(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            // Sampling is at the pixel's centre. A pixel is filled when that centre has no
            // negative weight, which includes points on an edge.
            const double px = x + 0.5, py = y + 0.5;
            const double w0 = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
            const double w1 = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
            const double w2 = 1.0 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            const double u = w0 * p.uv[a].u + w1 * p.uv[b].u + w2 * p.uv[c].u;
            const double v = w0 * p.uv[a].v + w1 * p.uv[b].v + w2 * p.uv[c].v;
            uint8_t colour[3];
            FloorColourAt(p, u, v, colour);
            canvas.Put(x, y, colour);
        }
}

// Digits and the minus sign, 3 x 5 pixels, a row a byte (bit 2 the leftmost pixel).
const uint8_t DIGITS[11][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {0, 0, 7, 0, 0},
};

void Number(Canvas& canvas, int x, int y, int value, int pixel, const uint8_t c[3]) {
    const std::string text = std::to_string(value);
    for (size_t i = 0; i < text.size(); ++i) {
        // Glyph 10 is the minus sign that to_string puts before a negative number.
        const int glyph = text[i] == '-' ? 10 : text[i] - '0';
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (DIGITS[glyph][row] & (4 >> col))
                    for (int dy = 0; dy < pixel; ++dy)
                        for (int dx = 0; dx < pixel; ++dx)
                            canvas.Put(x + int(i) * 4 * pixel + col * pixel + dx, y + row * pixel + dy, c);
    }
}

void EntityMarker(Canvas& canvas, const PlanMapping& m, const Entity& e) {
    // The marker has a fixed radius of 6 canvas pixels, whatever the plan's scale.
    const double x = m.X(e.x), y = m.Y(e.z), r = 6;
    const uint8_t black[3] = {0, 0, 0};
    if (e.lightEnabled == 1) {
        // Channels are clamped to 0 to 1 before scaling, so a colour past 1 stays 255 instead of
        // wrapping.
        const uint8_t light[3] = {static_cast<uint8_t>(std::clamp(e.red, 0.0f, 1.0f) * 255),
                                  static_cast<uint8_t>(std::clamp(e.green, 0.0f, 1.0f) * 255),
                                  static_cast<uint8_t>(std::clamp(e.blue, 0.0f, 1.0f) * 255)};
        canvas.Line(x - r, y - r, x + r, y - r, black), canvas.Line(x + r, y - r, x + r, y + r, black);
        canvas.Line(x + r, y + r, x - r, y + r, black), canvas.Line(x - r, y + r, x - r, y - r, black);
        canvas.Line(x - r, y, x + r, y, light), canvas.Line(x, y - r, x, y + r, light);
        canvas.Line(x - r, y - r, x + r, y + r, light), canvas.Line(x - r, y + r, x + r, y - r, light);
    } else {
        const uint8_t star[3] = {200, 0, 120};
        for (int k = 0; k < 4; ++k) {
            const double a = k * 3.14159265358979 / 4;
            canvas.Line(x - r * std::cos(a), y - r * std::sin(a), x + r * std::cos(a), y + r * std::sin(a),
                        star);
        }
    }
}

} // namespace

int FittedPlanHeight(int width) {
    double x0, z0, x1, z1;
    MapExtent(&x0, &z0, &x1, &z1);
    // The height follows the extent's proportions: width 400 over an extent 2000 wide and 1000
    // deep gives 200. It is at least 1.
    return std::max(1, static_cast<int>(std::lround(width * (z1 - z0) / (x1 - x0))));
}

std::vector<uint8_t> DrawPlan(int width, int height, bool heights) {
    // The canvas starts white.
    Canvas canvas{width, height, std::vector<uint8_t>(size_t(width) * height * 3, 255)};
    const PlanMapping m = FitPlan(width, height);
    if (doc.edgeFlagsDirty) RefreshEdgeFlags();
    // Only triangles and quadrilaterals whose every corner index is inside the vertex list are
    // drawn. `usable` returns 0 for anything else.
    auto usable = [](const MapPolygon& p) {
        const int n = p.vertexCount == 3 ? 3 : (p.vertexCount == 4 ? 4 : 0);
        for (int k = 0; k < n; ++k)
            if (p.vertexIndex[k] >= doc.numVertices) return 0;
        return n;
    };
    for (int f = 0; f < doc.numFloors; ++f) {
        const MapPolygon& p = doc.floors[f];
        const int n = usable(p);
        // A quadrilateral is filled as two triangles sharing the diagonal from corner 0 to corner
        // 2.
        if (n >= 3) FillTriangle(canvas, m, p, 0, 1, 2);
        if (n == 4) FillTriangle(canvas, m, p, 0, 2, 3);
    }
    const uint8_t black[3] = {0, 0, 0};
    // Edges are drawn after every fill, then heights, then entities, so each layer lies over the
    // one before.
    for (int f = 0; f < doc.numFloors; ++f) {
        const MapPolygon& p = doc.floors[f];
        const int n = usable(p);
        for (int k = 0; k < n; ++k) {
            // Only edges whose flag is set are outlined; the edge between two joined floors may
            // stay unmarked.
            if (!p.edgeFlags[k]) continue;
            const MapVertex& a = doc.vertices[p.vertexIndex[k]];
            const MapVertex& b = doc.vertices[p.vertexIndex[(k + 1) % n]];
            canvas.Line(m.X(a.x), m.Y(a.z), m.X(b.x), m.Y(b.z), black);
        }
    }
    // Heights where a tile is at least 90 pixels across, as the top view writes them.
    const int pixel = std::max(1, static_cast<int>(TILESIZE * m.scale / 90));
    if (heights && TILESIZE * m.scale >= 90) {
        const uint8_t ink[3] = {20, 20, 120};
        for (int f = 0; f < doc.numFloors; ++f) {
            const MapPolygon& p = doc.floors[f];
            const int n = usable(p);
            // Heights are written only on quadrilateral floors.
            if (n != 4) continue;
            double cx = 0, cy = 0;
            for (int k = 0; k < 4; ++k)
                cx += m.X(doc.vertices[p.vertexIndex[k]].x) / 4,
                    cy += m.Y(doc.vertices[p.vertexIndex[k]].z) / 4;
            for (int k = 0; k < 4; ++k) {
                const MapVertex& c = doc.vertices[p.vertexIndex[k]];
                // Each number a quarter of the way from its corner to the tile's middle.
                const double x = m.X(c.x) + (cx - m.X(c.x)) * 0.3, y = m.Y(c.z) + (cy - m.Y(c.z)) * 0.3;
                const int len = static_cast<int>(std::to_string(c.y).size());
                // The number is moved left by about half its width (4 × pixel a character) and up
                // by half its height, so it is centred on the point.
                Number(canvas, static_cast<int>(x) - len * 2 * pixel, static_cast<int>(y) - 2 * pixel, c.y,
                       pixel, ink);
            }
        }
    }
    for (int e = 0; e < doc.numEntities; ++e)
        EntityMarker(canvas, m, doc.entities[e]);
    return canvas.rgb;
}

int RunRender(const std::string& mapPath, const std::string& outPath, const RenderOptions& options) {
    // The map's own loading messages come from LoadForCommand, so a failure just returns.
    if (!LoadForCommand(mapPath)) return EXIT_BAD_INPUT;
    ComputeVertexLighting();
    RefreshEdgeFlags();
    // Textures the map names that the library does not hold: drawn untextured.
    const std::vector<MissingTexture> missing = FindMissingTextures();
    // Missing textures only warn here. With --strict they turn the exit status into EXIT_REFUSED
    // after the PNG is still written.
    for (const MissingTexture& m : missing)
        Fail("the texture \"" + PrintableText(m.name, true) +
             "\" is not in the texture library; drawn untextured");

    nlohmann::ordered_json stats;
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    if (options.plan) {
        width = options.width;
        // A height of 0 means no height was given, so the map's proportions choose it.
        height = options.height > 0 ? options.height : FittedPlanHeight(width);
        // The product is checked in size_t before the canvas is allocated, so a large width ×
        // height cannot overflow int.
        if (size_t(width) * height > size_t(16384) * 16384) {
            Fail("a plan of " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels is too large");
            return EXIT_BAD_INPUT;
        }
        rgb = DrawPlan(width, height, options.heights);
        stats = {{"view", "plan"},
                 {"width", width},
                 {"height", height},
                 {"floors", doc.numFloors},
                 {"walls", doc.numWalls},
                 {"vertices", doc.numVertices},
                 {"entities", doc.numEntities},
                 {"missingTextures", missing.size()}};
    } else {
        if (options.haveCamera) {
            // The camera position is stored negated in the preview fields; yaw and pitch are
            // stored as given.
            doc.previewX = -options.camera[0], doc.previewY = -options.camera[1],
            doc.previewZ = -options.camera[2];
            doc.previewYaw = options.camera[3], doc.previewPitch = options.camera[4];
        }
        // Being static, the frame is kept off the stack and reused between calls.
        static uint16_t frame[PSX_LOOK_WIDTH * PSX_LOOK_HEIGHT];
        PsxLookStats look{};
        // A map the PlayStation layout cannot hold is refused before any file is written.
        if (!RenderPsxLook(frame, &look)) {
            Fail("the map does not fit the PlayStation map, so the console would show nothing of it");
            return EXIT_REFUSED;
        }
        std::vector<uint8_t> small(PSX_LOOK_WIDTH * PSX_LOOK_HEIGHT * 3);
        PsxLookToRgb(frame, small.data());
        const int s = options.scale;
        width = PSX_LOOK_WIDTH * s, height = PSX_LOOK_HEIGHT * s;
        rgb.resize(size_t(width) * height * 3);
        // This is a nearest-neighbour enlargement by the whole number s: with s = 2, output column
        // 5 takes source column 2.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[(size_t(y) * width + x) * 3 + c] =
                        small[(size_t(y / s) * PSX_LOOK_WIDTH + x / s) * 3 + c];
        stats = {{"view", "psx"},
                 {"width", width},
                 {"height", height},
                 {"considered", look.considered},
                 {"drawn", look.drawn},
                 {"dropped", look.dropped},
                 {"cameraFloor", look.cameraFloor},
                 {"missingTextures", missing.size()}};
    }
    std::string error;
    // The PNG is written before any statistics are printed, so a failed write prints nothing on
    // standard output.
    if (!WriteFileAtomically(outPath, EncodePng(width, height, rgb.data()), &error)) {
        Fail("could not write \"" + PrintableText(outPath, true) + "\": " + error);
        return EXIT_REFUSED;
    }
    // --json takes precedence over --stats.
    if (options.json) {
        std::printf("%s\n", stats.dump(2).c_str());
    } else if (options.stats) {
        // A negative cameraFloor means the camera is over no floor.
        if (options.plan)
            std::printf("plan %d x %d: %d floors, %d walls, %d vertices, %d entities\n", width, height,
                        doc.numFloors, doc.numWalls, doc.numVertices, doc.numEntities);
        else
            std::printf("psx %d x %d: %d polygons considered, %d drawn, %d dropped; camera over %s\n", width,
                        height, stats["considered"].get<int>(), stats["drawn"].get<int>(),
                        stats["dropped"].get<int>(),
                        stats["cameraFloor"].get<int>() < 0
                            ? "no floor"
                            : ("floor " + std::to_string(stats["cameraFloor"].get<int>())).c_str());
    }
    // --strict makes missing textures a refusal, but the PNG has already been written.
    if (!missing.empty() && options.strict) return EXIT_REFUSED;
    return EXIT_DONE;
}
