// pvs_sight.cpp — the sets in sight: the occluder grid, eye and target sampling, the
// segment test and the building of every floor's set on all cores.
#include "export/pvs_sight.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "base/host.h"
#include "base/settings_keys.h"
#include "document/map_document.h"
#include "export/pvs.h"

PvsBuilder VisibleSetsBuilder = PVS_BUILDER_NEARBY;
PvsSightOptions VisibleSetsSight;

namespace {

// The occluder grid: GRID_SIDE x GRID_SIDE cells of 1 << GRID_SHIFT units over the whole
// 16-bit world.
constexpr int GRID_SHIFT = 9;
constexpr int GRID_SIDE = 65536 >> GRID_SHIFT;
// A triangle is filed in every cell its ground box, grown by this, touches.
constexpr double GRID_GROWTH = 1.0;
// Barycentric slack of the hit test: seams between neighbouring triangles block.
constexpr double HIT_SLACK = 1e-6;
// A hit this close to the target (in units) is the target's own edge, not a blocker.
constexpr double TARGET_MARGIN = 0.5;
// How often the building thread reports progress.
constexpr auto PROGRESS_PERIOD = std::chrono::milliseconds(50);

struct Vec {
    double x, y, z;
};
Vec operator-(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator+(const Vec& a, const Vec& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator*(double s, const Vec& a) {
    return {s * a.x, s * a.y, s * a.z};
}
double Dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec At(const MapVertex& v) {
    return {double(v.x), double(v.y), double(v.z)};
}

// One occluding triangle: a corner, its two edges, its plane, and the polygon number it
// belongs to.
struct Triangle {
    Vec v0, e1, e2, normal;
    double offset; // normal . v0
    int polygon;
};

// The floors and walls of the map as triangles, filed by cell.
struct Scene {
    uint64_t fingerprint = 0;
    int numFloors = 0;
    std::vector<Triangle> triangles;
    std::vector<int32_t> cellStart; // GRID_SIDE * GRID_SIDE + 1
    std::vector<int32_t> items;     // triangle indices, cell after cell
};

int CellOf(double x) {
    const int c = static_cast<int>(std::floor((x + 32768.0) / (1 << GRID_SHIFT)));
    return std::min(std::max(c, 0), GRID_SIDE - 1);
}

// The corners of a floor or wall (a triangle repeats its last corner).
struct Corners {
    Vec c[4];
    int count;
};

Corners FloorCorners(int f) {
    const MapPolygon& p = doc.floors[f];
    Corners k;
    k.count = p.vertexCount == 3 ? 3 : 4;
    for (int i = 0; i < 4; i++)
        k.c[i] = At(doc.vertices[p.vertexIndex[std::min(i, k.count - 1)]]);
    return k;
}

Corners PolygonCorners(int number) {
    if (number < doc.numFloors) return FloorCorners(number);
    const MapPolygon& p = ActiveWalls()[number - doc.numFloors];
    const SideVertex* side = ActiveSideVertices();
    Corners k;
    k.count = p.vertexCount == 3 ? 3 : 4;
    for (int i = 0; i < 4; i++)
        k.c[i] = At(side[p.vertexIndex[std::min(i, k.count - 1)]]);
    return k;
}

// A fingerprint of everything the sets in sight depend on: the floors' and walls'
// corners (and how many corners each has).
uint64_t GeometryFingerprint() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](int64_t v) {
        for (int b = 0; b < 8; b++) {
            h ^= static_cast<uint64_t>(v >> (8 * b)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(doc.numFloors);
    mix(doc.numWalls);
    for (int number = 0; number < doc.numFloors + doc.numWalls; number++) {
        const Corners k = PolygonCorners(number);
        mix(k.count);
        for (int i = 0; i < k.count; i++) {
            mix(static_cast<int64_t>(k.c[i].x));
            mix(static_cast<int64_t>(k.c[i].y));
            mix(static_cast<int64_t>(k.c[i].z));
        }
    }
    return h;
}

void AddTriangle(Scene& scene, const Vec& a, const Vec& b, const Vec& c, int polygon) {
    Triangle t;
    t.v0 = a;
    t.e1 = b - a;
    t.e2 = c - a;
    t.normal = Cross(t.e1, t.e2);
    t.offset = Dot(t.normal, a);
    t.polygon = polygon;
    if (Dot(t.normal, t.normal) == 0) return; // a degenerate triangle hides nothing
    scene.triangles.push_back(t);
}

std::shared_ptr<const Scene> BuildScene(uint64_t fingerprint) {
    auto scene = std::make_shared<Scene>();
    scene->fingerprint = fingerprint;
    scene->numFloors = doc.numFloors;
    for (int number = 0; number < doc.numFloors + doc.numWalls; number++) {
        const Corners k = PolygonCorners(number);
        AddTriangle(*scene, k.c[0], k.c[1], k.c[2], number);
        if (k.count == 4) AddTriangle(*scene, k.c[0], k.c[2], k.c[3], number);
    }
    // Two passes over the triangles' cells: count, then file.
    constexpr int CELLS = GRID_SIDE * GRID_SIDE;
    scene->cellStart.assign(CELLS + 1, 0);
    auto forCells = [](const Triangle& t, auto visit) {
        const Vec b = t.v0 + t.e1, c = t.v0 + t.e2;
        const int x0 = CellOf(std::min({t.v0.x, b.x, c.x}) - GRID_GROWTH);
        const int x1 = CellOf(std::max({t.v0.x, b.x, c.x}) + GRID_GROWTH);
        const int z0 = CellOf(std::min({t.v0.z, b.z, c.z}) - GRID_GROWTH);
        const int z1 = CellOf(std::max({t.v0.z, b.z, c.z}) + GRID_GROWTH);
        for (int cx = x0; cx <= x1; cx++)
            for (int cz = z0; cz <= z1; cz++)
                visit(cx * GRID_SIDE + cz);
    };
    for (const Triangle& t : scene->triangles)
        forCells(t, [&](int cell) { scene->cellStart[cell + 1]++; });
    for (int c = 0; c < CELLS; c++)
        scene->cellStart[c + 1] += scene->cellStart[c];
    scene->items.resize(static_cast<size_t>(scene->cellStart[CELLS]));
    std::vector<int32_t> next(scene->cellStart.begin(), scene->cellStart.end() - 1);
    for (size_t i = 0; i < scene->triangles.size(); i++)
        forCells(scene->triangles[i],
                 [&](int cell) { scene->items[next[cell]++] = static_cast<int32_t>(i); });
    return scene;
}

// The scene of the open map, built again only when the map's geometry changed.
std::shared_ptr<const Scene> CurrentScene() {
    static std::shared_ptr<const Scene> scene;
    const uint64_t fingerprint = GeometryFingerprint();
    if (!scene || scene->fingerprint != fingerprint) scene = BuildScene(fingerprint);
    return scene;
}

// What one thread keeps between segment tests: a stamp per triangle, so that a
// triangle filed in several cells is tested once per segment.
struct Probe {
    std::vector<uint32_t> stamps;
    uint32_t stamp = 0;
    explicit Probe(const Scene& scene) : stamps(scene.triangles.size(), 0) {}
    uint32_t Next() {
        if (++stamp == 0) {
            std::fill(stamps.begin(), stamps.end(), 0);
            stamp = 1;
        }
        return stamp;
    }
};

// True when the segment from e to t meets triangle `tri` before the target margin.
bool Hits(const Triangle& tri, const Vec& e, const Vec& dir, double tEnd) {
    // Both ends strictly on one side of the plane: no hit, found cheaply.
    const double de = Dot(tri.normal, e) - tri.offset;
    const double dt = de + Dot(tri.normal, dir);
    if ((de > 0 && dt > 0) || (de < 0 && dt < 0)) return false;
    const Vec p = Cross(dir, tri.e2);
    const double det = Dot(tri.e1, p);
    if (det == 0) return false; // the segment runs along the plane
    const double inv = 1.0 / det;
    const Vec s = e - tri.v0;
    const double u = Dot(s, p) * inv;
    if (u < -HIT_SLACK || u > 1 + HIT_SLACK) return false;
    const Vec q = Cross(s, tri.e1);
    const double v = Dot(dir, q) * inv;
    if (v < -HIT_SLACK || u + v > 1 + HIT_SLACK) return false;
    const double at = Dot(tri.e2, q) * inv;
    return at >= 0 && at < tEnd;
}

// The triangle the segment from e to t passes through first along the walk, other than
// those of polygon numbers skipA and skipB, or -1 when the segment is clear. Walks the
// cells the segment's ground projection crosses, from the eye on.
int32_t SegmentBlocker(const Scene& scene, Probe& probe, const Vec& e, const Vec& t, int skipA, int skipB) {
    const Vec dir = t - e;
    const double length = std::sqrt(Dot(dir, dir));
    if (length <= TARGET_MARGIN) return -1;
    const double tEnd = 1.0 - TARGET_MARGIN / length;
    const uint32_t stamp = probe.Next();
    const double cellSize = 1 << GRID_SHIFT;
    const double gx = (e.x + 32768.0) / cellSize, gz = (e.z + 32768.0) / cellSize;
    const double dx = dir.x / cellSize, dz = dir.z / cellSize;
    int cx = CellOf(e.x), cz = CellOf(e.z);
    const int endX = CellOf(t.x), endZ = CellOf(t.z);
    const int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
    const double deltaX = dx != 0 ? std::abs(1.0 / dx) : INFINITY;
    const double deltaZ = dz != 0 ? std::abs(1.0 / dz) : INFINITY;
    double nextX = dx != 0 ? ((dx > 0 ? std::floor(gx) + 1 - gx : gx - std::floor(gx)) * deltaX) : INFINITY;
    double nextZ = dz != 0 ? ((dz > 0 ? std::floor(gz) + 1 - gz : gz - std::floor(gz)) * deltaZ) : INFINITY;
    for (int guard = 0; guard < 4 * GRID_SIDE; guard++) {
        const int cell = cx * GRID_SIDE + cz;
        for (int32_t k = scene.cellStart[cell]; k < scene.cellStart[cell + 1]; k++) {
            const int32_t i = scene.items[k];
            if (probe.stamps[i] == stamp) continue;
            probe.stamps[i] = stamp;
            const Triangle& tri = scene.triangles[i];
            if (tri.polygon == skipA || tri.polygon == skipB) continue;
            if (Hits(tri, e, dir, tEnd)) return i;
        }
        if (cx == endX && cz == endZ) break;
        if (nextX < nextZ) {
            if (cx == endX) break;
            cx += stepX;
            nextX += deltaX;
        } else {
            if (cz == endZ) break;
            cz += stepZ;
            nextZ += deltaZ;
        }
        if (cx < 0 || cx >= GRID_SIDE || cz < 0 || cz >= GRID_SIDE) break;
    }
    return -1;
}

bool SegmentClear(const Scene& scene, Probe& probe, const Vec& e, const Vec& t, int skipA, int skipB) {
    return SegmentBlocker(scene, probe, e, t, skipA, skipB) < 0;
}

// An eye point with the triangles that last blocked its segments: segments from one eye
// to neighbouring targets are mostly blocked by the same few triangles, which are
// tried before the walk through the cells.
constexpr int REMEMBERED_BLOCKERS = 4;
struct Eye {
    Vec at;
    int32_t blockers[REMEMBERED_BLOCKERS];
    int next = 0;
};

// True when the segment from the eye to t is clear, as SegmentClear answers.
bool ClearFromEye(const Scene& scene, Probe& probe, Eye& eye, const Vec& t, int skipA, int skipB) {
    const Vec dir = t - eye.at;
    const double length = std::sqrt(Dot(dir, dir));
    if (length <= TARGET_MARGIN) return true;
    const double tEnd = 1.0 - TARGET_MARGIN / length;
    for (int32_t i : eye.blockers) {
        if (i < 0) continue;
        const Triangle& tri = scene.triangles[i];
        if (tri.polygon != skipA && tri.polygon != skipB && Hits(tri, eye.at, dir, tEnd)) return false;
    }
    const int32_t blocker = SegmentBlocker(scene, probe, eye.at, t, skipA, skipB);
    if (blocker < 0) return true;
    eye.blockers[eye.next] = blocker;
    eye.next = (eye.next + 1) % REMEMBERED_BLOCKERS;
    return false;
}

Vec Bilinear(const Corners& k, double u, double v) {
    return (1 - u) * (1 - v) * k.c[0] + u * (1 - v) * k.c[1] + u * v * k.c[2] + (1 - u) * v * k.c[3];
}

double GroundLength(const Vec& a, const Vec& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Parameters of a grid of n points across [0, 1], the first and last `inset` in.
std::vector<double> GridSteps(int n, double insetLow, double insetHigh) {
    std::vector<double> steps;
    for (int i = 0; i < n; i++)
        steps.push_back(i == 0 ? insetLow : i == n - 1 ? 1 - insetHigh : double(i) / (n - 1));
    return steps;
}

// The eye points of floor f: the grid over the tile, PVS_EYE_INSET inside its edges,
// at each height of the range above the surface; the highest first.
std::vector<Eye> EyePoints(int f, const PvsSightOptions& options) {
    const Corners k = FloorCorners(f);
    const int n = options.thorough ? 5 : 3;
    auto inset = [](double length) { return length > 2 * PVS_EYE_INSET ? PVS_EYE_INSET / length : 0.5; };
    const std::vector<double> us =
        GridSteps(n, inset(GroundLength(k.c[0], k.c[1])), inset(GroundLength(k.c[3], k.c[2])));
    const std::vector<double> vs =
        GridSteps(n, inset(GroundLength(k.c[0], k.c[3])), inset(GroundLength(k.c[1], k.c[2])));
    std::vector<int> heights = {options.eyeHigh, options.eyeLow};
    if (options.thorough) heights.insert(heights.begin() + 1, (options.eyeLow + options.eyeHigh) / 2);
    std::vector<Eye> eyes;
    for (int h : heights)
        for (double u : us)
            for (double v : vs) {
                Eye eye;
                eye.at = Bilinear(k, u, v);
                eye.at.y -= h; // smaller y is higher
                std::fill(std::begin(eye.blockers), std::end(eye.blockers), -1);
                eyes.push_back(eye);
            }
    return eyes;
}

// The target points of polygon `number`: points along its outline, PVS_OUTLINE_STEPS
// to a side, and inside it the inner points of an n x n grid over a quad (n - 1 steps
// along each side of a triangle) and its centre. The outline points are pulled towards
// the centre, so that every target lies strictly inside: a point on an edge shared with
// a neighbour (the top edge of a wall block, where its top meets its sides) would count
// the polygon as seen when only that edge is seen, at a grazing angle, from below. What
// is seen of a polygon past the edge of a nearer one is often a sliver along its far
// side, hence the finer steps along the outline.
void TargetPoints(int number, bool thorough, std::vector<Vec>& targets) {
    targets.clear();
    const Corners k = PolygonCorners(number);
    const int n = thorough ? 5 : 3;
    constexpr int m = PVS_OUTLINE_STEPS;
    auto pulled = [](const Vec& p, const Vec& centre) {
        return centre + (1 - PVS_TARGET_PULL) * (p - centre);
    };
    if (k.count == 4) {
        const Vec centre = 0.25 * (k.c[0] + k.c[1] + k.c[2] + k.c[3]);
        for (int i = 1; i < n - 1; i++)
            for (int j = 1; j < n - 1; j++)
                targets.push_back(Bilinear(k, double(i) / (n - 1), double(j) / (n - 1)));
        for (int i = 0; i <= m; i++)
            for (int j = 0; j <= m; j++)
                if (i == 0 || i == m || j == 0 || j == m)
                    targets.push_back(pulled(Bilinear(k, double(i) / m, double(j) / m), centre));
        return;
    }
    const Vec centre = (1.0 / 3) * (k.c[0] + k.c[1] + k.c[2]);
    targets.push_back(centre);
    // Lattice point (i, j, steps - i - j) of a triangle cut in `steps` steps a side.
    auto lattice = [&k](int i, int j, int steps) {
        return (1.0 / steps) * (double(i) * k.c[0] + double(j) * k.c[1] + double(steps - i - j) * k.c[2]);
    };
    for (int i = 1; i < n - 1; i++)
        for (int j = 1; i + j < n - 1; j++)
            targets.push_back(lattice(i, j, n - 1));
    for (int i = 0; i <= m; i++)
        for (int j = 0; i + j <= m; j++)
            if (i == 0 || j == 0 || i + j == m) targets.push_back(pulled(lattice(i, j, m), centre));
}

// True when some segment from an eye to a target point of polygon `number` is clear.
// Only the target polygon itself does not block: the floor under the eyes does, since
// a segment through it goes below the floor, where nothing is seen from above it.
bool InSight(const Scene& scene, Probe& probe, int floor, std::vector<Eye>& eyes, int number, bool thorough,
             std::vector<Vec>& targets) {
    if (number == floor) return true;
    TargetPoints(number, thorough, targets);
    for (const Vec& t : targets)
        for (Eye& e : eyes)
            if (ClearFromEye(scene, probe, e, t, -1, number)) return true;
    return false;
}

int FilterRun(const Scene& scene, Probe& probe, int floor, uint16_t* run, int count,
              const PvsSightOptions& options) {
    std::vector<Eye> eyes = EyePoints(floor, options);
    std::vector<Vec> targets;
    int kept = 0;
    for (int i = 0; i < count; i++)
        if (InSight(scene, probe, floor, eyes, run[i], options.thorough, targets)) run[kept++] = run[i];
    return kept;
}

uint64_t OptionsKey(const PvsSightOptions& options) {
    return static_cast<uint64_t>(options.eyeLow) * 1000003u ^ static_cast<uint64_t>(options.eyeHigh) * 7919u ^
           (options.thorough ? 0x9E3779B97F4A7C15ull : 0);
}

// The last build, for CurrentSightSets.
PvsSightSets lastSets;
bool lastValid = false;
uint64_t lastFingerprint = 0, lastOptions = 0;
bool building = false;

} // namespace

const char* PvsBuilderName(PvsBuilder builder) {
    return builder == PVS_BUILDER_SIGHT ? "Nearby and in sight" : "Nearby";
}

bool PvsBuilderFromName(const char* text, PvsBuilder* builder) {
    for (PvsBuilder b : {PVS_BUILDER_NEARBY, PVS_BUILDER_SIGHT})
        if (std::strcmp(text, PvsBuilderName(b)) == 0) {
            *builder = b;
            return true;
        }
    return false;
}

bool PvsEyeRangeValid(int eyeLow, int eyeHigh) {
    return eyeLow >= PVS_EYE_HEIGHT_MIN && eyeHigh <= PVS_EYE_HEIGHT_MAX && eyeLow <= eyeHigh;
}

bool ParseVisibleSetsSettings(const VisibleSetsTexts& texts, PvsBuilder* builder, PvsSightOptions* options,
                              std::string* problem) {
    PvsBuilder b;
    if (!PvsBuilderFromName(texts.builder.c_str(), &b)) {
        *problem = "VisibleSets is \"" + texts.builder + "\", neither \"" +
                   PvsBuilderName(PVS_BUILDER_NEARBY) + "\" nor \"" + PvsBuilderName(PVS_BUILDER_SIGHT) +
                   "\"";
        return false;
    }
    int heights[2];
    const std::string* heightTexts[2] = {&texts.eyeLow, &texts.eyeHigh};
    for (int i = 0; i < 2; i++) {
        char* end = nullptr;
        const long v = std::strtol(heightTexts[i]->c_str(), &end, 10);
        if (heightTexts[i]->empty() || *end || v < PVS_EYE_HEIGHT_MIN || v > PVS_EYE_HEIGHT_MAX) {
            *problem = std::string(i == 0 ? "the lowest eye" : "the highest eye") + " \"" + *heightTexts[i] +
                       "\" is not a whole number of units from " + std::to_string(PVS_EYE_HEIGHT_MIN) +
                       " to " + std::to_string(PVS_EYE_HEIGHT_MAX);
            return false;
        }
        heights[i] = static_cast<int>(v);
    }
    if (!PvsEyeRangeValid(heights[0], heights[1])) {
        *problem = "the lowest eye (" + texts.eyeLow + ") is above the highest (" + texts.eyeHigh + ")";
        return false;
    }
    if (texts.thorough != "0" && texts.thorough != "1") {
        *problem = "VisibleSetsThorough is \"" + texts.thorough + "\", neither 0 nor 1";
        return false;
    }
    *builder = b;
    options->eyeLow = heights[0];
    options->eyeHigh = heights[1];
    options->thorough = texts.thorough == "1";
    return true;
}

bool ReadVisibleSetsSettings(const std::vector<std::string>& files, std::string* problem) {
    const VisibleSetsTexts texts{SettingOrDefault(files, SETTING_VISIBLE_SETS),
                                 SettingOrDefault(files, SETTING_VISIBLE_SETS_LOWEST_EYE),
                                 SettingOrDefault(files, SETTING_VISIBLE_SETS_HIGHEST_EYE),
                                 SettingOrDefault(files, SETTING_VISIBLE_SETS_THOROUGH)};
    return ParseVisibleSetsSettings(texts, &VisibleSetsBuilder, &VisibleSetsSight, problem);
}

VisibleSetsTexts VisibleSetsSettingsTexts(PvsBuilder builder, const PvsSightOptions& options) {
    return {PvsBuilderName(builder), std::to_string(options.eyeLow), std::to_string(options.eyeHigh),
            options.thorough ? "1" : "0"};
}

bool BuildSightSets(const PvsSightOptions& options, PvsSightSets& sets, const PvsProgress& progress,
                    int threads) {
    const std::shared_ptr<const Scene> scene = CurrentScene();
    const int numFloors = doc.numFloors;
    const int numPolygons = doc.numFloors + doc.numWalls;
    std::vector<std::vector<uint16_t>> runs(static_cast<size_t>(numFloors));
    std::atomic<int> nextFloor{0}, done{0};
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable finished;

    auto work = [&] {
        Probe probe(*scene);
        std::vector<uint16_t> run(static_cast<size_t>(numPolygons));
        for (int f = nextFloor++; f < numFloors && !cancelled; f = nextFloor++) {
            const int n = PvsGatherSet(doc.vertices[doc.floors[f].vertexIndex[0]], run.data(), numPolygons);
            const int kept = FilterRun(*scene, probe, f, run.data(), n, options);
            runs[f].assign(run.begin(), run.begin() + kept);
            if (++done == numFloors) {
                std::lock_guard<std::mutex> lock(mutex);
                finished.notify_all();
            }
        }
    };
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::max(1, std::min(threads, numFloors));
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; i++)
        workers.emplace_back(work);
    if (progress && !progress(0, numFloors)) cancelled = true;
    while (!cancelled && done < numFloors) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait_for(lock, PROGRESS_PERIOD, [&] { return done >= numFloors; });
        }
        if (progress && !progress(done, numFloors)) cancelled = true;
    }
    for (std::thread& t : workers)
        t.join();
    sets.start.assign(1, 0);
    sets.numbers.clear();
    if (cancelled) return false;
    for (const std::vector<uint16_t>& run : runs) {
        sets.numbers.insert(sets.numbers.end(), run.begin(), run.end());
        sets.start.push_back(static_cast<int>(sets.numbers.size()));
    }
    return true;
}

const PvsSightSets* CurrentSightSets(const PvsSightOptions& options) {
    if (building) return nullptr; // asked again while the report of a build is shown
    const uint64_t fingerprint = GeometryFingerprint(), key = OptionsKey(options);
    if (lastValid && lastFingerprint == fingerprint && lastOptions == key) return &lastSets;
    building = true;
    bool built;
    {
        HostProgress report("Finding the visible sets in sight");
        built = BuildSightSets(options, lastSets,
                               [&report](int done, int total) { return report.Step(done, total); });
    }
    building = false;
    lastValid = built;
    lastFingerprint = fingerprint;
    lastOptions = key;
    return built ? &lastSets : nullptr;
}

const PvsSightSets* BuiltSightSets(const PvsSightOptions& options) {
    if (building || !lastValid) return nullptr;
    return lastFingerprint == GeometryFingerprint() && lastOptions == OptionsKey(options) ? &lastSets
                                                                                          : nullptr;
}

void ForgetSightSets() {
    lastValid = false;
    lastSets = PvsSightSets();
}

int FilterRunInSight(int floor, uint16_t* run, int count, const PvsSightOptions& options) {
    const std::shared_ptr<const Scene> scene = CurrentScene();
    Probe probe(*scene);
    return FilterRun(*scene, probe, floor, run, count, options);
}

bool PvsSegmentClear(double ex, double ey, double ez, double tx, double ty, double tz, int skipA, int skipB) {
    const std::shared_ptr<const Scene> scene = CurrentScene();
    Probe probe(*scene);
    return SegmentClear(*scene, probe, {ex, ey, ez}, {tx, ty, tz}, skipA, skipB);
}
