// file_backups_test.cpp — earlier versions kept on each write: three saves leave .1, .2
// and .3 byte for byte, the oldest is dropped, and a write that fails leaves the file
// and every backup as they were.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_backups.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/map_file.h"
#include "tests/support/test_files.h"

namespace {

std::vector<uint8_t> Version(char c, size_t n = 8) {
    return std::vector<uint8_t>(n, static_cast<uint8_t>(c));
}

// The names in the folder, sorted: no temporary or kept copy may be among them.
std::vector<std::string> Names(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileBackups, EachWriteMovesTheVersionsOnAndDropsTheOldest) {
    TempDir dir;
    const std::string path = dir.File("level.map");
    // Five writes with three kept: after each, the file and its backups, newest first.
    struct Step {
        char written;
        std::vector<char> kept; // the map, then .1, .2, .3
    } steps[] = {
        {'a', {'a'}},                // a new file has nothing to keep
        {'b', {'b', 'a'}},           // its previous content becomes .1
        {'c', {'c', 'b', 'a'}},      // .1 moves to .2
        {'d', {'d', 'c', 'b', 'a'}}, // three kept
        {'e', {'e', 'd', 'c', 'b'}}, // the oldest is dropped
        {'e', {'e', 'd', 'c', 'b'}}, // the same content again moves nothing
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("writing ") + step.written);
        std::string error;
        ASSERT_TRUE(WriteFileKeepingBackups(path, Version(step.written), 3, &error)) << error;
        for (size_t k = 0; k <= 3; ++k) {
            const std::string name = k == 0 ? path : BackupName(path, static_cast<int>(k));
            if (k < step.kept.size())
                EXPECT_EQ(ReadBytes(name), Version(step.kept[k])) << name;
            else
                EXPECT_FALSE(FileExists(name)) << name;
        }
    }
    EXPECT_EQ(Names(dir),
              (std::vector<std::string>{"level.map", "level.map.1", "level.map.2", "level.map.3"}));

    // Fewer kept now: only .1 moves on, the older ones stay as they are; none kept
    // writes the file alone.
    ASSERT_TRUE(WriteFileKeepingBackups(path, Version('f'), 1));
    EXPECT_EQ(ReadBytes(BackupName(path, 1)), Version('e'));
    EXPECT_EQ(ReadBytes(BackupName(path, 2)), Version('c'));
    ASSERT_TRUE(WriteFileKeepingBackups(path, Version('g'), 0));
    EXPECT_EQ(ReadBytes(path), Version('g'));
    EXPECT_EQ(ReadBytes(BackupName(path, 1)), Version('e'));
}

TEST(FileBackups, AGapEndsTheRowAndABackupThatIsNoFileRefusesTheWrite) {
    TempDir dir;
    const std::string path = dir.File("level.map");
    ASSERT_TRUE(WriteBytes(path, Version('b')));
    ASSERT_TRUE(WriteBytes(BackupName(path, 1), Version('a')));
    ASSERT_TRUE(WriteBytes(BackupName(path, 3), Version('z')));
    ASSERT_TRUE(WriteFileKeepingBackups(path, Version('c'), 3));
    EXPECT_EQ(ReadBytes(BackupName(path, 1)), Version('b'));
    EXPECT_EQ(ReadBytes(BackupName(path, 2)), Version('a'));
    EXPECT_EQ(ReadBytes(BackupName(path, 3)), Version('z')); // past the gap: untouched

    struct Row {
        const char* what;
        int n; // the backup that is no file
        bool folder;
        const char* says;
    } rows[] = {
        {"a folder as .1", 1, true, "cannot move the backup"},
        {"a link as .2", 2, false, "is not a regular file"},
        {"a folder as the next backup", 3, true, "cannot write the backup"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir other;
        const std::string map = other.File("m.map");
        ASSERT_TRUE(WriteBytes(map, Version('b')));
        for (int k = 1; k < row.n; ++k)
            ASSERT_TRUE(WriteBytes(BackupName(map, k), Version('a')));
        const std::string odd = BackupName(map, row.n);
        if (row.folder)
            ASSERT_EQ(mkdir(odd.c_str(), 0777), 0);
        else
            ASSERT_EQ(symlink(map.c_str(), odd.c_str()), 0);
        std::string error;
        EXPECT_FALSE(WriteFileKeepingBackups(map, Version('c'), 3, &error));
        EXPECT_NE(error.find(row.says), std::string::npos) << error;
        EXPECT_NE(error.find(odd), std::string::npos) << error;
        EXPECT_EQ(ReadBytes(map), Version('b'));
        for (int k = 1; k < row.n; ++k)
            EXPECT_EQ(ReadBytes(BackupName(map, k)), Version('a'));
    }
}

// A file system that takes no more (a write past the file-size limit fails as on a
// full disk): the map and every backup keep their bytes, and nothing is left beside them.
TEST(FileBackups, AFailedWriteLeavesTheFileAndEveryBackupAsTheyWere) {
    TempDir dir;
    const std::string path = dir.File("level.map");
    const std::vector<std::vector<uint8_t>> before = {Version('d', 100), Version('c', 100), Version('b', 100),
                                                      Version('a', 100)};
    ASSERT_TRUE(WriteBytes(path, before[0]));
    for (int k = 1; k <= 3; ++k)
        ASSERT_TRUE(WriteBytes(BackupName(path, k), before[k]));
    const std::vector<std::string> names = Names(dir);

    // The backups' temporaries fit, the new map's does not.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = WriteFileKeepingBackups(path, Version('e', 5000), 3, &error);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("cannot write " + path), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(path), before[0]);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(ReadBytes(BackupName(path, k)), before[k]) << k;
    EXPECT_EQ(Names(dir), names);
}

// The map file's own save keeps the three earlier maps byte for byte.
TEST(FileBackups, ThreeSavesOfAMapLeaveItsThreeEarlierVersions) {
    TempDir dir;
    const std::string path = dir.File("level.map");
    std::vector<std::vector<uint8_t>> saved;
    ResetDocument();
    for (int i = 0; i < 4; ++i) {
        ASSERT_GE(AddFloorTile({static_cast<int16_t>(600 * i), 0, 0, 0}), 0);
        std::string error;
        ASSERT_TRUE(SaveMap(path.c_str(), &error, 3)) << error;
        saved.push_back(ReadBytes(path));
    }
    EXPECT_EQ(ReadBytes(path), SerializeMap());
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(ReadBytes(BackupName(path, k)), saved[3 - k]) << k;
    ResetDocument();
}

TEST(FileBackups, TheSettingsTextGivesTheCount) {
    const std::pair<const char*, int> rows[] = {{"0", 0},  {"3", 3},  {"9", 9}, {"", 3},
                                                {"10", 3}, {"-1", 3}, {"x", 3}, {" 2", 3}};
    for (const auto& [text, count] : rows)
        EXPECT_EQ(BackupCountFromText(text, 3), count) << '"' << text << '"';
}

} // namespace
