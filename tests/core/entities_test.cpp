// entities_test.cpp — storing, copying and deleting entities; reading field numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/entities.h"
#include "document/map_document.h"
#include "tests/support/recording_host.h"

namespace {

// Each test starts from a reset document, with a recording host that catches every message shown.
class EntitiesTest : public ::testing::Test {
protected:
    ScopedRecordingHost host;
    void SetUp() override { ResetDocument(); }

    // Builds an entity with only an id and a name set. Value initialization leaves every other
    // field zero.
    Entity Named(const char* name, int id) {
        Entity e{};
        e.id = id;
        SetEntityName(e, name);
        return e;
    }
    // Appends with the next free id, which is the current count. The ASSERT stops the test if the
    // store is refused.
    void AddNamed(const char* name) { ASSERT_TRUE(StoreEntityRecord(Named(name, doc.numEntities), true)); }
};

// Each reader takes the longest leading number it accepts. The real reader takes a fraction and an
// exponent; the integer reader stops at '.' or 'e'. So "1e3" gives 1000 and 1, and "2.5E-1 " gives
// 0.25 and 2.
TEST(ParseLeadingNumbers, ReadsTheLeadingNumberOnly) {
    struct Row {
        const char* text;
        float real;
        int32_t integer;
    } rows[] = {
        {"1200.00", 1200.0f, 1200},
        {"  -128.5xyz", -128.5f, -128},
        {"+3", 3.0f, 3},
        {"1e3", 1000.0f, 1},
        {"2.5E-1 ", 0.25f, 2},
        {"7e", 7.0f, 7},   // an exponent without digits is not read
        {"7e+", 7.0f, 7},
        {".5", 0.5f, 0},
        {"-.5", -0.5f, 0},
        {"5.", 5.0f, 5},
        {"abc", 0.0f, 0},
        {"", 0.0f, 0},
        {"-", 0.0f, 0},
        {".", 0.0f, 0},
        {"0x1A", 0.0f, 0},  // hexadecimal is not a number here: "0" then stop
        {"inf", 0.0f, 0},
        {"nan", 0.0f, 0},
        {"1,5", 1.0f, 1},  // the decimal point is always '.'
        {"99999999999", 99999999999.0f, INT32_MAX},
        {"-99999999999", -99999999999.0f, INT32_MIN},
    };
    // The last two rows show the integer clamped to the int32 range, while the real keeps the full
    // magnitude.
    for (const Row& row : rows) {
        EXPECT_FLOAT_EQ(ParseLeadingReal(row.text), row.real) << '"' << row.text << '"';
        EXPECT_EQ(ParseLeadingInteger(row.text), row.integer) << '"' << row.text << '"';
    }
    // A null text reads as zero. An exponent beyond the float range clamps to the largest finite
    // float, and one far below it reads as zero.
    EXPECT_EQ(ParseLeadingReal(nullptr), 0.0f);
    EXPECT_EQ(ParseLeadingReal("1e999"), 3.40282347e+38f);  // clamped, never infinite
    EXPECT_EQ(ParseLeadingReal("1e-999"), 0.0f);
}

// The field is filled with 'x' first, so the test shows that the setter writes the terminator at
// index 19. For a short name, it also zeroes bytes 4 to 19 instead of leaving the old bytes.
TEST(EntityName, KeepsNineteenCharactersAndATerminator) {
    Entity e{};
    std::memset(e.name, 'x', sizeof e.name);
    SetEntityName(e, "ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters
    EXPECT_EQ(std::string(e.name), "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(e.name[19], '\0');
    SetEntityName(e, "Lamp");
    EXPECT_EQ(std::string(e.name), "Lamp");
    for (int k = 4; k < 20; ++k) EXPECT_EQ(e.name[k], '\0') << k;
}

// An add (true) appends at numEntities and stores the record byte for byte. An edit (false)
// overwrites the slot named by the id, without changing the count and without any message.
TEST_F(EntitiesTest, StoreAddsAtTheEndAndEditsInPlace) {
    Entity light = Named("Torch", 0);
    light.x = 1200;
    light.y = -128;
    light.z = -600;
    light.lightEnabled = 1;
    light.red = 1;
    light.intensity = 2;
    ASSERT_TRUE(StoreEntityRecord(light, true));
    EXPECT_EQ(doc.numEntities, 1);
    EXPECT_EQ(std::memcmp(&doc.entities[0], &light, sizeof light), 0);

    Entity edited = doc.entities[0];
    edited.x = 5;
    SetEntityName(edited, "Brazier");
    ASSERT_TRUE(StoreEntityRecord(edited, false));
    EXPECT_EQ(doc.numEntities, 1);
    EXPECT_EQ(doc.entities[0].x, 5.0f);
    EXPECT_STREQ(doc.entities[0].name, "Brazier");
    EXPECT_TRUE(host.messages.empty());
}

// An empty name is refused before anything is stored, with exactly one warning owned by the frame.
TEST_F(EntitiesTest, EmptyNameIsRefusedWithTheWarning) {
    ASSERT_FALSE(StoreEntityRecord(Named("", 0), true));
    EXPECT_EQ(doc.numEntities, 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "You have not given this entity a name.. doofus!");
    EXPECT_EQ(host.messages[0].caption, "Stupid User Error");
    EXPECT_EQ(host.messages[0].icon, ICON_WARNING);
    EXPECT_TRUE(host.messages[0].ownedByFrame);
}

// An add needs the id to equal the count, which is 1 here; an edit needs an existing slot. Each of
// the three refusals shows one message, and slot 5 stays untouched.
TEST_F(EntitiesTest, StoreRefusesIdsOutsideTheTable) {
    AddNamed("A");
    host.Clear();
    Entity stray = Named("B", 5);
    EXPECT_FALSE(StoreEntityRecord(stray, false));  // no entity 5 to edit
    EXPECT_FALSE(StoreEntityRecord(stray, true));   // not the next free slot
    stray.id = -1;
    EXPECT_FALSE(StoreEntityRecord(stray, false));
    EXPECT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(doc.numEntities, 1);
    EXPECT_EQ(doc.entities[5].name[0], '\0');
}

// With MAX_ENTITIES stored, both the add and the copy fail with a message each, and the second is
// captioned as a full table.
TEST_F(EntitiesTest, FullTableRefusesAddAndCopy) {
    for (int i = 0; i < MAX_ENTITIES; ++i) doc.entities[i] = Named("Full", i);
    doc.numEntities = MAX_ENTITIES;
    EXPECT_FALSE(StoreEntityRecord(Named("One more", MAX_ENTITIES), true));
    EXPECT_EQ(CopyEntity(0), -1);
    EXPECT_EQ(doc.numEntities, MAX_ENTITIES);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].caption, "Entity Table Full");
    // Editing still works when the table is full.
    EXPECT_TRUE(StoreEntityRecord(Named("Edited", MAX_ENTITIES - 1), false));
}

// Copying entity 0 appends it at index 2 with id 2, keeping its name and position. An index at or
// past the count, or a negative one, returns -1 and changes nothing.
TEST_F(EntitiesTest, CopyAppendsWithTheNextId) {
    AddNamed("Torch");
    AddNamed("Crate");
    doc.entities[0].x = 42;
    EXPECT_EQ(CopyEntity(0), 2);
    EXPECT_EQ(doc.numEntities, 3);
    EXPECT_EQ(doc.entities[2].id, 2);
    EXPECT_STREQ(doc.entities[2].name, "Torch");
    EXPECT_EQ(doc.entities[2].x, 42.0f);
    EXPECT_EQ(CopyEntity(3), -1);
    EXPECT_EQ(CopyEntity(-1), -1);
    EXPECT_EQ(doc.numEntities, 3);
}

// Deleting index 0 shifts B and C down one slot and rewrites their ids to their new indices, so
// ids stay equal to positions.
TEST_F(EntitiesTest, DeleteMovesTheRestDownAndRenumbers) {
    for (const char* n : {"A", "B", "C"}) AddNamed(n);
    ASSERT_TRUE(DeleteEntity(0));
    ASSERT_EQ(doc.numEntities, 2);
    EXPECT_STREQ(doc.entities[0].name, "B");
    EXPECT_EQ(doc.entities[0].id, 0);
    EXPECT_STREQ(doc.entities[1].name, "C");
    EXPECT_EQ(doc.entities[1].id, 1);

    ASSERT_TRUE(DeleteEntity(1));  // the last one: nothing moves
    EXPECT_EQ(doc.numEntities, 1);
    EXPECT_STREQ(doc.entities[0].name, "B");
    // Index 1 is now past the count of 1, so it is refused, as is a negative index.
    EXPECT_FALSE(DeleteEntity(1));
    EXPECT_FALSE(DeleteEntity(-1));
    EXPECT_EQ(doc.numEntities, 1);
}

}  // namespace
