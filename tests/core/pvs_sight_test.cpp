// pvs_sight_test.cpp — the sets in sight on small levels drawn as text: walls between
// rooms, doorways, a block's top, subsets of the nearby sets, a brute-force reference
// with dense sampling, the building on several threads with progress and cancel, the
// cache, the export and level check using them, and a maze that exports with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/host.h"
#include "document/floors.h"
#include "document/walls.h"
#include "export/level_check.h"
#include "export/psx_export.h"
#include "export/pvs.h"
#include "export/pvs_sight.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"

namespace {

// Builds a level from rows of text, one tile per character, row r at z = 600 r and
// column c at x = 600 c: '.' floor at height 0, '#' a wall block 384 high, '=' a ledge
// 256 high, ' ' nothing. Walls are generated and everything is textured with slot 0.
void BuildLevel(const std::vector<std::string>& rows) {
    ResetDocument();
    TextureCount = 1;
    Textures[0].p = {320, 0, 64, 64};
    Textures[0].TimFlags = TIM_MODE_16BIT;
    for (size_t r = 0; r < rows.size(); r++)
        for (size_t c = 0; c < rows[r].size(); c++) {
            const char ch = rows[r][c];
            if (ch == ' ') continue;
            const int16_t y = ch == '#' ? -384 : ch == '=' ? -256 : 0;
            AddFloorTile({static_cast<int16_t>(c * TILESIZE), y, static_cast<int16_t>(r * TILESIZE), 0});
        }
    RegenerateWalls();
    for (int f = 0; f < doc.numFloors; f++) {
        doc.floors[f].textureState = TEXTURE_STATE_TEXTURED;
        doc.floors[f].TexId = 0;
    }
    for (int w = 0; w < doc.numWalls; w++) {
        ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED;
        ActiveWalls()[w].TexId = 0;
    }
}

// The floor whose tile starts at column c, row r.
int FloorAt(int c, int r) {
    for (int f = 0; f < doc.numFloors; f++) {
        const MapVertex& v = doc.vertices[doc.floors[f].vertexIndex[0]];
        if (v.x == c * TILESIZE && v.z == r * TILESIZE) return f;
    }
    ADD_FAILURE() << "no floor at " << c << ", " << r;
    return -1;
}

// The least and greatest x of a polygon number's corners.
void XRange(int number, int& x0, int& x1) {
    const bool floor = number < doc.numFloors;
    const MapPolygon& p = floor ? doc.floors[number] : ActiveWalls()[number - doc.numFloors];
    const MapVertex* table = floor ? doc.vertices : ActiveSideVertices();
    x0 = 32767;
    x1 = -32768;
    for (int k = 0; k < (p.vertexCount == 3 ? 3 : 4); k++) {
        x0 = std::min<int>(x0, table[p.vertexIndex[k]].x);
        x1 = std::max<int>(x1, table[p.vertexIndex[k]].x);
    }
}

std::vector<uint16_t> NearbyRun(int floor) {
    std::vector<uint16_t> run(static_cast<size_t>(doc.numFloors + doc.numWalls));
    run.resize(static_cast<size_t>(PvsGatherSet(doc.vertices[doc.floors[floor].vertexIndex[0]], run.data(),
                                                static_cast<int>(run.size()))));
    return run;
}

std::vector<uint16_t> SightRun(const PvsSightSets& sets, int floor) {
    return std::vector<uint16_t>(sets.Run(floor), sets.Run(floor) + sets.Count(floor));
}

PvsSightSets Build(const PvsSightOptions& options = PvsSightOptions(), int threads = 0) {
    PvsSightSets sets;
    EXPECT_TRUE(BuildSightSets(options, sets, nullptr, threads));
    return sets;
}

// Two rooms of 4 x 3 tiles, the wall block between them in column 4 (x 2400..3000).
const std::vector<std::string> TWO_ROOMS = {
    "....#....",
    "....#....",
    "....#....",
};
// The same with a doorway in the middle row.
const std::vector<std::string> DOORWAY = {
    "....#....",
    ".........",
    "....#....",
};

TEST(PvsSightTest, AWallBetweenTwoRoomsHidesEachRoomFromTheOther) {
    BuildLevel(TWO_ROOMS);
    const PvsSightSets sets = Build();
    int hiddenNearby = 0;
    for (int f = 0; f < doc.numFloors; f++) {
        int fx0, fx1;
        XRange(f, fx0, fx1);
        if (fx0 == 2400) continue; // the wall block's own top
        const bool west = fx1 <= 2400;
        for (uint16_t number : SightRun(sets, f)) {
            int x0, x1;
            XRange(number, x0, x1);
            // From the west room nothing east of the block's west face (x 2400) is seen,
            // but the block's top edge; and the other way round.
            if (west)
                EXPECT_TRUE(x1 <= 2400 || (number < doc.numFloors && x0 == 2400)) << f << " sees " << number;
            else
                EXPECT_TRUE(x0 >= 3000 || (number < doc.numFloors && x0 == 2400)) << f << " sees " << number;
        }
        for (uint16_t number : NearbyRun(f)) {
            int x0, x1;
            XRange(number, x0, x1);
            hiddenNearby += west ? x0 >= 3000 : x1 <= 2400;
        }
    }
    EXPECT_GT(hiddenNearby, 100) << "the nearby sets hold the other room";
}

TEST(PvsSightTest, ADoorwayKeepsWhatIsSeenThroughIt) {
    BuildLevel(DOORWAY);
    const PvsSightSets sets = Build();
    auto sees = [&](int from, int number) {
        const std::vector<uint16_t> run = SightRun(sets, from);
        return std::find(run.begin(), run.end(), number) != run.end();
    };
    // Straight through the doorway, both ways, and across the far room.
    EXPECT_TRUE(sees(FloorAt(3, 1), FloorAt(5, 1)));
    EXPECT_TRUE(sees(FloorAt(5, 1), FloorAt(3, 1)));
    EXPECT_TRUE(sees(FloorAt(1, 1), FloorAt(6, 1)));
    EXPECT_TRUE(sees(FloorAt(3, 1), FloorAt(8, 0)));
    // From a corner of the west room the far room's floors behind the block next to
    // the doorway stay hidden.
    EXPECT_FALSE(sees(FloorAt(3, 0), FloorAt(5, 0)));
    EXPECT_FALSE(sees(FloorAt(3, 2), FloorAt(5, 2)));
    // The same level without the doorway hides the floor across it.
    BuildLevel(TWO_ROOMS);
    const std::vector<uint16_t> walled = SightRun(Build(), FloorAt(3, 1));
    EXPECT_EQ(std::find(walled.begin(), walled.end(), FloorAt(5, 1)), walled.end());
}

// Random small mazes of floors, wall blocks and ledges.
std::vector<std::string> RandomLevel(std::mt19937& rng, int cols, int rows) {
    std::vector<std::string> level(static_cast<size_t>(rows), std::string(static_cast<size_t>(cols), '.'));
    for (std::string& row : level)
        for (char& c : row) {
            const unsigned roll = rng() % 10;
            c = roll < 2 ? '#' : roll < 3 ? '=' : roll < 4 && rng() % 3 == 0 ? ' ' : '.';
        }
    return level;
}

TEST(PvsSightTest, ASetInSightIsTheNearbySetWithPolygonsLeftOut) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 6; trial++) {
        SCOPED_TRACE(trial);
        BuildLevel(RandomLevel(rng, 12, 10));
        const PvsSightSets sets = Build();
        ASSERT_EQ(static_cast<int>(sets.start.size()), doc.numFloors + 1);
        for (int f = 0; f < doc.numFloors; f++) {
            const std::vector<uint16_t> nearby = NearbyRun(f), sight = SightRun(sets, f);
            // A subsequence: the same order, nothing added.
            size_t k = 0;
            for (uint16_t number : nearby)
                if (k < sight.size() && sight[k] == number) k++;
            EXPECT_EQ(k, sight.size()) << "floor " << f;
            EXPECT_NE(std::find(sight.begin(), sight.end(), f), sight.end()) << "a floor sees itself";
        }
    }
}

// The brute-force reference: every triangle tested for every segment, with dense eye
// and target grids spread as the builder spreads its own.
struct Reference {
    struct Tri {
        double a[3], b[3], c[3];
        int polygon;
    };
    std::vector<Tri> tris;

    Reference() {
        for (int number = 0; number < doc.numFloors + doc.numWalls; number++) {
            std::vector<std::array<double, 3>> k = Corners(number);
            tris.push_back({{k[0][0], k[0][1], k[0][2]},
                            {k[1][0], k[1][1], k[1][2]},
                            {k[2][0], k[2][1], k[2][2]},
                            number});
            if (k.size() == 4)
                tris.push_back({{k[0][0], k[0][1], k[0][2]},
                                {k[2][0], k[2][1], k[2][2]},
                                {k[3][0], k[3][1], k[3][2]},
                                number});
        }
    }

    static std::vector<std::array<double, 3>> Corners(int number) {
        const bool floor = number < doc.numFloors;
        const MapPolygon& p = floor ? doc.floors[number] : ActiveWalls()[number - doc.numFloors];
        const MapVertex* table = floor ? doc.vertices : ActiveSideVertices();
        std::vector<std::array<double, 3>> k;
        for (int i = 0; i < (p.vertexCount == 3 ? 3 : 4); i++) {
            const MapVertex& v = table[p.vertexIndex[i]];
            k.push_back({double(v.x), double(v.y), double(v.z)});
        }
        return k;
    }

    static std::array<double, 3> Mix(const std::vector<std::array<double, 3>>& k, double u, double v) {
        std::array<double, 3> p{};
        for (int i = 0; i < 3; i++)
            p[i] = k.size() == 4 ? (1 - u) * (1 - v) * k[0][i] + u * (1 - v) * k[1][i] + u * v * k[2][i] +
                                       (1 - u) * v * k[3][i]
                                 : (1 - u - v) * k[0][i] + u * k[1][i] + v * k[2][i];
        return p;
    }

    // Möller-Trumbore with the builder's slack and target margin.
    static bool Hits(const Tri& tri, const std::array<double, 3>& e, const double d[3], double tEnd) {
        double e1[3], e2[3], s[3], p[3], q[3];
        for (int i = 0; i < 3; i++) {
            e1[i] = tri.b[i] - tri.a[i];
            e2[i] = tri.c[i] - tri.a[i];
            s[i] = e[i] - tri.a[i];
        }
        p[0] = d[1] * e2[2] - d[2] * e2[1], p[1] = d[2] * e2[0] - d[0] * e2[2],
        p[2] = d[0] * e2[1] - d[1] * e2[0];
        const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
        if (det == 0) return false;
        const double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
        if (u < -1e-6 || u > 1 + 1e-6) return false;
        q[0] = s[1] * e1[2] - s[2] * e1[1], q[1] = s[2] * e1[0] - s[0] * e1[2],
        q[2] = s[0] * e1[1] - s[1] * e1[0];
        const double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / det;
        if (v < -1e-6 || u + v > 1 + 1e-6) return false;
        const double at = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
        return at >= 0 && at < tEnd;
    }

    // True when some triangle of `candidates` blocks the segment. Every candidate is
    // tried until one blocks; that one moves to the front, since the next segments are
    // mostly blocked by the same few triangles. The order changes how soon the answer
    // comes, not the answer.
    static bool Blocked(const std::array<double, 3>& e, const std::array<double, 3>& t,
                        std::vector<const Tri*>& candidates) {
        double d[3] = {t[0] - e[0], t[1] - e[1], t[2] - e[2]};
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double tEnd = 1 - 0.5 / length;
        for (size_t k = 0; k < candidates.size(); k++)
            if (Hits(*candidates[k], e, d, tEnd)) {
                std::rotate(candidates.begin(), candidates.begin() + static_cast<long>(k),
                            candidates.begin() + static_cast<long>(k) + 1);
                return true;
            }
        return false;
    }

    // n x n eyes at `heights` heights over the floor; targets: the inner points of an
    // n x n grid over the polygon and its outline in `outlineSteps` steps a side (a
    // lattice over a triangle), the outline pulled 1 % towards the centre as the builder
    // pulls it, so that every target lies inside its polygon.
    bool Sees(int floor, int number, int n, int heights, int outlineSteps = 8) const {
        const std::vector<std::array<double, 3>> fk = Corners(floor), tk = Corners(number);
        const double inset = 10.0 / TILESIZE;
        std::vector<std::array<double, 3>> targets;
        std::array<double, 3> centre{};
        for (const auto& c : tk)
            for (int i = 0; i < 3; i++)
                centre[i] += c[i] / tk.size();
        auto lattice = [&](int steps, bool outline) {
            for (int i = 0; i <= steps; i++)
                for (int j = 0; j <= steps; j++) {
                    if (tk.size() == 3 && i + j > steps) continue;
                    const bool onOutline = tk.size() == 4 ? i == 0 || i == steps || j == 0 || j == steps
                                                          : i == 0 || j == 0 || i + j == steps;
                    if (onOutline != outline) continue;
                    std::array<double, 3> p = Mix(tk, double(i) / steps, double(j) / steps);
                    if (outline)
                        for (int a = 0; a < 3; a++)
                            p[a] = centre[a] + 0.99 * (p[a] - centre[a]);
                    targets.push_back(p);
                }
        };
        lattice(n - 1, false);
        lattice(outlineSteps, true);
        std::vector<std::array<double, 3>> eyes;
        for (int h = 0; h < heights; h++) {
            const double height = 100 + 100.0 * h / (heights - 1);
            for (int i = 0; i < n; i++)
                for (int j = 0; j < n; j++) {
                    std::array<double, 3> e =
                        Mix(fk, inset + (1 - 2 * inset) * i / (n - 1), inset + (1 - 2 * inset) * j / (n - 1));
                    e[1] -= height;
                    eyes.push_back(e);
                }
        }
        // Every segment lies in the box around the eyes and the targets: a triangle
        // wholly outside it cannot block one. The floor and the polygon do not block.
        std::array<double, 3> low, high;
        low.fill(INFINITY);
        high.fill(-INFINITY);
        for (const auto* points : {&eyes, &targets})
            for (const auto& p : *points)
                for (int a = 0; a < 3; a++) {
                    low[a] = std::min(low[a], p[a] - 1);
                    high[a] = std::max(high[a], p[a] + 1);
                }
        std::vector<const Tri*> candidates;
        for (const Tri& tri : tris) {
            if (tri.polygon == number) continue;
            bool outside = false;
            for (int a = 0; a < 3; a++)
                outside = outside || std::max({tri.a[a], tri.b[a], tri.c[a]}) < low[a] ||
                          std::min({tri.a[a], tri.b[a], tri.c[a]}) > high[a];
            if (!outside) candidates.push_back(&tri);
        }
        for (const auto& e : eyes)
            for (const auto& t : targets)
                if (!Blocked(e, t, candidates)) return true;
        return false;
    }
};

TEST(PvsSightTest, DenseBruteForceFindsNothingMissingFromUncutSets) {
    // 9 x 9 eyes at four heights, 9 x 9 targets, every triangle for every segment. From
    // the top of a lone wall block floors are seen over the block's edge at a grazing
    // angle, often only along their far sides.
    struct Case {
        std::vector<std::string> level;
        bool thorough;
    } cases[] = {
        {DOORWAY, false},
        {{"..#..", "..=..", "#...#", "..#.."}, false},
        {{"#.###", "#...#", "###.#", "#...."}, false},
        {{"...##", ".=...", "..#..", "#...."}, false},
        {{"...##", ".=...", "..#..", "#...."}, true},
    };
    for (size_t l = 0; l < std::size(cases); l++) {
        SCOPED_TRACE(l);
        BuildLevel(cases[l].level);
        const Reference reference;
        PvsSightOptions options;
        options.thorough = cases[l].thorough;
        const PvsSightSets sets = Build(options);
        int hidden = 0;
        for (int f = 0; f < doc.numFloors; f++) {
            const std::vector<uint16_t> sight = SightRun(sets, f);
            if (sight.size() > static_cast<size_t>(PVS_MAX_VISIBLE)) continue;
            for (uint16_t number : NearbyRun(f)) {
                if (std::find(sight.begin(), sight.end(), number) != sight.end()) continue;
                hidden++;
                EXPECT_FALSE(reference.Sees(f, number, 9, 4))
                    << "floor " << f << " misses polygon " << number;
            }
        }
        EXPECT_GT(hidden, 0) << "the level hides something";
    }
}

TEST(PvsSightTest, TheGridAnswersAsTheBruteForceWithTheSameSampling) {
    std::mt19937 rng(21);
    for (int trial = 0; trial < 3; trial++) {
        SCOPED_TRACE(trial);
        BuildLevel(RandomLevel(rng, 7, 6));
        const Reference reference;
        const PvsSightSets sets = Build();
        for (int f = 0; f < doc.numFloors; f++) {
            const std::vector<uint16_t> sight = SightRun(sets, f);
            for (uint16_t number : NearbyRun(f)) {
                const bool kept = std::find(sight.begin(), sight.end(), number) != sight.end();
                EXPECT_EQ(kept, reference.Sees(f, number, 3, 2)) << "floor " << f << ", polygon " << number;
            }
        }
    }
}

TEST(PvsSightTest, ThoroughSamplingKeepsAtLeastWhatTheUsualOneKeeps) {
    std::mt19937 rng(9);
    BuildLevel(RandomLevel(rng, 10, 8));
    const PvsSightSets usual = Build();
    PvsSightOptions thorough;
    thorough.thorough = true;
    const PvsSightSets more = Build(thorough);
    size_t usualTotal = 0, moreTotal = 0;
    for (int f = 0; f < doc.numFloors; f++) {
        const std::vector<uint16_t> a = SightRun(usual, f), b = SightRun(more, f);
        for (uint16_t number : a)
            EXPECT_NE(std::find(b.begin(), b.end(), number), b.end())
                << "floor " << f << ", polygon " << number;
        usualTotal += a.size();
        moreTotal += b.size();
    }
    EXPECT_GE(moreTotal, usualTotal);
}

TEST(PvsSightTest, HigherEyesSeeOverALedge) {
    // A ledge 256 high between two rows: eyes at 100..200 do not see over it, at 300..400 they do.
    BuildLevel({"...=...", "...=..."});
    PvsSightOptions low, high;
    high.eyeLow = 300;
    high.eyeHigh = 400;
    const std::vector<uint16_t> lowRun = SightRun(Build(low), FloorAt(2, 0));
    const std::vector<uint16_t> highRun = SightRun(Build(high), FloorAt(2, 0));
    const int across = FloorAt(6, 0);
    EXPECT_EQ(std::find(lowRun.begin(), lowRun.end(), across), lowRun.end());
    EXPECT_NE(std::find(highRun.begin(), highRun.end(), across), highRun.end());
}

TEST(PvsSightTest, ABlocksTopSeesTheGroundAroundButNotItsOwnSides) {
    // The block's sides hang below the edges of its top, facing away: an eye above the
    // top sees them only through the top itself. The ground beyond the edges is seen.
    for (const char* block : {"=", "#"}) {
        SCOPED_TRACE(block);
        BuildLevel({"...", std::string(".") + block + ".", "..."});
        const int top = FloorAt(1, 1);
        const std::vector<uint16_t> sight = SightRun(Build(), top);
        auto kept = [&](int number) { return std::find(sight.begin(), sight.end(), number) != sight.end(); };
        for (int c = 0; c < 3; c++)
            for (int r = 0; r < 3; r++)
                EXPECT_TRUE(kept(FloorAt(c, r))) << "the floor at " << c << ", " << r;
        const std::vector<uint16_t> nearby = NearbyRun(top);
        int sides = 0;
        for (uint16_t number : nearby)
            if (number >= doc.numFloors) {
                sides++;
                EXPECT_FALSE(kept(number)) << "wall " << number - doc.numFloors;
            }
        EXPECT_GE(sides, 4) << "every wall here is a side of the block";
    }
}

TEST(PvsSightTest, SegmentsStopAtWallsAndPassOverThem) {
    BuildLevel(TWO_ROOMS);
    // From the west room's middle, at 150 above the floor, to the east room's middle.
    EXPECT_FALSE(PvsSegmentClear(1200, -150, 900, 4200, -150, 900, -1, -1));
    // Above the block's top (384 high).
    EXPECT_TRUE(PvsSegmentClear(1200, -500, 900, 4200, -500, 900, -1, -1));
    // Along the west room only.
    EXPECT_TRUE(PvsSegmentClear(300, -150, 300, 2100, -150, 1500, -1, -1));
}

TEST(PvsSightTest, ThreadsGiveTheSameSetsAndProgressCanCancel) {
    std::mt19937 rng(3);
    BuildLevel(RandomLevel(rng, 14, 12));
    const PvsSightSets one = Build(PvsSightOptions(), 1);
    const PvsSightSets three = Build(PvsSightOptions(), 3);
    EXPECT_EQ(one.start, three.start);
    EXPECT_EQ(one.numbers, three.numbers);

    int lastDone = -1, calls = 0;
    PvsSightSets sets;
    EXPECT_TRUE(BuildSightSets(PvsSightOptions(), sets, [&](int done, int total) {
        EXPECT_EQ(total, doc.numFloors);
        EXPECT_GE(done, lastDone);
        lastDone = done;
        calls++;
        return true;
    }));
    EXPECT_EQ(lastDone, doc.numFloors) << "the last report says all is done";
    EXPECT_GE(calls, 2);

    EXPECT_FALSE(BuildSightSets(PvsSightOptions(), sets, [](int, int) { return false; }));
    EXPECT_EQ(sets.numbers.size(), 0u);
}

// A host that counts the progress reports and cancels when told to.
class ProgressHost : public RecordingHost {
  public:
    ProgressHost() : previous_(SetHost(this)) {}
    ~ProgressHost() override { SetHost(previous_); }
    void ProgressBegin(const char* task) override {
        begun++;
        this->task = task;
    }
    bool ProgressStep(int, int) override { return !cancel; }
    void ProgressEnd() override { ended++; }
    int begun = 0, ended = 0;
    bool cancel = false;
    std::string task;

  private:
    Host* previous_;
};

TEST(PvsSightTest, CurrentSetsAreBuiltAgainOnlyWhenTheGeometryOrSamplingChanges) {
    ProgressHost host;
    BuildLevel(DOORWAY);
    ForgetSightSets();
    const PvsSightSets* first = CurrentSightSets(PvsSightOptions());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(host.begun, 1);
    EXPECT_EQ(host.ended, 1);
    EXPECT_EQ(host.task, "Finding the visible sets in sight");
    // Textures and selection do not matter.
    doc.floors[0].TexId = 0;
    EXPECT_EQ(CurrentSightSets(PvsSightOptions()), first);
    EXPECT_EQ(BuiltSightSets(PvsSightOptions()), first);
    EXPECT_EQ(host.begun, 1);
    // Other sampling, then a height, build again.
    PvsSightOptions thorough;
    thorough.thorough = true;
    EXPECT_EQ(BuiltSightSets(thorough), nullptr);
    ASSERT_NE(CurrentSightSets(thorough), nullptr);
    EXPECT_EQ(host.begun, 2);
    doc.vertices[doc.floors[FloorAt(4, 1)].vertexIndex[0]].y = -384;
    EXPECT_EQ(BuiltSightSets(thorough), nullptr);
    ASSERT_NE(CurrentSightSets(thorough), nullptr);
    EXPECT_EQ(host.begun, 3);
    // Cancelling answers nothing and keeps nothing.
    host.cancel = true;
    EXPECT_EQ(CurrentSightSets(PvsSightOptions()), nullptr);
    EXPECT_EQ(host.ended, 4);
    EXPECT_EQ(BuiltSightSets(PvsSightOptions()), nullptr);
}

TEST(PvsSightTest, SettingsTextsAreReadOrToldWhatIsWrong) {
    struct Row {
        VisibleSetsTexts texts;
        bool read;
        PvsBuilder builder;
        int low, high;
        bool thorough;
        const char* problem;
    } rows[] = {
        {{"Nearby", "100", "200", "0"}, true, PVS_BUILDER_NEARBY, 100, 200, false, ""},
        {{"Nearby and in sight", "50", "50", "1"}, true, PVS_BUILDER_SIGHT, 50, 50, true, ""},
        {{"Nearby and in sight", "1", "4000", "0"}, true, PVS_BUILDER_SIGHT, 1, 4000, false, ""},
        {{"nearby", "100", "200", "0"}, false, {}, 0, 0, false, "VisibleSets is \"nearby\""},
        {{"Nearby", "0", "200", "0"}, false, {}, 0, 0, false, "the lowest eye \"0\" is not a whole number"},
        {{"Nearby", "100", "4001", "0"}, false, {}, 0, 0, false, "the highest eye \"4001\""},
        {{"Nearby", "10x", "200", "0"}, false, {}, 0, 0, false, "the lowest eye \"10x\""},
        {{"Nearby", "", "200", "0"}, false, {}, 0, 0, false, "the lowest eye \"\""},
        {{"Nearby", "300", "200", "0"},
         false,
         {},
         0,
         0,
         false,
         "the lowest eye (300) is above the highest (200)"},
        {{"Nearby", "100", "200", "yes"}, false, {}, 0, 0, false, "VisibleSetsThorough is \"yes\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.texts.builder + " " + row.texts.eyeLow + " " + row.texts.eyeHigh + " " +
                     row.texts.thorough);
        PvsBuilder builder = PVS_BUILDER_SIGHT;
        PvsSightOptions options;
        options.eyeLow = 7;
        std::string problem;
        EXPECT_EQ(ParseVisibleSetsSettings(row.texts, &builder, &options, &problem), row.read);
        if (!row.read) {
            EXPECT_NE(problem.find(row.problem), std::string::npos) << problem;
            EXPECT_EQ(options.eyeLow, 7) << "nothing changed";
            continue;
        }
        EXPECT_EQ(builder, row.builder);
        EXPECT_EQ(options.eyeLow, row.low);
        EXPECT_EQ(options.eyeHigh, row.high);
        EXPECT_EQ(options.thorough, row.thorough);
    }
}

// Restores the builder setting at the end of a test.
struct BuilderScope {
    PvsBuilder saved = VisibleSetsBuilder;
    explicit BuilderScope(PvsBuilder b) { VisibleSetsBuilder = b; }
    ~BuilderScope() { VisibleSetsBuilder = saved; }
};

TEST(PvsSightTest, TheExportWritesTheSetsInSightSortedAndCut) {
    ScopedRecordingHost host;
    BuildLevel(DOORWAY);
    PsxExportFiles nearbyFiles, sightFiles;
    ASSERT_TRUE(BuildPsxExport(nearbyFiles));
    const int nearbyTotal = PvsTotal;
    {
        BuilderScope sight(PVS_BUILDER_SIGHT);
        ASSERT_TRUE(BuildPsxExport(sightFiles));
    }
    EXPECT_LT(PvsTotal, nearbyTotal);
    EXPECT_EQ(nearbyFiles.map.size() - sightFiles.map.size(),
              2u * static_cast<size_t>(nearbyTotal - PvsTotal))
        << "only the list is shorter";
    LevelCheckOptions options;
    options.builder = PVS_BUILDER_SIGHT;
    const uint8_t* list = sightFiles.map.data() + sightFiles.map.size() - 2 * static_cast<size_t>(PvsTotal);
    for (int f = 0; f < doc.numFloors; f++) {
        FloorVisibleSet expected;
        ASSERT_TRUE(LevelCheckFloorSet(f, expected, options));
        std::vector<int> floors, walls;
        const PvsEntry& e = PvsEntries[f];
        for (int i = e.Start; i < e.Start + e.Count; i++) {
            const int number = list[2 * i] | list[2 * i + 1] << 8;
            (number < doc.numFloors ? floors : walls)
                .push_back(number < doc.numFloors ? number : number - doc.numFloors);
        }
        EXPECT_EQ(floors, expected.keptFloors) << "floor " << f;
        EXPECT_EQ(walls, expected.keptWalls) << "floor " << f;
    }
}

TEST(PvsSightTest, TheLevelCheckCountsTheChosenBuildersPlaces) {
    ScopedRecordingHost host;
    BuildLevel(TWO_ROOMS);
    LevelCheckOptions nearby, sight;
    nearby.builder = PVS_BUILDER_NEARBY;
    sight.builder = PVS_BUILDER_SIGHT;
    const PvsSightSets* sets = CurrentSightSets(sight.sight);
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(LevelCheckBudget(sight).setPlaces, static_cast<long>(sets->numbers.size()));
    long nearbyPlaces = 0;
    for (int f = 0; f < doc.numFloors; f++)
        nearbyPlaces += static_cast<long>(NearbyRun(f).size());
    EXPECT_EQ(LevelCheckBudget(nearby).setPlaces, nearbyPlaces);
    EXPECT_LT(LevelCheckBudget(sight).setPlaces, nearbyPlaces);
}

// A maze of side x side tiles (side odd) in BuildLevel's rows: corridors one tile wide
// carved by a seeded depth-first walk between wall blocks 256 high.
std::vector<std::string> MazeRows(int side, unsigned seed) {
    std::vector<std::string> rows(static_cast<size_t>(side), std::string(static_cast<size_t>(side), '='));
    std::mt19937 rng(seed);
    std::vector<std::pair<int, int>> path = {{1, 1}};
    rows[1][1] = '.';
    while (!path.empty()) {
        const auto [c, r] = path.back();
        std::vector<std::pair<int, int>> next;
        for (auto [dc, dr] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}}) {
            const int nc = c + dc, nr = r + dr;
            if (nc > 0 && nr > 0 && nc < side - 1 && nr < side - 1 && rows[nr][nc] == '=')
                next.push_back({nc, nr});
        }
        if (next.empty()) {
            path.pop_back();
            continue;
        }
        const auto [nc, nr] = next[rng() % next.size()];
        rows[(r + nr) / 2][(c + nc) / 2] = '.';
        rows[nr][nc] = '.';
        path.push_back({nc, nr});
    }
    return rows;
}

TEST(PvsSightTest, AMazeBetweenBlocksExportsWithItsSetsInSight) {
    // The tops of the blocks are never seen from the corridors below them: counting
    // them as seen through points on their top edges made the sets too many to address.
    ScopedRecordingHost host;
    BuildLevel(MazeRows(25, 1));
    ASSERT_EQ(doc.numFloors, 625);
    PsxExportFiles nearbyFiles, sightFiles;
    EXPECT_FALSE(BuildPsxExport(nearbyFiles)) << "the nearby sets do not fit";
    {
        BuilderScope sight(PVS_BUILDER_SIGHT);
        host.Clear();
        ASSERT_TRUE(BuildPsxExport(sightFiles)) << (host.messages.empty() ? "" : host.messages[0].text);
    }
    const PvsSightSets* sets = BuiltSightSets(VisibleSetsSight);
    ASSERT_NE(sets, nullptr);
    long nearbyPlaces = 0;
    for (int f = 0; f < doc.numFloors; f++)
        nearbyPlaces += static_cast<long>(NearbyRun(f).size());
    EXPECT_LE(static_cast<double>(sets->numbers.size()), 0.6 * static_cast<double>(nearbyPlaces))
        << sets->numbers.size() << " places in sight of " << nearbyPlaces << " nearby";

    // Against the dense reference: nothing left out is seen from two corridor floors and
    // from three block tops that see slivers of corridors far away along their far
    // edges (checked on every floor once; the reference takes a minute for them all).
    // Built with the address sanitizer, which runs it many times slower, one block top.
#if defined(__SANITIZE_ADDRESS__)
    const std::vector<int> floors = {FloorAt(5, 0)};
#else
    const std::vector<int> floors = {FloorAt(1, 1), FloorAt(13, 13), FloorAt(5, 0), FloorAt(16, 13),
                                     FloorAt(11, 18)};
#endif
    const Reference reference;
    int checked = 0, hidden = 0;
    for (int f : floors) {
        const std::vector<uint16_t> sight = SightRun(*sets, f);
        for (uint16_t number : NearbyRun(f)) {
            if (std::find(sight.begin(), sight.end(), number) != sight.end()) continue;
            hidden++;
            EXPECT_FALSE(reference.Sees(f, number, 9, 4)) << "floor " << f << " misses polygon " << number;
        }
        checked++;
    }
    EXPECT_GT(hidden, 20 * checked) << "the maze hides much of each nearby set";
}

} // namespace
