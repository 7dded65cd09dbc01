// recent_maps_test.cpp — the recent maps list: newest first, no path twice, at most
// eight, and its settings text.
#include <gtest/gtest.h>

#include "base/recent_maps.h"

namespace {

using List = std::vector<std::string>;

// Each case adds one path to a starting list: it goes first, an earlier copy is removed rather
// than kept, the oldest falls off past eight, and an empty path or one holding a line break leaves
// the list as it was.
TEST(RecentMapsTest, NewestFirstOnceEachAtMostEight) {
    struct Case {
        const char* name;
        List before;
        std::string path;
        List after;
    };
    const Case cases[] = {
        {"first map", {}, "/m/a.map", {"/m/a.map"}},
        {"a new one goes first", {"/m/a.map", "/m/b.map"}, "/m/c.map", {"/m/c.map", "/m/a.map", "/m/b.map"}},
        {"a listed one moves first",
         {"/m/a.map", "/m/b.map", "/m/c.map"},
         "/m/c.map",
         {"/m/c.map", "/m/a.map", "/m/b.map"}},
        {"the ninth drops the oldest",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"},
         "/9",
         {"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
        {"a listed one in a full list keeps all others",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"},
         "/8",
         {"/8", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
        {"no path", {"/1"}, "", {"/1"}},
        {"a line break cannot be kept", {"/1"}, "/a\nb.map", {"/1"}},
    };
    // Each case is traced by name so a failing row is reported on its own.
    for (const Case& c : cases)
        EXPECT_EQ(WithRecentMap(c.before, c.path), c.after) << c.name;
}

TEST(RecentMapsTest, SettingsTextRoundTripsAndIsReadSafely) {
    // Spaces, semicolons and commas survive the round trip, so only line breaks separate entries
    // in the text.
    const List list = {"/home/me/levels/a b.map", "/tmp/x;y,z.map", "relative.map"};
    EXPECT_EQ(RecentMapsFromText(RecentMapsText(list)), list);
    EXPECT_EQ(RecentMapsText({}), "");
    EXPECT_EQ(RecentMapsFromText(""), List{});
    // Reading skips blank lines and keeps the first of a repeated path, here giving two entries
    // from five lines.
    EXPECT_EQ(RecentMapsFromText("\n/a\n\n/a\n/b\n"), (List{"/a", "/b"}));
    // Ten lines are cut to the limit when read, as adding a ninth path is.
    EXPECT_EQ(RecentMapsFromText("1\n2\n3\n4\n5\n6\n7\n8\n9\n10").size(), size_t(RECENT_MAP_LIMIT));
}

} // namespace
