// psx_export_test.cpp — the PlayStation map file and its ".tui" list, read back
// field by field from what ExportPsx writes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "document/texture_names.h"
#include "export/psx_export.h"
#include "export/pvs.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "textures/texture_library.h"

namespace {

// The caption ExportPsx uses when any polygon is untextured; the tests compare it character for
// character, so it must match exactly.
const char* const REFUSED_UNTEXTURED = "Could not export to PSX.  Untextured Polygons Present";
// The caption of the statistics message that comes before every export that goes ahead; it is
// compared exactly, so it stays spelt as the exporter spells it.
const char* const ABOUT_TO_EXPORT = "Abouy to Export to PSX.  Everything textured and correct.";

// A PlayStation map file read back.
struct PsxEntityRecord {
    // Read back as signed 16-bit values, so a position outside that range comes back wrapped, as
    // the entity test shows for z = 40000.
    int16_t x, y, z;
    uint16_t id;
    // Taken from a 20-byte field and cut at the first zero byte, or at 20 bytes when there is
    // none.
    std::string name;
};
// The file's sections in the order they are written: polygon records, vertices, one colour per
// vertex, entities, sets, then the list the sets index into.
struct PsxFile {
    std::vector<PsxPolygon> polygons;
    std::vector<MapVertex> vertices;
    // Four bytes per vertex, in the same order as the vertices, so a record's corner number
    // indexes both tables.
    std::vector<std::vector<uint8_t>> colours;
    std::vector<PsxEntityRecord> entities;
    // One Count and Start pair per set; Start is a place in the list, so it must fit 16 bits.
    std::vector<PvsEntry> sets;
    // No count precedes the list; it is whatever 16-bit numbers remain after the sets.
    std::vector<uint16_t> list;
};

// Parses the whole file; fails the test when the layout does not add up exactly.
PsxFile ParsePsx(const std::vector<uint8_t>& bytes) {
    PsxFile file;
    // Each loop also stops once the reader has failed, so a file shorter than its counts ends the
    // parse instead of filling records from nothing.
    ByteReader in(bytes.data(), bytes.size());
    uint32_t n = 0;
    // The polygon count comes first. Each record holds the box, links, corners, flags and set
    // number, the texel pairs, the texture and CLUT positions, and then eight bytes that must be
    // zero, at offsets 52 to 59.
    in.U32(n);
    for (uint32_t i = 0; i < n && !in.Failed(); i++) {
        PsxPolygon r{};
        in.I16(r.maxX), in.I16(r.minX), in.I16(r.maxZ), in.I16(r.minZ);
        for (auto& link : r.link)
            in.U16(link);
        for (auto& corner : r.corners)
            in.U16(corner);
        in.U16(r.flags), in.U16(r.pvsEntry);
        for (auto& uv : r.uv)
            in.U16(uv[0]), in.U16(uv[1]);
        in.I16(r.textureX), in.I16(r.textureY), in.I16(r.clutX), in.I16(r.clutY);
        for (int k = 0; k < 8; k++) {
            // Starts non-zero so the check cannot pass on the variable's initial value.
            uint8_t zero = 0xAA;
            in.U8(zero);
            EXPECT_EQ(zero, 0) << "polygon " << i << " byte " << 52 + k;
        }
        file.polygons.push_back(r);
    }
    // The vertex count covers two tables: the vertices of four signed 16-bit values each, then the
    // colours with no count of their own.
    uint32_t v = 0;
    in.U32(v);
    for (uint32_t i = 0; i < v && !in.Failed(); i++) {
        MapVertex vertex{};
        in.I16(vertex.x), in.I16(vertex.y), in.I16(vertex.z), in.I16(vertex.reserved);
        file.vertices.push_back(vertex);
    }
    // Uses the vertex count again, since the colour table has one entry per vertex.
    for (uint32_t i = 0; i < v && !in.Failed(); i++) {
        std::vector<uint8_t> c(4);
        in.Bytes(c.data(), 4);
        file.colours.push_back(c);
    }
    // Each entity record is x, y, z and id as 16-bit values followed by a 20-byte name.
    uint32_t e = 0;
    in.U32(e);
    for (uint32_t i = 0; i < e && !in.Failed(); i++) {
        PsxEntityRecord r{};
        // The name field need not end in a zero byte, hence the bounded strnlen below.
        char name[20];
        in.I16(r.x), in.I16(r.y), in.I16(r.z), in.U16(r.id);
        in.Bytes(name, 20);
        r.name.assign(name, strnlen(name, 20));
        file.entities.push_back(r);
    }
    // The set count; each set is read as Count, then Start.
    uint32_t sets = 0;
    in.U32(sets);
    uint32_t total = 0;
    for (uint32_t i = 0; i < sets && !in.Failed(); i++) {
        PvsEntry entry{};
        in.U16(entry.Count), in.U16(entry.Start);
        file.sets.push_back(entry);
    }
    // The list runs to the end of the file.
    EXPECT_EQ(in.Remaining() % 2, 0u);
    // The list's length comes from the bytes left: for example 16 bytes left gives 8 numbers; an
    // odd byte has already failed the check above.
    total = static_cast<uint32_t>(in.Remaining() / 2);
    for (uint32_t i = 0; i < total; i++) {
        uint16_t number = 0;
        in.U16(number);
        file.list.push_back(number);
    }
    // Any read that ran past the end, in any section, shows up here once.
    EXPECT_FALSE(in.Failed()) << "file shorter than its counts say";
    return file;
}

// Keeps the bytes as they are, with no line-ending conversion, so the list's "\r\n" endings are
// compared exactly.
std::string ReadText(const std::string& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Each test starts from an empty document and a library whose slot 0 is stone.tim, 64 x 64, 4-bit,
// with the texture folder set to a path no test creates.
class PsxExportTest : public ::testing::Test {
  protected:
    // Records every message the export shows, with its caption, text, icon and owner, in order.
    ScopedRecordingHost host;
    TempDir dir;

    void SetUp() override {
        ResetDocument();
        TextureCount = 0;
        AddTexture("stone.tim", 64, 64, 0);
        // The trailing slash is kept as given, which is why the list lines read
        // "/levels/tims//name".
        SetTextureDirectory("/levels/tims/");
    }
    // Leaves the global library empty for the tests that run after this fixture.
    void TearDown() override { TextureCount = 0; }

    // Fills the next library slot by hand. Returns its index.
    int AddTexture(const char* name, int w, int h, uint32_t flags) {
        // Writes straight into the global library at the next free index; nothing is loaded from
        // disk.
        TextureSlot& s = Textures[TextureCount];
        // Page and CLUT positions are offset by the slot index so each slot's values differ: slot
        // 2 sits at (322, 258) with its CLUT at (2, 482), which lets a record be matched to its
        // slot.
        s.p = {int16_t(320 + TextureCount), int16_t(256 + TextureCount), int16_t(w), int16_t(h)};
        s.ClutRect = {int16_t(0 + TextureCount), int16_t(480 + TextureCount), 16, 1};
        s.TimFlags = flags;
        // snprintf cuts a name too long for FileName and always ends it with a zero byte.
        std::snprintf(s.FileName, sizeof s.FileName, "%s", name);
        // The slot's TexId is its own index, the value polygons store to name it.
        s.TexId = TextureCount;
        return TextureCount++;
    }

    // Adds a textured 600 x 600 floor quad with corner (x, z), its own four vertices
    // at the given corner heights (corners in the editor's order).
    int AddFloor(int x, int z, int y0, int y1, int y2, int y3, int tex = 0) {
        // Every floor gets four new vertices, so floors never share vertices in the document; any
        // sharing in the file is the exporter's doing.
        int v = doc.numVertices;
        doc.vertices[v + 0] = {int16_t(x), int16_t(y0), int16_t(z), 0};
        doc.vertices[v + 1] = {int16_t(x + 600), int16_t(y1), int16_t(z), 0};
        doc.vertices[v + 2] = {int16_t(x + 600), int16_t(y2), int16_t(z + 600), 0};
        doc.vertices[v + 3] = {int16_t(x), int16_t(y3), int16_t(z + 600), 0};
        // White corners: a component of 1.0 becomes the colour byte 70.
        for (int k = 0; k < 4; k++)
            doc.vertexColours[v + k] = {1.0f, 1.0f, 1.0f};
        doc.numVertices += 4;
        MapPolygon& p = doc.floors[doc.numFloors];
        p = MapPolygon{};
        p.vertexCount = 4;
        for (int k = 0; k < 4; k++)
            p.vertexIndex[k] = uint16_t(v + k);
        p.textureState = TEXTURE_STATE_TEXTURED;
        p.TexId = tex;
        // The unit square's texels; on the 64 x 64 stone texture they become 0 to 63.
        p.uv[0] = {0, 0}, p.uv[1] = {1, 0}, p.uv[2] = {1, 1}, p.uv[3] = {0, 1};
        return doc.numFloors++;
    }
    int AddFlatFloor(int x, int z, int y = 0, int tex = 0) { return AddFloor(x, z, y, y, y, y, tex); }

    // Adds a textured wall with its own side vertices.
    int AddWall(std::vector<MapVertex> corners, int tex = 0) {
        // Wall corners go into the active bank's side-vertex table, not the floor vertex table.
        MapPolygon& p = ActiveWalls()[doc.numWalls];
        p = MapPolygon{};
        p.vertexCount = int32_t(corners.size());
        for (size_t k = 0; k < corners.size(); k++) {
            ActiveSideVertices()[doc.numSideVertices] = corners[k];
            // Grey walls: 0.5 becomes the colour byte 35.
            doc.sideVertexColours[doc.numSideVertices] = {0.5f, 0.5f, 0.5f};
            // Each corner gets a new side vertex, even when an earlier wall has one at the same
            // place.
            p.vertexIndex[k] = uint16_t(doc.numSideVertices++);
        }
        p.textureState = TEXTURE_STATE_TEXTURED;
        p.TexId = tex;
        return doc.numWalls++;
    }

    // The list path is the map path with its extension replaced, so both files land in the same
    // folder.
    std::string MapPath() const { return dir.File("level.psx"); }
    std::string TuiPath() const { return dir.File("level.tui"); }

    // A failed export fails the test but the parse still runs on whatever file is there.
    PsxFile Export() {
        EXPECT_TRUE(ExportPsx(MapPath().c_str()));
        return ParsePsx(ReadBytes(MapPath()));
    }
};

// A 4 x 4 grid of level floors: neighbours link, shared corners are written once, and only outer
// sides are pulled in.
TEST_F(PsxExportTest, FlatGridSharesVerticesAndLinksNeighbours) {
    // Floor f = row * 4 + col covers x = col * 600 .. +600, z = row * 600 .. +600.
    for (int row = 0; row < 4; row++)
        for (int col = 0; col < 4; col++)
            AddFlatFloor(col * 600, row * 600, -128);
    PsxFile file = Export();

    // 16 floors but 25 vertices: a 5 x 5 grid of corners, so corners shared by neighbouring floors
    // were merged.
    ASSERT_EQ(file.polygons.size(), 16u);
    EXPECT_EQ(file.vertices.size(), 25u);
    for (int row = 0; row < 4; row++) {
        for (int col = 0; col < 4; col++) {
            int f = row * 4 + col;
            const PsxPolygon& r = file.polygons[f];
            SCOPED_TRACE("floor " + std::to_string(f));
            // For example floor 5 (row 1, column 1) links +x to 6, -x to 4, +z to 9 and -z to 1; a
            // side on the grid's border has no link.
            EXPECT_EQ(r.link[LINK_PLUS_X], col < 3 ? f + 1 : PSX_NO_LINK);
            EXPECT_EQ(r.link[LINK_MINUS_X], col > 0 ? f - 1 : PSX_NO_LINK);
            EXPECT_EQ(r.link[LINK_PLUS_Z], row < 3 ? f + 4 : PSX_NO_LINK);
            EXPECT_EQ(r.link[LINK_MINUS_Z], row > 0 ? f - 4 : PSX_NO_LINK);
            // The box shrinks by PSX_MARGIN only on sides without a linked neighbour: column 3
            // ends at 2400 minus the margin, column 1 at 1200.
            EXPECT_EQ(r.maxX, col * 600 + 600 - (col == 3 ? PSX_MARGIN : 0));
            EXPECT_EQ(r.minX, col * 600 + (col == 0 ? PSX_MARGIN : 0));
            EXPECT_EQ(r.maxZ, row * 600 + 600 - (row == 3 ? PSX_MARGIN : 0));
            EXPECT_EQ(r.minZ, row * 600 + (row == 0 ? PSX_MARGIN : 0));
            // Level corners 1 and 3 give the level-edge flag; stone's TimFlags of 0 gives 4-bit
            // depth.
            EXPECT_EQ(r.flags, PSX_FLAG_TEXTURED | PSX_FLAG_QUAD | PSX_FLAG_LEVEL_EDGE | PSX_FLAG_DEPTH_4BIT);
            // Each floor owns the set with its own floor number.
            EXPECT_EQ(r.pvsEntry, f);
            // Record corners are the polygon's corners 3, 2, 0, 1.
            const MapVertex& c0 = file.vertices[r.corners[0]];
            const MapVertex& c3 = file.vertices[r.corners[3]];
            // Record corner 0 is polygon corner 3 at (x, z + 600); record corner 3 is polygon
            // corner 1 at (x + 600, z).
            EXPECT_EQ(c0.x, col * 600);
            EXPECT_EQ(c0.z, row * 600 + 600);
            EXPECT_EQ(c3.x, col * 600 + 600);
            EXPECT_EQ(c3.z, row * 600);
        }
    }
    // Every vertex of the grid appears once.
    for (size_t i = 0; i < file.vertices.size(); i++)
        for (size_t j = i + 1; j < file.vertices.size(); j++)
            EXPECT_FALSE(file.vertices[i].x == file.vertices[j].x &&
                         file.vertices[i].z == file.vertices[j].z);
    // One line per texture in use: FILE, the folder joined with the file name, then the name
    // upper-cased without its extension, ending in CRLF.
    EXPECT_EQ(ReadText(TuiPath()), "FILE /levels/tims//stone.tim STONE\r\n");
    // The statistics came first, owned by the frame, with the go-ahead caption.
    ASSERT_FALSE(host.messages.empty());
    // The export that succeeds shows only the statistics, first, with the go-ahead caption.
    EXPECT_EQ(host.messages[0].caption, ABOUT_TO_EXPORT);
    EXPECT_TRUE(host.messages[0].ownedByFrame);
    EXPECT_EQ(host.messages.size(), 1u);
}

// Floors touching at x = 600 but 64 apart in height are not neighbours.
TEST_F(PsxExportTest, StepBetweenFloorsCutsLinksAndPullsInBoxes) {
    AddFlatFloor(0, 0, 0);
    AddFlatFloor(600, 0, -64);
    PsxFile file = Export();
    const PsxPolygon& low = file.polygons[0];
    const PsxPolygon& high = file.polygons[1];
    // The height step cuts the link both ways, so each box is pulled in by the margin on the
    // shared side as well as on its outer side.
    EXPECT_EQ(low.link[LINK_PLUS_X], PSX_NO_LINK);
    EXPECT_EQ(high.link[LINK_MINUS_X], PSX_NO_LINK);
    EXPECT_EQ(low.maxX, 600 - PSX_MARGIN);
    EXPECT_EQ(high.minX, 600 + PSX_MARGIN);
    EXPECT_EQ(low.minX, PSX_MARGIN);
    EXPECT_EQ(high.maxX, 1200 - PSX_MARGIN);
    // Different heights at the same position are different vertices.
    EXPECT_EQ(file.vertices.size(), 8u);
}

TEST_F(PsxExportTest, ProbeOnANeighboursEdgeFindsNoLink) {
    // Containment is strict. Shifted half a tile along z, floor 0's +x probe (610, 300)
    // lies on floor 1's least-z edge and floor 1's -x probe (590, 600) on floor 0's
    // greatest-z edge; moved 10 along x, the probes (610, 300) and (600, 300) lie on
    // the other floor's least-x and greatest-x edges.
    struct Row {
        // The second floor's corner; the first floor always sits at (0, 0).
        int x, z;
    } rows[] = {{600, 300}, {610, 0}};
    for (const Row& row : rows) {
        ResetDocument();
        AddFlatFloor(0, 0);
        AddFlatFloor(row.x, row.z);
        PsxFile file = Export();
        // Neither probe is strictly inside the other floor, so no link forms in either direction.
        EXPECT_EQ(file.polygons[0].link[LINK_PLUS_X], PSX_NO_LINK) << row.x << "," << row.z;
        EXPECT_EQ(file.polygons[1].link[LINK_MINUS_X], PSX_NO_LINK) << row.x << "," << row.z;
        // Without a +x link, floor 0's box is pulled in on that side.
        EXPECT_EQ(file.polygons[0].maxX, 600 - PSX_MARGIN);
    }
    // One unit inside the box is contained.
    PsxPolygon box{};
    // A single record checked directly; the arguments after the record pointer are the record
    // count and the probe's x and z.
    box.maxX = 600, box.minX = 0, box.maxZ = 600, box.minZ = 0;
    // (1, 599) is strictly inside on both axes, so record 0 is found.
    EXPECT_EQ(FindFloorRecordContaining(&box, 1, 1, 599), 0);
    // x = 0 lies on minX, the box's edge, so no record contains it.
    EXPECT_EQ(FindFloorRecordContaining(&box, 1, 0, 300), PSX_NO_LINK);
    // z = 600 lies on maxZ, so this too is outside.
    EXPECT_EQ(FindFloorRecordContaining(&box, 1, 300, 600), PSX_NO_LINK);
}

// The level-edge flag is set only when polygon corners 1 and 3 have the same height; corners 0 and
// 2 do not count.
TEST_F(PsxExportTest, LevelEdgeFlagComparesPolygonCornersThreeAndOne) {
    // Corner heights in the editor's order 0..3.
    AddFloor(0, 0, -64, 0, -64, 0);   // corners 1 and 3 level
    // Corner 1 at -64 and corner 3 at 0 differ, so no flag, though three corners are level.
    AddFloor(1200, 0, 0, -64, 0, 0);  // corner 1 higher than corner 3
    AddFloor(2400, 0, 0, 0, 0, -128); // corner 3 higher than corner 1
    PsxFile file = Export();
    EXPECT_TRUE(file.polygons[0].flags & PSX_FLAG_LEVEL_EDGE);
    EXPECT_FALSE(file.polygons[1].flags & PSX_FLAG_LEVEL_EDGE);
    EXPECT_FALSE(file.polygons[2].flags & PSX_FLAG_LEVEL_EDGE);
}

// Texel pairs go in record corner order and are each texture side minus one times u or v,
// truncated.
TEST_F(PsxExportTest, TexelCoordinatesFollowRecordCornerOrder) {
    int f = AddFlatFloor(0, 0);
    doc.floors[f].uv[0] = {0.0, 0.0};
    doc.floors[f].uv[1] = {1.0, 0.0};
    doc.floors[f].uv[2] = {0.5, 0.5};
    doc.floors[f].uv[3] = {1.0, 1.0};
    int w = AddWall({{0, 0, 0, 0}, {600, 0, 0, 0}, {0, -128, 0, 0}});
    ActiveWalls()[w].uv[0] = {0.0, 1.0};
    ActiveWalls()[w].uv[1] = {0.999, 0.25};
    ActiveWalls()[w].uv[2] = {0.5, 0.0};
    PsxFile file = Export();
    // Record corners 3, 2, 0, 1 carry uv (1, 1), (0.5, 0.5), (0, 0) and (1, 0); 0.5 x 63 = 31.5
    // truncates to 31.
    const uint16_t floorUv[4][2] = {{63, 63}, {31, 31}, {0, 0}, {63, 0}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(file.polygons[0].uv[i][0], floorUv[i][0]) << i;
        EXPECT_EQ(file.polygons[0].uv[i][1], floorUv[i][1]) << i;
    }
    // A triangle's record corners are its corners 2, 1, 0; the fourth pair stays 0.
    const uint16_t wallUv[4][2] = {{31, 0}, {62, 15}, {0, 63}, {0, 0}};
    // Record corners 2, 1, 0 carry (0.5, 0), (0.999, 0.25) and (0, 1): 0.999 x 63 = 62.94 gives 62
    // and 0.25 x 63 = 15.75 gives 15.
    const PsxPolygon& wall = file.polygons[1];
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(wall.uv[i][0], wallUv[i][0]) << i;
        EXPECT_EQ(wall.uv[i][1], wallUv[i][1]) << i;
    }
    // A triangle is flagged as a triangle and never as a level edge.
    EXPECT_EQ(wall.flags, PSX_FLAG_TEXTURED | PSX_FLAG_TRIANGLE | PSX_FLAG_DEPTH_4BIT);
    // The unused fourth corner is 0.
    EXPECT_EQ(wall.corners[3], 0);
    // Record corner 0 is wall corner 2, the one at height -128.
    EXPECT_EQ(file.vertices[wall.corners[0]].y, -128);
    // Walls carry no box, links or set.
    EXPECT_EQ(wall.maxX, 0);
    // Only floors get boxes, links and set numbers; a wall's stay zero.
    EXPECT_EQ(wall.minX, 0);
    EXPECT_EQ(wall.link[LINK_PLUS_X], 0);
    EXPECT_EQ(wall.pvsEntry, 0);
}

// The low TimFlags value picks the depth: 0 is 4-bit, 1 is 8-bit, 2 is 16-bit; 0x9 gives the same
// as 1, so the 0x8 bit does not change it.
TEST_F(PsxExportTest, TextureDepthAndVideoMemoryAddresses) {
    struct Row {
        uint32_t timFlags;
        uint16_t depth;
    } rows[] = {{0, PSX_FLAG_DEPTH_4BIT},
                {1, PSX_FLAG_DEPTH_8BIT},
                {2, PSX_FLAG_DEPTH_16BIT},
                {0x9, PSX_FLAG_DEPTH_8BIT}};
    for (const Row& row : rows) {
        // These fill slots 1 to 4, since stone holds slot 0; hence Textures[i + 1] below.
        int t = AddTexture("t.tim", 32, 16, row.timFlags);
        // Floors 1200 apart leave a 600 gap, so none are neighbours.
        AddFlatFloor(doc.numFloors * 1200, 0, 0, t);
    }
    PsxFile file = Export();
    for (int i = 0; i < 4; i++) {
        const PsxPolygon& r = file.polygons[i];
        const TextureSlot& s = Textures[i + 1];
        // The depth sits in the flag bits 0x60.
        EXPECT_EQ(r.flags & 0x60, rows[i].depth) << i;
        EXPECT_EQ(r.textureX, s.p.x);
        EXPECT_EQ(r.textureY, s.p.y);
        EXPECT_EQ(r.clutX, s.ClutRect.x);
        EXPECT_EQ(r.clutY, s.ClutRect.y);
        // For a 32 x 16 texture, v = 1 scales to 16 - 1 = 15.
        EXPECT_EQ(r.uv[0][0], 0); // polygon corner 3 has uv (0, 1)
        EXPECT_EQ(r.uv[0][1], 15);
    }
}

// A TimFlags of 3 has no depth: the export still succeeds, warns once after the statistics, and
// writes that record with only its textured flag and texture position.
TEST_F(PsxExportTest, UnknownDepthWarnsAndLeavesThatRecordWithoutCorners) {
    int t24 = AddTexture("deep.tim", 64, 64, 3);
    AddFlatFloor(0, 0, 0, t24);
    AddFlatFloor(600, 0);
    PsxFile file = Export();
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].caption, "Unknown colour bit depth");
    EXPECT_EQ(host.messages[1].text, "");
    EXPECT_FALSE(host.messages[1].ownedByFrame);
    EXPECT_EQ(file.polygons[0].flags, PSX_FLAG_TEXTURED);
    EXPECT_EQ(file.polygons[0].textureX, Textures[t24].p.x);
    EXPECT_EQ(file.polygons[0].clutY, 0);
    // The next polygon is exported normally.
    EXPECT_EQ(file.polygons[1].flags,
              PSX_FLAG_TEXTURED | PSX_FLAG_QUAD | PSX_FLAG_LEVEL_EDGE | PSX_FLAG_DEPTH_4BIT);
    // Only the second floor's four corners reach the file; the first record added none.
    EXPECT_EQ(file.vertices.size(), 4u);
}

// Each component is multiplied by 70, truncated, and its low eight bits kept: 3.7 gives 259, which
// keeps 3; -0.1 gives -7, whose low byte is 249.
TEST_F(PsxExportTest, ColourBytesKeepLowEightBitsOfScaledComponent) {
    struct Row {
        float component;
        uint8_t byte;
    } rows[] = {{3.7f, 3}, {1.0f, 70}, {0.5f, 35}, {0.0f, 0}, {0.999f, 69}, {-0.1f, 249}};
    for (const Row& row : rows)
        EXPECT_EQ(PsxColourByte(row.component), row.byte) << row.component;

    int f = AddFlatFloor(0, 0);
    // Polygon corner 3 becomes record corner 0, whose colour is checked.
    doc.vertexColours[doc.floors[f].vertexIndex[3]] = {3.7f, 1.0f, 0.0f};
    PsxFile file = Export();
    // The fourth colour byte is always zero.
    const std::vector<uint8_t> expected = {3, 70, 0, 0};
    EXPECT_EQ(file.colours[file.polygons[0].corners[0]], expected);
}

// A wall corner at the same place as a floor corner shares the floor's vertex, and that vertex
// keeps the floor's colour.
TEST_F(PsxExportTest, WallCornerAtFloorVertexSharesItAndKeepsFloorColour) {
    int f = AddFlatFloor(0, 0, 0);
    doc.vertexColours[doc.floors[f].vertexIndex[1]] = {0.5f, 0.5f, 0.5f}; // (600, 0, 0)
    int w = AddWall({{600, 0, 0, 0}, {600, 0, 600, 0}, {600, 128, 600, 0}, {600, 128, 0, 0}});
    doc.sideVertexColours[ActiveWalls()[w].vertexIndex[0]] = {1.0f, 0.0f, 0.0f};
    PsxFile file = Export();
    // The floor's four corners plus the wall's two corners at height 128; its other two match
    // floor corners 1 and 2.
    EXPECT_EQ(file.vertices.size(), 6u);
    const PsxPolygon& wall = file.polygons[1];
    // Wall record corner 2 is its corner 0 at the floor's corner 1 (record corner 3).
    EXPECT_EQ(wall.corners[2], file.polygons[0].corners[3]);
    const std::vector<uint8_t> floorColour = {35, 35, 35, 0};
    // The floor's grey 0.5 (byte 35) wins over the wall corner's red.
    EXPECT_EQ(file.colours[wall.corners[2]], floorColour);
    // Four corners make the wall a quad.
    EXPECT_EQ(wall.flags & PSX_FLAG_QUAD, PSX_FLAG_QUAD);
}

// Entities whose lightEnabled is 1 are left out; the rest are written with positions truncated
// toward zero and ids and names cut to fit.
TEST_F(PsxExportTest, EntitiesSkipLightsAndTruncatePositions) {
    AddFlatFloor(0, 0);
    Entity marker{};
    marker.id = 0x12345;
    std::strcpy(marker.name, "start");
    marker.x = -12.7f, marker.y = 99.9f, marker.z = 40000.0f;
    Entity light{};
    light.id = 1;
    light.lightEnabled = 1;
    std::strcpy(light.name, "lamp");
    Entity other{};
    other.id = 2;
    other.lightEnabled = 2;                          // only 1 makes a light
    std::memset(other.name, 'n', sizeof other.name); // no terminator in memory
    doc.entities[0] = marker, doc.entities[1] = light, doc.entities[2] = other;
    doc.numEntities = 3;
    PsxFile file = Export();
    ASSERT_EQ(file.entities.size(), 2u);
    EXPECT_EQ(file.entities[0].x, -12);
    EXPECT_EQ(file.entities[0].y, 99);
    // 40000 does not fit 16 signed bits and comes back as -25536.
    EXPECT_EQ(file.entities[0].z, int16_t(uint16_t(40000)));
    // Only the id's low 16 bits are kept.
    EXPECT_EQ(file.entities[0].id, 0x2345);
    EXPECT_EQ(file.entities[0].name, "start");
    EXPECT_EQ(file.entities[1].id, 2);
    // A name with no terminator is written as its first 19 bytes, with a zero in the twentieth.
    EXPECT_EQ(file.entities[1].name, std::string(19, 'n'));
}

// The list names textures in the order polygons first use them, floors before walls, and leaves
// out unused slots.
TEST_F(PsxExportTest, TexturesInUseListInOrderOfFirstUse) {
    TextureCount = 0;
    int brick = AddTexture("Brick.TIM", 64, 64, 0);
    int grass = AddTexture("grass.tim", 64, 64, 0);
    int moss = AddTexture("moss.v2.tim", 64, 64, 0);
    int unused = AddTexture("unused.tim", 64, 64, 0);
    (void)unused;
    AddFlatFloor(0, 0, 0, grass);
    AddFlatFloor(600, 0, 0, brick);
    AddFlatFloor(1200, 0, 0, grass);
    AddWall({{0, 0, 0, 0}, {600, 0, 0, 0}, {0, -128, 0, 0}}, moss);
    AddWall({{0, 0, 0, 0}, {600, 0, 0, 0}, {0, -128, 0, 0}}, grass);
    Export();
    // Only the last extension is dropped before upper-casing: moss.v2.tim becomes MOSS.V2.
    EXPECT_EQ(ReadText(TuiPath()), "FILE /levels/tims//grass.tim GRASS\r\n"
                                   "FILE /levels/tims//Brick.TIM BRICK\r\n"
                                   "FILE /levels/tims//moss.v2.tim MOSS.V2\r\n");
}

// The list path replaces the extension after the last dot of the file name, or appends ".tui" when
// there is none; a dot in a folder name is ignored.
TEST_F(PsxExportTest, TexturesInUsePathAndNamesWithoutExtension) {
    struct Row {
        const char* map;
        const char* tui;
    } rows[] = {{"out/level.psx", "out/level.tui"},
                {"out/level", "out/level.tui"},
                {"out.d/level", "out.d/level.tui"},
                {"a.b/level.x.psx", "a.b/level.x.tui"}};
    for (const Row& row : rows)
        EXPECT_EQ(TexturesInUsePath(row.map), row.tui) << row.map;

    // A library name with no extension is listed whole, upper-cased.
    Textures[0].FileName[0] = '\0';
    std::strcpy(Textures[0].FileName, "rawname");
    AddFlatFloor(0, 0);
    // A map path with no extension is written as given, and its list goes beside it with ".tui"
    // added.
    std::string mapPath = dir.File("noext");
    ASSERT_TRUE(ExportPsx(mapPath.c_str()));
    EXPECT_TRUE(FileExists(mapPath));
    EXPECT_EQ(ReadText(dir.File("noext.tui")), "FILE /levels/tims//rawname RAWNAME\r\n");
}

// The statistics count floors, wall quads and wall triangles, each split into textured and
// untextured, with column-aligned numbers.
TEST_F(PsxExportTest, StatisticsTextCountsEachKind) {
    AddFlatFloor(0, 0);
    int untexturedFloor = AddFlatFloor(600, 0);
    doc.floors[untexturedFloor].textureState = TEXTURE_STATE_UNTEXTURED;
    AddWall({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}});
    AddWall({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}});
    AddWall({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}});
    int w = AddWall({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}});
    // A textureState of 2 counts as untextured.
    ActiveWalls()[w].textureState = 2; // anything but 1 is untextured
    EXPECT_EQ(ExportDetailsText(),
              "Export details.\n\nTextured Floor Quads       1\nUntextured Floor Quads      1\n\n"
              "Textured Wall Quads        2\nUntextured Wall Quads       0\n\n"
              "Textured Wall Triangles    1\nUntextured Wall Triangles   1\n\n");
}

// Any untextured polygon stops the export after the statistics: one warning whose text is the
// statistics, and no file is written.
TEST_F(PsxExportTest, UntexturedPolygonRefusesAndTouchesNoFile) {
    AddFlatFloor(0, 0);
    int w = AddWall({{0, 0, 0, 0}, {600, 0, 0, 0}, {0, -128, 0, 0}});
    ActiveWalls()[w].textureState = TEXTURE_STATE_UNTEXTURED;
    // Earlier bytes show the map file is left as it was, not emptied.
    ASSERT_TRUE(WriteBytes(MapPath(), {1, 2, 3}));
    EXPECT_FALSE(ExportPsx(MapPath().c_str()));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, REFUSED_UNTEXTURED);
    EXPECT_EQ(host.messages[0].icon, ICON_WARNING);
    EXPECT_TRUE(host.messages[0].ownedByFrame);
    EXPECT_EQ(host.messages[0].text, ExportDetailsText());
    EXPECT_EQ(ReadBytes(MapPath()), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(FileExists(TuiPath()));
}

// When either file cannot be written the export fails, says why in a second message, and leaves
// the folder as it found it.
TEST_F(PsxExportTest, AFailedWriteLeavesBothPreviousFilesAndSaysWhy) {
    AddFlatFloor(0, 0);
    // The map file's folder is missing; or the list's place is taken by a folder, with
    // or without a previous export beside it.
    struct Row {
        const char* name;
        bool previous;     // an earlier export's two files are there
        bool listFolder;   // a folder stands where the list goes
        const char* psx;   // map path, relative to the test folder
        const char* caption;
        const char* reason;
    } rows[] = {
        {"no folder", false, false, "missing/level.psx", "Could not write PSX Map file", "No such file or directory"},
        {"list is a folder", false, true, "level.psx", "Could not write PSX .TUI (textures in use) file",
         "Is a directory"},
        {"list is a folder, earlier map", true, true, "level.psx",
         "Could not write PSX .TUI (textures in use) file", "Is a directory"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir out;
        // The list path is worked out the same way ExportPsx does it.
        std::string psx = out.File(row.psx), tui = TexturesInUsePath(psx.c_str());
        if (row.previous) {
            ASSERT_TRUE(WriteBytes(psx, {1, 2, 3}));
        }
        if (row.listFolder) {
            ASSERT_EQ(mkdir(tui.c_str(), 0700), 0);
        }
        // Clears the previous row's messages so the count below covers this row alone.
        host.Clear();
        EXPECT_FALSE(ExportPsx(psx.c_str()));
        // The statistics, then the failure.
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[1].caption, row.caption);
        EXPECT_NE(host.messages[1].text.find(row.reason), std::string::npos) << host.messages[1].text;
        EXPECT_FALSE(host.messages[1].ownedByFrame);
        if (row.previous)
            EXPECT_EQ(ReadBytes(psx), (std::vector<uint8_t>{1, 2, 3}));
        else
            EXPECT_FALSE(FileExists(psx));
        int entries = 0;  // no temporary or kept copy is left behind
        for (const auto& entry : std::filesystem::directory_iterator(out.Path())) {
            (void)entry;
            ++entries;
        }
        // Only the earlier map file and the blocking folder may remain.
        EXPECT_EQ(entries, (row.previous ? 1 : 0) + (row.listFolder ? 1 : 0));
    }
}

// A map path ending in ".tui" is refused before anything is written.
TEST_F(PsxExportTest, MapPathThatIsItsOwnListPathRefuses) {
    // "level.tui" as the map path gives "level.tui" as the list's path too: the list
    // would replace the map file just written.
    AddFlatFloor(0, 0);
    // An existing file at that path must come through unchanged.
    ASSERT_TRUE(WriteBytes(TuiPath(), {1, 2, 3}));
    EXPECT_FALSE(ExportPsx(TuiPath().c_str()));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].caption, "Could not export to PSX");
    EXPECT_EQ(host.messages[1].icon, ICON_WARNING);
    // The refusal text names the clashing path.
    EXPECT_NE(host.messages[1].text.find("level.tui"), std::string::npos) << host.messages[1].text;
    EXPECT_EQ(ReadBytes(TuiPath()), (std::vector<uint8_t>{1, 2, 3}));
    // Another extension, or none, keeps the two files apart.
    for (const char* name : {"level.tu", "level"}) {
        // Messages from the refused export are dropped before each further try.
        host.messages.clear();
        // "level.tu" gets the list "level.tui" and "level" gets "level.tui" too; neither equals
        // its map path.
        EXPECT_TRUE(ExportPsx(dir.File(name).c_str())) << name;
        EXPECT_EQ(ParsePsx(ReadBytes(dir.File(name))).polygons.size(), 1u) << name;
    }
}

// A polygon whose texture slot is -1 makes the export refuse after the statistics, naming the
// texture by its kept name.
TEST_F(PsxExportTest, TextureMissingFromLibraryRefusesAfterTheStatistics) {
    AddFlatFloor(0, 0);
    int w = AddWall({{0, 0, 0, 0}, {600, 0, 0, 0}, {0, -128, 0, 0}});
    ActiveWalls()[w].TexId = -1; // its TIM file was not found when the map was loaded
    // The kept name is what the refusal message reports.
    ActiveWalls()[w].keptName = KeepTextureName("water.tim");
    EXPECT_FALSE(ExportPsx(MapPath().c_str()));
    ASSERT_EQ(host.messages.size(), 2u); // the statistics, then the refusal
    EXPECT_EQ(host.messages[0].caption, ABOUT_TO_EXPORT);
    EXPECT_EQ(host.messages[1].caption, "Could not export to PSX");
    EXPECT_NE(host.messages[1].text.find("not in the texture library: water.tim"), std::string::npos)
        << host.messages[1].text;
    // The refusal comes before any file is written.
    EXPECT_FALSE(FileExists(MapPath()));

    // With an untextured polygon too, the statistics refuse first and alone.
    host.Clear();
    // Adds an untextured floor, so the statistics themselves refuse.
    AddFlatFloor(600, 0);
    doc.floors[1].textureState = TEXTURE_STATE_UNTEXTURED;
    EXPECT_FALSE(ExportPsx(MapPath().c_str()));
    // Only the statistics refusal is shown; the library check is never reached.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, REFUSED_UNTEXTURED);
    EXPECT_FALSE(FileExists(MapPath()));
}

// 8000 vertices is the file's limit; one more refuses the export and leaves the old map file and
// no list.
TEST_F(PsxExportTest, MoreVerticesThanTheFormatHoldsRefuses) {
    // 2000 separate floors use all 8000 exported vertices; one wall corner more.
    for (int i = 0; i < MAX_FLOORS; i++)
        AddFlatFloor((i % 45) * 1300 - 29000, (i / 45) * 1300 - 29000);
    // Its corners match no floor corner, so they push the count past 8000.
    AddWall({{0, 5, 0, 0}, {600, 0, 0, 0}, {0, -128, 0, 0}});
    ASSERT_TRUE(WriteBytes(MapPath(), {9}));
    EXPECT_FALSE(ExportPsx(MapPath().c_str()));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_NE(host.messages[1].text.find("more than 8000 PlayStation vertices"), std::string::npos);
    EXPECT_EQ(ReadBytes(MapPath()), (std::vector<uint8_t>{9}));
    EXPECT_FALSE(FileExists(TuiPath()));

    // Exactly 8000 fit.
    doc.numWalls = 0;
    host.Clear();
    // Without the wall, the floors' 4 x 2000 = 8000 vertices are accepted.
    EXPECT_TRUE(ExportPsx(MapPath().c_str()));
    EXPECT_EQ(ParsePsx(ReadBytes(MapPath())).vertices.size(), 8000u);
}

TEST_F(PsxExportTest, SetStartBeyondSixteenBitsIsCompactedOrRefused) {
    // Stacked floors all see each other: each set holds one number per floor. A list
    // whose whole runs would start past 65535 is written with each run up to its cut
    // of 190; when even that starts past 65535 the export refuses, naming the floor.
    struct Case {
        // The number of floors, all stacked at (0, 0).
        int floors;
        bool exported;
        const char* refusal; // the last message when refused
    } cases[] = {
        {300, true, ""},                                           // 90000 whole, 57000 cut
        {400, false, "floor 345 would start at list place 65550"}, // 160000 whole, 76000 cut
        {2000, false, "Failed on poly 90"},                        // the whole runs fill the list first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floors);
        ResetDocument();
        // Floors stacked in one place all see each other, so every set holds every floor.
        for (int i = 0; i < c.floors; i++)
            AddFlatFloor(0, 0);
        ASSERT_TRUE(WriteBytes(MapPath(), {7}));
        host.Clear();
        EXPECT_EQ(ExportPsx(MapPath().c_str()), c.exported);
        // The list storage is freed whether the export succeeds or refuses.
        EXPECT_EQ(PvsList, nullptr) << "the list storage is released";
        if (!c.exported) {
            ASSERT_FALSE(host.messages.empty());
            EXPECT_NE(host.messages.back().text.find(c.refusal), std::string::npos)
                << host.messages.back().text;
            // A refused export leaves the old map file untouched.
            EXPECT_EQ(ReadBytes(MapPath()), (std::vector<uint8_t>{7}));
            continue;
        }
        const PsxFile file = ParsePsx(ReadBytes(MapPath()));
        ASSERT_EQ(file.sets.size(), static_cast<size_t>(c.floors));
        // Each set holds PVS_MAX_VISIBLE (190) numbers back to back: 300 x 190 = 57000 fits 16
        // bits, where 300 x 300 = 90000 would not.
        EXPECT_EQ(file.list.size(), static_cast<size_t>(c.floors) * PVS_MAX_VISIBLE);
        for (int f = 0; f < c.floors; f++) {
            EXPECT_EQ(file.sets[f].Count, PVS_MAX_VISIBLE);
            EXPECT_EQ(file.sets[f].Start, f * PVS_MAX_VISIBLE);
        }
        // Equal distances keep the gathering's order: the first 190 floors.
        for (int k = 0; k < PVS_MAX_VISIBLE; k++)
            EXPECT_EQ(file.list[static_cast<size_t>(c.floors - 1) * PVS_MAX_VISIBLE + k], k);
    }
}

// Gathering measures from each polygon's corner 0; sorting measures from its first record corner.
TEST_F(PsxExportTest, SetsAreGatheredByFirstCornerAndSortedByFirstRecordCorner) {
    // Gathering measures from each polygon's corner 0; sorting measures from its
    // first record corner (corner 3 of a quad). Floor 0's reference moves to (0, 600).
    AddFlatFloor(0, 0);    // 0: gathered at 0, sorted at 0
    AddFlatFloor(1200, 0); // 1: gathered at 1200, sorted at 1200
    AddWall({{100, 0, 0, 0}, {100, -128, 0, 0}, {3000, -128, 600, 0}, {3000, 0, 600, 0}}); // 2: 100, 3000
    AddWall({{2000, 0, 0, 0}, {2000, -128, 0, 0}, {500, -128, 600, 0}, {500, 0, 600, 0}}); // 3: 2000, 500
    AddWall({{3500, 0, 0, 0}, {3500, -128, 0, 0}, {0, -128, 600, 0}, {0, 0, 600, 0}});     // 4: not gathered
    PsxFile file = Export();
    // Only floors own sets; the walls add none.
    ASSERT_EQ(file.sets.size(), 2u);
    EXPECT_EQ(file.sets[0].Start, 0);
    ASSERT_EQ(file.sets[0].Count, 4);
    std::vector<uint16_t> first(file.list.begin(), file.list.begin() + 4);
    // Measured from floor 0's first record corner (0, 600): floor 0 at 0, wall 3 at 500, floor 1
    // at 1200, wall 2 at 3000; wall 4 is not gathered.
    EXPECT_EQ(first, (std::vector<uint16_t>{0, 3, 1, 2}));
    // The list holds every gathered number of every set, run after run.
    EXPECT_EQ(file.sets[1].Start, file.sets[0].Count);
    EXPECT_EQ(file.list.size(), size_t(file.sets[1].Start + file.sets[1].Count));
}

// An empty map is four zero counts of four bytes each, 16 bytes, and an empty list file.
TEST_F(PsxExportTest, EmptyMapWritesOnlyCounts) {
    PsxFile file = Export();
    EXPECT_TRUE(file.polygons.empty());
    EXPECT_TRUE(file.vertices.empty());
    EXPECT_TRUE(file.sets.empty());
    EXPECT_EQ(ReadBytes(MapPath()).size(), 16u);
    // The list file is still created, just empty.
    EXPECT_EQ(ReadText(TuiPath()), "");
}

// Export must not change any byte of the document, not even fields it could restore afterwards.
TEST_F(PsxExportTest, ExportLeavesTheDocumentAlone) {
    AddFlatFloor(0, 0);
    AddWall({{0, 0, 0, 0}, {600, 0, 0, 0}, {0, -128, 0, 0}});
    // A full byte copy of the document, taken before the export.
    std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(&doc),
                                reinterpret_cast<uint8_t*>(&doc) + sizeof doc);
    Export();
    EXPECT_EQ(std::memcmp(before.data(), &doc, sizeof doc), 0);
}

} // namespace
