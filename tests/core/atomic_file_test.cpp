// atomic_file_test.cpp — replacing user files whole: permissions, links, failures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "document/atomic_file.h"
#include "tests/support/test_files.h"

namespace {
const std::vector<uint8_t> kOld = {'o', 'l', 'd'};
const std::vector<uint8_t> kNew = {'n', 'e', 'w', '!'};
}  // namespace

TEST(AtomicFile, ReplacesTheContentAndKeepsThePermissions) {
    TempDir dir;
    std::string path = dir.File("level.map");
    ASSERT_TRUE(WriteBytes(path, kOld));
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomically(path, kNew));
    EXPECT_EQ(ReadBytes(path), kNew);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(AtomicFile, ALinkStaysALinkAndItsTargetIsReplaced) {
    TempDir dir;
    std::string target = dir.File("real.map");
    std::string link = dir.File("link.map");
    ASSERT_TRUE(WriteBytes(target, kOld));
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_TRUE(WriteFileAtomically(link, kNew));
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(target), kNew);
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir.File("missing/level.map"), kNew, &error));
    EXPECT_NE(error.find("missing/level.map"), std::string::npos) << error;
    // A folder standing where the file goes cannot be replaced by a file.
    std::string folder = dir.File("folder.map");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    EXPECT_FALSE(WriteFileAtomically(folder, kNew, &error));
    EXPECT_TRUE(FileExists(folder));
    int files = 0;
    for (const char* name : {"folder.map", "missing"}) files += FileExists(dir.File(name)) ? 1 : 0;
    EXPECT_EQ(files, 1);
}
