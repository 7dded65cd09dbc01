// autosave_file_test.cpp — the autosave keeps the newest and the two previous copies.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "document/autosave_file.h"
#include "tests/support/test_files.h"

namespace {
std::vector<uint8_t> Bytes(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }
}  // namespace

TEST(AutosaveFile, CopyPathsNumberTheOlderGenerations) {
    struct {
        const char* path;
        int generation;
        const char* expected;
    } rows[] = {
        {"/d/autosave.map", 0, "/d/autosave.map"},
        {"/d/autosave.map", 1, "/d/autosave-1.map"},
        {"/d/autosave.map", 2, "/d/autosave-2.map"},
        {"/d.x/autosave", 1, "/d.x/autosave-1"},
    };
    for (const auto& row : rows) EXPECT_EQ(AutosaveCopyPath(row.path, row.generation), row.expected) << row.path;
}

TEST(AutosaveFile, EachNewContentPushesTheOlderCopiesDownAndDropsTheOldest) {
    TempDir dir;
    std::string path = dir.File("autosave.map");
    const char* contents[] = {"first", "second", "third", "fourth"};
    for (const char* c : contents) ASSERT_TRUE(WriteAutosave(path, Bytes(c)));
    EXPECT_EQ(ReadBytes(path), Bytes("fourth"));
    EXPECT_EQ(ReadBytes(AutosaveCopyPath(path, 1)), Bytes("third"));
    EXPECT_EQ(ReadBytes(AutosaveCopyPath(path, 2)), Bytes("second"));
    EXPECT_FALSE(FileExists(AutosaveCopyPath(path, 3)));
    EXPECT_FALSE(FileExists(path + ".new"));
}

TEST(AutosaveFile, AnAccidentalNewThenIdleTicksKeepsTheLastGoodCopy) {
    TempDir dir;
    std::string path = dir.File("autosave.map");
    ASSERT_TRUE(WriteAutosave(path, Bytes("good level")));
    // New, then the timer fires several times and the program closes: the same
    // empty map is autosaved again and again.
    for (int tick = 0; tick < 4; ++tick) ASSERT_TRUE(WriteAutosave(path, Bytes("empty")));
    EXPECT_EQ(ReadBytes(path), Bytes("empty"));
    EXPECT_EQ(ReadBytes(AutosaveCopyPath(path, 1)), Bytes("good level"));
}

TEST(AutosaveFile, AFailedWriteLeavesEveryCopyAsItWas) {
    TempDir dir;
    std::string path = dir.File("autosave.map");
    ASSERT_TRUE(WriteAutosave(path, Bytes("one")));
    ASSERT_TRUE(WriteAutosave(path, Bytes("two")));
    // A folder standing where the incoming file goes makes the write fail.
    std::filesystem::create_directory(path + ".new");
    std::string error;
    EXPECT_FALSE(WriteAutosave(path, Bytes("three"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadBytes(path), Bytes("two"));
    EXPECT_EQ(ReadBytes(AutosaveCopyPath(path, 1)), Bytes("one"));
}
