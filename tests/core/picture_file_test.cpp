// picture_file_test.cpp — pictures refused before they are decoded: files that are not
// regular (a FIFO is never waited on) or too large to read, and sizes a header claims
// that no texture could come from.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "textures/picture_file.h"

namespace {

TEST(PictureFile, OnlyRegularFilesOfBoundedSizeAreRead) {
    TempDir dir;
    alarm(30); // a read that blocks ends the test instead of hanging it
    const std::string fifo = dir.File("pipe.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string sparse = dir.File("huge.png");
    ASSERT_TRUE(WriteBytes(sparse, {}));
    ASSERT_EQ(truncate(sparse.c_str(), 64ll << 30), 0); // 64 GiB claimed, nothing stored
    const std::string justOver = dir.File("over.png");
    ASSERT_TRUE(WriteBytes(justOver, {}));
    ASSERT_EQ(truncate(justOver.c_str(), static_cast<off_t>(MAX_PICTURE_FILE_SIZE) + 1), 0);
    const std::string small = dir.File("small.png");
    ASSERT_TRUE(WriteBytes(small, {0x89, 'P', 'N', 'G'}));
    struct Row {
        std::string path;
        const char* reason; // "" when it is read
    } rows[] = {
        {fifo, "not a regular file (a FIFO)"},
        {dir.Path(), "not a regular file (a folder)"},
        {"/dev/zero", "not a regular file (a character device)"},
        {dir.File("absent.png"), "No such file or directory"},
        {sparse, "68719476736 bytes long, more than the 134217728 bytes"},
        {justOver, "134217729 bytes long"},
        {small, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        std::vector<uint8_t> bytes{1, 2, 3};
        std::string problem;
        const bool read = ReadPictureFile(row.path, bytes, &problem);
        EXPECT_EQ(read, row.reason[0] == '\0') << problem;
        if (read) {
            EXPECT_EQ(bytes, (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
        } else {
            EXPECT_NE(problem.find(row.reason), std::string::npos) << problem;
            EXPECT_TRUE(bytes.empty());
        }
    }
    alarm(0);
}

TEST(PictureFile, ClaimedSizesPastTheLimitsAreRefused) {
    struct Row {
        int64_t width, height;
        bool fit;
        const char* reason; // "" when it may be decoded
    } rows[] = {
        {256, 256, false, ""},
        {256, 256, true, ""},
        {1, 1, false, ""},
        {257, 16, false, "257 x 16 pixels; a texture page holds at most 256 x 256 texels"},
        {16, 257, false, "a texture page holds at most"},
        {4000, 6000, true, ""}, // a photograph, scaled down
        {8192, 4096, true, ""}, // exactly the limit
        {8192, 4097, true, "more than the 32 million pixels"},
        {32767, 32767, true, "32767 x 32767 pixels, more than the 32 million pixels"},
        {32767, 32767, false, "more than the 32 million pixels"}, // the cap is named first
        {1, int64_t{1} << 26, true, "more than the 32 million pixels"},
        {int64_t{1} << 40, int64_t{1} << 40, true, "more than the 32 million pixels"}, // no overflow
        {0, 16, true, "empty"},
        {16, -1, false, "empty"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height) +
                     (row.fit ? " fit" : ""));
        const std::string problem = PictureSizeProblem(row.width, row.height, row.fit);
        if (row.reason[0] == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(row.reason), std::string::npos) << problem;
    }
}

} // namespace
