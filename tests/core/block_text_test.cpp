// block_text_test.cpp — the clipboard's text form of a block: written and read back
// exactly, and any other text refused with a reason.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>

#include "document/block_text.h"

namespace {

// Builds a block at the edges of what the text form must carry, then checks that writing and
// reading it gives the same text and values, and that broken text is refused. The round trip
// writes the read-back block again and compares text, so every field must survive. The refusal
// test changes one spot of the sample's text per case, then checks that the read fails, leaves the
// output block with no tiles and gives an error containing an expected phrase.
Block SampleBlock() {
    Block b;
    b.originX = -1200, b.originZ = 3000;
    b.width = 2, b.depth = 3;
    BlockTile t = {};
    t.cellX = 1, t.cellZ = 2;
    // Both ends of the 16-bit range, so widening or clipping of heights shows.
    t.height[0] = -32768, t.height[1] = 32767, t.height[2] = -64, t.height[3] = 0;
    t.textureState = 1, t.texId = 5;
    // Space, quote and backslash in one name test the quoting and escaping of names.
    t.texture = "dir with space/quote\"and\\slash.tim";
    // One third and 1e-300 only compare equal after reading if doubles are written at full
    // precision.
    t.uv[0] = {0.1, 1.0 / 3.0}, t.uv[1] = {1e-300, -2.5}, t.uv[2] = {1, 1}, t.uv[3] = {0, 1};
    t.colour[0] = 128, t.colour[1] = 254, t.colour[2] = 200;
    b.tiles.push_back(t);
    // The second tile reuses t with an empty texture name and texId -1, a tile with no texture.
    t.cellX = 0, t.cellZ = 0, t.texture = "", t.textureState = 4, t.texId = -1;
    b.tiles.push_back(t);
    BlockWall w = {};
    // Only three corners count, yet all four are filled; the round trip checks z[3] as -597, so
    // the fourth is kept too.
    w.cornerCount = 3;
    for (int k = 0; k < 4; ++k)
        w.x[k] = 600 * k, w.y[k] = -128 * k, w.z[k] = -600 + k;
    w.frontX = -1, w.frontZ = 1;
    w.textureState = 1, w.texId = 2, w.texture = "metal.tim";
    w.uv[0] = {0.125, 0.75};
    w.colour[1] = 7;
    b.walls.push_back(w);
    BlockEntity e = {};
    std::strcpy(e.record.name, "light \"one\"");
    // The entity's x and z are doubles on BlockEntity while y and the colours are floats in the
    // record; each kind must round-trip exactly.
    e.x = 300.1, e.z = -0.000001, e.record.y = -123.456f;
    e.record.lightEnabled = 1;
    e.record.red = 0.1f, e.record.green = 0.2f, e.record.blue = 1.0f / 3.0f, e.record.intensity = 2.5f;
    b.entities.push_back(e);
    return b;
}

TEST(BlockTextTest, ABlockWrittenAndReadBackIsTheSame) {
    const Block b = SampleBlock();
    const std::string text = BlockToText(b);
    EXPECT_TRUE(LooksLikeBlockText(text));
    Block back;
    std::string error;
    ASSERT_TRUE(BlockFromText(text, &back, &error)) << error;
    // Writing the read-back block must give the first text byte for byte.
    EXPECT_EQ(BlockToText(back), text);
    EXPECT_EQ(back.originX, b.originX);
    EXPECT_EQ(back.depth, 3);
    ASSERT_EQ(back.tiles.size(), 2u);
    EXPECT_EQ(back.tiles[0].texture, b.tiles[0].texture);
    EXPECT_EQ(back.tiles[0].height[0], -32768);
    EXPECT_EQ(back.tiles[0].uv[0].v, 1.0 / 3.0);
    EXPECT_EQ(back.tiles[0].uv[1].u, 1e-300);
    EXPECT_EQ(back.tiles[1].texId, -1);
    ASSERT_EQ(back.walls.size(), 1u);
    EXPECT_EQ(back.walls[0].z[3], -597);
    EXPECT_EQ(back.walls[0].frontX, -1);
    ASSERT_EQ(back.entities.size(), 1u);
    EXPECT_STREQ(back.entities[0].record.name, "light \"one\"");
    EXPECT_EQ(back.entities[0].x, 300.1);
    EXPECT_EQ(back.entities[0].z, -0.000001);
    EXPECT_EQ(back.entities[0].record.y, -123.456f);
    EXPECT_EQ(back.entities[0].record.blue, 1.0f / 3.0f);
    // Windows line ends and blank lines read the same.
    std::string crlf;
    // Each newline becomes "\r\n\r\n": a CR before every line end plus an empty line after it.
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n\r\n") : std::string(1, c);
    ASSERT_TRUE(BlockFromText(crlf, &back, &error)) << error;
    EXPECT_EQ(BlockToText(back), text);
}

// The largest floats and doubles are finite and read back as they were written.
TEST(BlockTextTest, TheLargestStoredValuesReadBack) {
    Block b = SampleBlock();
    // FLT_MAX and DBL_MAX are finite, so the reader must accept them rather than treat them as
    // overflow.
    b.entities[0].record.y = FLT_MAX;
    b.entities[0].record.intensity = -FLT_MAX;
    b.tiles[0].uv[2] = {DBL_MAX, -DBL_MAX};
    Block back;
    std::string error;
    ASSERT_TRUE(BlockFromText(BlockToText(b), &back, &error)) << error;
    EXPECT_EQ(back.entities[0].record.y, FLT_MAX);
    EXPECT_EQ(back.entities[0].record.intensity, -FLT_MAX);
    EXPECT_EQ(back.tiles[0].uv[2].u, DBL_MAX);
    EXPECT_EQ(back.tiles[0].uv[2].v, -DBL_MAX);
}

TEST(BlockTextTest, OtherTextIsRefusedWithAReason) {
    const std::string good = BlockToText(SampleBlock());
    // The first match of from is replaced, and from must occur in the good text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"plain text", "hello", "not a block"},
        {"empty", "", "not a block"},
        {"another header", "mapedit block 2\nend\n", "not a block"},
        {"cut short", good.substr(0, good.size() / 2), ""},
        {"no end line", replaced("end\n", ""), "before its \"end\""},
        {"height past 16 bits", replaced("heights -32768", "heights -32769"), "line 4: height"},
        {"cell outside the size", replaced("tile 1 2", "tile 2 2"), "line 4: cell x"},
        {"two tiles on a cell", replaced("tile 0 0", "tile 1 2"), "line 5: a second tile"},
        {"a word too many", replaced("size 2 3", "size 2 3 4"), "line 2: unexpected \"4\""},
        {"not a number", replaced("uv 0.10000000000000001", "uv x"), "line 4: u \"x\""},
        {"a name not closed", replaced("texture \"metal.tim\"", "texture \"metal.tim"), "not closed"},
        {"no tiles", "mapedit block 1\nsize 1 1\norigin 0 0\nend\n", "no tiles"},
        {"a tile before the size", "mapedit block 1\ntile 0 0\n", "before the size"},
        {"unknown record", replaced("end\n", "door 1 2\nend\n"), "\"door\" is not expected"},
        {"a wall of five corners", replaced("wall 3", "wall 5"), "corner count"},
        {"an empty entity name", replaced("entity \"light \\\"one\\\"\"", "entity \"\""), "entity name"},
        // Finite as a double, infinite once stored in the entity's floats.
        {"a height no float holds", replaced("-123.456001", "1e39"), "line 7: y \"1e39\" is too large"},
        {"a colour no float holds", replaced("colour 0.100000001", "colour -3.5e38"), "red \"-3.5e38\""},
        {"an intensity past the floats", replaced("intensity 2.5", "intensity 1e300"), "intensity \"1e300\""},
        {"u infinite", replaced("uv 0.10000000000000001", "uv 1e309"), "line 4: u \"1e309\""},
        {"v written inf", replaced("0.33333333333333331", "inf"), "line 4: v \"inf\""},
        {"u not a number", replaced("uv 0.125", "uv nan"), "u \"nan\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a filled block shows that a failed read leaves no tiles behind.
        Block b = SampleBlock();
        std::string error;
        EXPECT_FALSE(BlockFromText(c.text, &b, &error));
        EXPECT_TRUE(b.tiles.empty());
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

} // namespace
