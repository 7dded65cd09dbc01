// finding_places_test.cpp — the level check's findings name tiles by grid cell and world
// position, walls by their edge and side, entities by name; the lists keep the indices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/floors.h"
#include "document/walls.h"
#include "export/finding_order.h"
#include "export/finding_places.h"
#include "export/level_check.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"

namespace {

void TextureAll() {
    TextureCount = 1;
    Textures[0] = TextureSlot{};
    std::strcpy(Textures[0].FileName, "stone.tim");
    Textures[0].TimFlags = TIM_MODE_16BIT;
    Textures[0].p = {640, 0, 16, 16};
    // Gives every floor and every active wall texture slot 0, so the only untextured finding comes
    // from the polygon a case marks afterwards. It loops over the counts at call time, so it must
    // run after the tiles and walls are made: a tile added later keeps the untextured state
    // AddFloorTile gives it.
    for (int f = 0; f < doc.numFloors; f++)
        doc.floors[f].textureState = TEXTURE_STATE_TEXTURED, doc.floors[f].TexId = 0;
    for (int w = 0; w < doc.numWalls; w++)
        ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED, ActiveWalls()[w].TexId = 0;
}

// The entity starts zeroed and at most sizeof name - 1 bytes are copied, so the last byte stays
// zero and ends the name. It is appended at doc.numEntities, and the index it takes is returned.
int AddEntityNamed(const char* name, float x, float z, bool light, float intensity = 1) {
    Entity e{};
    std::strncpy(e.name, name, sizeof e.name - 1);
    e.x = x, e.z = z, e.lightEnabled = light, e.intensity = intensity;
    doc.entities[doc.numEntities] = e;
    return doc.numEntities++;
}

// Runs the whole level check and formats the first finding of the wanted kind. When there is none,
// it returns a line naming the kind, so a failed comparison shows which finding was missing.
std::string LineOfKind(LevelCheckKind kind) {
    for (const LevelCheckFinding& f : CheckLevel())
        if (f.kind == kind) return LevelCheckLine(f);
    return "(no " + std::string(LevelCheckKindName(kind)) + " finding)";
}

// One place case: the trace name, a builder run on a freshly reset document, the finding kind to
// pick and the exact line expected for it.
struct PlaceCase {
    const char* name;
    std::function<void()> build;
    LevelCheckKind kind;
    const char* line;
};

const PlaceCase PLACE_CASES[] = {
    {"a tile at a negative cell",
     [] {
         // Cell numbers come from dividing by the tile size of 600: x 7200 gives 12 and z -1800
         // gives -3, hence "tile (12, -3)".
         AddFloorTile({7200, 0, -1800, 0});
         TextureAll();
         doc.floors[0].textureState = TEXTURE_STATE_UNTEXTURED;
     },
     CHECK_UNTEXTURED, "error untextured: 1 polygon has no texture: tile (12, -3) at x 7200 z -1800"},
    {"a tile off the grid lies in the cell of its smallest corner",
     [] {
         // A corner at x -10 lies in cell -1, not 0, so the cell is rounded down; z 599 stays in
         // cell 0.
         AddFloorTile({-10, 0, 599, 0});
         TextureAll();
         doc.floors[0].textureState = TEXTURE_STATE_UNTEXTURED;
     },
     CHECK_UNTEXTURED, "error untextured: 1 polygon has no texture: tile (-1, 0) at x -10 z 599"},
    {"a wall by its edge and side",
     [] {
         AddFloorTile({0, 0, 0, 0});
         // The second tile sits 128 lower, so the shared edge at x 600 gets a wall. The expected
         // line shows that the first generated wall is on that edge, named by its two ends and the
         // side it faces.
         AddFloorTile({600, -128, 0, 0});
         RegenerateWalls();
         TextureAll();
         ActiveWalls()[0].textureState = TEXTURE_STATE_UNTEXTURED;
     },
     CHECK_UNTEXTURED,
     "error untextured: 1 polygon has no texture: wall (x 600 z 0 to x 600 z 600, -x side)"},
    {"many tiles: the first eight and how many more",
     [] {
         // TextureAll is not called, so all ten tiles stay untextured. The line lists the first
         // eight places and ends with "and 2 more".
         for (int i = 0; i < 10; i++)
             AddFloorTile({static_cast<int16_t>(600 * i), 0, 0, 0});
     },
     CHECK_UNTEXTURED,
     "error untextured: 10 polygons have no texture: tiles (0, 0) at x 0 z 0, (1, 0) at x 600 z 0, (2, 0) at "
     "x "
     "1200 z 0, (3, 0) at x 1800 z 0, (4, 0) at x 2400 z 0, (5, 0) at x 3000 z 0, (6, 0) at x 3600 z 0, (7, "
     "0) "
     "at x 4200 z 0 and 2 more"},
    {"copies of one tile",
     [] {
         AddFloorTile({1800, 0, 2400, 0});
         // Slots 1 and 2 copy the whole polygon, vertex indices included, and the count is raised
         // by hand. All three therefore sit on the same corner records, reported as "3 copies" of
         // cell (3, 4) (1800 / 600, 2400 / 600).
         doc.floors[1] = doc.floors[2] = doc.floors[0];
         doc.numFloors = 3;
         TextureAll();
     },
     CHECK_DUPLICATE_TILE,
     "warning duplicate-tile: 3 copies of tile (3, 4) at x 1800 z 2400 lie on the same ground corners"},
    {"an entity by its name",
     [] {
         AddFloorTile({0, 0, 0, 0});
         TextureAll();
         AddEntityNamed("lost", 9000, -600.5f, false);
     },
     CHECK_ENTITY_OFF_FLOORS,
     "warning entity-off-floors: Entity \"lost\" at x 9000 z -600.5 stands over no floor"},
    {"an unnamed entity by its number",
     [] {
         AddFloorTile({0, 0, 0, 0});
         TextureAll();
         AddEntityNamed("here", 300, 300, false);
         // An empty name falls back to the entity's index: "here" is entity 0 and stands on the
         // tile, so only entity 1 is reported.
         AddEntityNamed("", 9000, 0, false);
     },
     CHECK_ENTITY_OFF_FLOORS, "warning entity-off-floors: Entity 1 at x 9000 z 0 stands over no floor"},
    {"a light by its name",
     [] {
         AddFloorTile({0, 0, 0, 0});
         TextureAll();
         // With intensity 0.5 the expected line gives a reach of 300. At z 3000 the light is far
         // past the only tile, which ends at z 600, so it reaches no vertex.
         AddEntityNamed("lamp", 300, 3000, true, 0.5f);
     },
     CHECK_LIGHT_REACHES_NOTHING,
     "warning light-reaches-nothing: Light \"lamp\" at x 300 z 3000 reaches no vertex (its reach is 300)"},
};

} // namespace

TEST(FindingPlacesTest, FindingsNameTheirPlaces) {
    ScopedRecordingHost host;
    for (const PlaceCase& c : PLACE_CASES) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset document, so no tile, wall or entity carries over from the
        // case before.
        ResetDocument();
        c.build();
        EXPECT_EQ(LineOfKind(c.kind), c.line);
    }
}

// The message names places; the finding's lists keep the table indices.
TEST(FindingPlacesTest, ListsKeepTheIndices) {
    ScopedRecordingHost host;
    ResetDocument();
    AddFloorTile({0, 0, 0, 0});
    AddFloorTile({600, 0, 0, 0});
    // Floors 1 and 2 share a cell, so this map gives both an untextured finding for floor 1 and a
    // duplicate-tile finding.
    AddFloorTile({600, 0, 0, 0});
    TextureAll();
    doc.floors[1].textureState = TEXTURE_STATE_UNTEXTURED;
    for (const LevelCheckFinding& f : CheckLevel()) {
        // No message may contain the word "floor": places are named as tiles, and the raw indices
        // appear only in the finding's lists.
        EXPECT_EQ(f.message.find("floor"), std::string::npos) << f.message;
        if (f.kind == CHECK_UNTEXTURED) {
            EXPECT_EQ(f.floors, std::vector<int>{1});
        }
        if (f.kind == CHECK_DUPLICATE_TILE) {
            EXPECT_EQ(f.floors, (std::vector<int>{1, 2}));
        }
    }
}

// Numbers outside the tables, a wall on no single edge and a finding without a place.
TEST(FindingPlacesTest, ItemsWithoutAPlaceFallBackToTheirNumber) {
    ScopedRecordingHost host;
    ResetDocument();
    AddFloorTile({0, 0, 0, 0});
    EXPECT_EQ(TilePlaceText(0), "tile (0, 0) at x 0 z 0");
    // Index 1 is past the single floor and -1 is negative, so both fall back to "floor N". The
    // wall table is empty here, so wall 0 also falls back.
    EXPECT_EQ(TilePlaceText(1), "floor 1");
    EXPECT_EQ(TilePlaceText(-1), "floor -1");
    EXPECT_EQ(WallPlaceText(0), "wall 0");
    EXPECT_EQ(EntityPlaceName(3, "Light"), "Light 3");
    FindingPoint point{};
    // As the expectations show, the lists are floors, walls and entities. Empty lists, or only
    // out-of-range indices (floor 5, wall 9, entity 2 before any entity exists), give no point.
    EXPECT_FALSE(FindingGroundPoint({}, {}, {}, &point));
    EXPECT_FALSE(FindingGroundPoint({5}, {9}, {2}, &point));
    // Floor 5 is skipped and floor 0 supplies the point, at x 0.
    ASSERT_TRUE(FindingGroundPoint({5, 0}, {}, {}, &point));
    EXPECT_EQ(point.x, 0);
    AddEntityNamed("far", INFINITY, 0, false);
    AddEntityNamed("nan", std::nanf(""), 0, false);
    AddEntityNamed("here", -50, 70, false);
    // The infinite and NaN entities give no point, so the expected point is the third entity's, at
    // -50, 70.
    ASSERT_TRUE(FindingGroundPoint({}, {}, {0, 1, 2}, &point));
    EXPECT_EQ(point.x, -50);
    EXPECT_EQ(point.z, 70);
}

// The window's three orders over one map: a duplicate tile at the far corner, an
// untextured tile near the origin, an entity in between and a full-table warning
// without a place.
TEST(FindingPlacesTest, FindingsSortByKindSeverityOrPlace) {
    ScopedRecordingHost host;
    ResetDocument();
    AddFloorTile({0, 0, 0, 0});
    AddFloorTile({3000, 0, 3000, 0});
    TextureAll();
    // Floor 1 at the far corner is copied into slot 2, which makes the duplicate; floor 0 at the
    // origin is the untextured one.
    doc.floors[2] = doc.floors[1];
    doc.numFloors = 3;
    doc.floors[0].textureState = TEXTURE_STATE_UNTEXTURED;
    AddEntityNamed("between", 1200, 1200, false);
    // A NaN position leaves entity 1 with no place, so the place order puts it last.
    AddEntityNamed("nowhere", NAN, 0, false);
    auto kinds = [](FindingOrder order) {
        // Each order re-runs the check, so every sort starts from the check's own order, not from
        // the previous sort.
        std::vector<LevelCheckFinding> findings = CheckLevel();
        SortFindings(findings, order);
        std::vector<std::string> names;
        for (const LevelCheckFinding& f : findings)
            names.push_back(std::string(LevelCheckKindName(f.kind)) +
                            (f.entities.empty() ? "" : " " + std::to_string(f.entities[0])));
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(kinds(ORDER_SEVERITY),
              (Names{"untextured", "entity-off-floors 0", "entity-off-floors 1", "duplicate-tile"}));
    EXPECT_EQ(kinds(ORDER_KIND),
              (Names{"untextured", "entity-off-floors 0", "entity-off-floors 1", "duplicate-tile"}));
    // By place, entity 0 at 1200, 1200 comes before the duplicate tile at 3000, 3000, and the
    // placeless entity 1 comes after both.
    EXPECT_EQ(kinds(ORDER_PLACE),
              (Names{"untextured", "entity-off-floors 0", "duplicate-tile", "entity-off-floors 1"}));
    // By kind, a warning of an earlier kind comes before an error of a later one.
    std::vector<LevelCheckFinding> mixed = {
        {CHECK_SET_CUT, CHECK_WARNING, "cut", {}, {}, {}, {}, {}},
        {CHECK_TEXTURE_DEPTH, CHECK_ERROR, "depth", {}, {}, {}, {}, {}},
    };
    // Kind order puts the earlier kind first even though it is only a warning; severity order then
    // moves the error ahead.
    SortFindings(mixed, ORDER_KIND);
    EXPECT_EQ(mixed[0].message, "cut");
    SortFindings(mixed, ORDER_SEVERITY);
    EXPECT_EQ(mixed[0].message, "depth");
}
