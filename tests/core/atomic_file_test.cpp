// atomic_file_test.cpp — replacing user files whole: permissions, links, failures,
// and what killed writes left behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <thread>

#include "base/atomic_file.h"
#include "tests/support/test_files.h"

namespace {
const std::vector<uint8_t> kOld = {'o', 'l', 'd'};
const std::vector<uint8_t> kNew = {'n', 'e', 'w', '!'};

// Everything written into the FIFO until its writer closes it.
std::vector<uint8_t> ReadFifo(const std::string& path) {
    std::vector<uint8_t> bytes;
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return bytes;
    uint8_t buffer[256];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    close(fd);
    return bytes;
}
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

TEST(AtomicFile, OutputsThatAreNotRegularFilesAreWrittenDirectlyNeverReplaced) {
    TempDir dir;
    std::string fifo = dir.File("pipe.psx");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Row {
        std::string path;
        bool ok;
    };
    std::vector<Row> rows = {{fifo, false}};  // nobody reads the FIFO: refused, not waited on
    // A null device of the test's own (when it may make one), so that a write that
    // replaced its target would not replace the system's /dev/null.
    std::string null = dir.File("null");
    if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) rows.push_back({null, true});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        struct stat before, after;
        ASSERT_EQ(stat(row.path.c_str(), &before), 0);
        std::string error;
        EXPECT_EQ(WriteFileAtomically(row.path, kNew, &error), row.ok) << error;
        if (!row.ok) {
            EXPECT_NE(error.find(row.path), std::string::npos) << error;
        }
        ASSERT_EQ(stat(row.path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    }
    // A FIFO that a reader holds open gets the bytes.
    std::vector<uint8_t> got;
    std::thread reader([&] { got = ReadFifo(fifo); });
    bool written = false;
    for (int attempt = 0; attempt < 200 && !written; ++attempt) {
        written = WriteFileAtomically(fifo, kNew);
        if (!written) usleep(10000);
    }
    if (!written) close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets the reader end
    reader.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(got, kNew);
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, static_cast<int>(rows.size()));  // the FIFO and the device, no temporary
}

TEST(AtomicFile, ADanglingLinkGetsItsTargetWritten) {
    TempDir dir;
    std::string link = dir.File("link.map");
    ASSERT_EQ(symlink("real.map", link.c_str()), 0);
    ASSERT_TRUE(WriteFileAtomically(link, kNew));
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(dir.File("real.map")), kNew);
}

TEST(AtomicFile, NamesUpToTheLongestTheFileSystemTakesCanBeWritten) {
    TempDir dir;
    for (size_t length : {244u, 245u, 250u, 255u}) {
        SCOPED_TRACE(length);
        std::string path = dir.File(std::string(length - 4, 'n') + ".map");
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(path, kOld, &error)) << error;
        ASSERT_TRUE(WriteFileAtomically(path, kNew, &error)) << error;
        EXPECT_EQ(ReadBytes(path), kNew);
    }
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir.File(std::string(256, 'n')), kNew, &error));
    EXPECT_NE(error.find("File name too long"), std::string::npos) << error;
}

TEST(AtomicFile, AGroupIsWrittenWholeOrNotAtAll) {
    TempDir dir;
    std::string first = dir.File("level.psx"), second = dir.File("level.tui");
    ASSERT_TRUE(WriteBytes(first, kOld));
    ASSERT_EQ(mkdir(second.c_str(), 0755), 0);  // the second file cannot be put in place
    std::string error;
    size_t failed = 9;
    EXPECT_FALSE(WriteFilesTogether({{first, &kNew}, {second, &kNew}}, &error, &failed));
    EXPECT_EQ(failed, 1u);
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(first), kOld);
    ASSERT_EQ(rmdir(second.c_str()), 0);
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);

    ASSERT_TRUE(WriteFilesTogether({{first, &kNew}, {second, &kOld}}, &error)) << error;
    EXPECT_EQ(ReadBytes(first), kNew);
    EXPECT_EQ(ReadBytes(second), kOld);
}

TEST(AtomicFile, ReadingRefusesSpecialAndOversizedFilesBeforeReading) {
    TempDir dir;
    alarm(30);  // a read that blocks ends the test instead of hanging it
    std::string fifo = dir.File("pipe.map");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string big = dir.File("big.tim");
    ASSERT_TRUE(WriteBytes(big, {}));
    ASSERT_EQ(truncate(big.c_str(), 1ll << 30), 0);  // 1 GiB, sparse
    struct Row {
        std::string path;
        size_t limit;
        const char* reason;
    } rows[] = {
        {fifo, SIZE_MAX, "not a regular file (a FIFO)"},
        {dir.Path(), SIZE_MAX, "not a regular file (a folder)"},
        {dir.File("absent"), SIZE_MAX, "No such file or directory"},
        {big, 1000, "1073741824 bytes long, more than the 1000 bytes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        std::vector<uint8_t> out{1};
        std::string error;
        EXPECT_FALSE(ReadWholeFile(row.path, out, &error, row.limit));
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
    }
    alarm(0);
}

// What a killed write leaves beside its target is removed by a later write once it is
// stale; a live writer's locked temporary, fresh files, other targets' temporaries and
// names of any other form stay.
TEST(AtomicFile, StaleTemporariesOfTheTargetAreRemovedAndNothingElse) {
    TempDir dir;
    const std::string path = dir.File("level.map");
    ASSERT_TRUE(WriteBytes(path, kOld));
    const std::string longName(250, 'n');
    ASSERT_TRUE(WriteBytes(dir.File(longName), kOld));
    ASSERT_TRUE(WriteBytes(dir.File("precious"), kOld));
    struct Row {
        std::string name;
        bool stale; // removed once old
    } rows[] = {
        {"level.map.tmp-Ab12Cd", true},
        {"level.map.old-zz99ZZ", true},
        {longName.substr(0, 244) + ".tmp-q1W2e3", true}, // the long name cut as the writer cuts it
        {"level.map.tmp-Live01", false},                 // held by a writer at work
        {"other.map.tmp-Ab12Cd", false},
        {"level.map.tmp-Ab12C", false},
        {"level.map.tmp-Ab12Cde", false},
        {"level.map.tmp-Ab_2Cd", false},
        {"level.map.tmp-Ab12Cd.bak", false},
        {"level.map.new-Ab12Cd", false},
        {"xlevel.map.tmp-Ab12Cd", false},
    };
    for (const Row& row : rows)
        ASSERT_TRUE(WriteBytes(dir.File(row.name), kOld)) << row.name;
    ASSERT_EQ(mkdir(dir.File("level.map.tmp-Dir123").c_str(), 0777), 0);
    ASSERT_EQ(symlink(dir.File("precious").c_str(), dir.File("level.map.tmp-Lnk123").c_str()), 0);
    const int live = open(dir.File("level.map.tmp-Live01").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(flock(live, LOCK_EX), 0);
    auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = entries();

    // Just written, as a write running now would leave them: nothing is taken.
    ASSERT_TRUE(WriteFileAtomically(path, kNew));
    ASSERT_TRUE(WriteFileAtomically(dir.File(longName), kNew));
    EXPECT_EQ(entries(), before);
    RemoveStaleTemporaries(path, time(nullptr) + STALE_TEMPORARY_SECONDS - 5);
    EXPECT_EQ(entries(), before);

    // A minute on, the next write's clean-up takes exactly the stale ones of its target.
    RemoveStaleTemporaries(path, time(nullptr) + STALE_TEMPORARY_SECONDS + 5);
    EXPECT_FALSE(FileExists(dir.File("level.map.tmp-Ab12Cd")));
    EXPECT_FALSE(FileExists(dir.File("level.map.old-zz99ZZ")));
    EXPECT_TRUE(FileExists(dir.File(rows[2].name))) << "another target's";
    RemoveStaleTemporaries(dir.File(longName), time(nullptr) + STALE_TEMPORARY_SECONDS + 5);
    EXPECT_FALSE(FileExists(dir.File(rows[2].name)));
    for (const Row& row : rows)
        if (!row.stale) EXPECT_TRUE(FileExists(dir.File(row.name))) << row.name;
    struct stat st;
    EXPECT_EQ(lstat(dir.File("level.map.tmp-Dir123").c_str(), &st), 0);
    EXPECT_EQ(lstat(dir.File("level.map.tmp-Lnk123").c_str(), &st), 0);
    EXPECT_EQ(ReadBytes(dir.File("precious")), kOld);
    EXPECT_EQ(ReadBytes(path), kNew);

    // Once its writer is gone, the last one goes too.
    close(live);
    RemoveStaleTemporaries(path, time(nullptr) + STALE_TEMPORARY_SECONDS + 5);
    EXPECT_FALSE(FileExists(dir.File("level.map.tmp-Live01")));
}

// A writer killed halfway (here by the file-size limit's signal, part of the way into
// its temporary) leaves the temporary; once a minute old, the next write's clean-up of
// the same target removes it: the dead writer holds no lock.
TEST(AtomicFile, WhatAKilledWriterLeftIsRemovedOnceStale) {
    TempDir dir;
    const std::string path = dir.File("level.map");
    ASSERT_TRUE(WriteBytes(path, kOld));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        WriteFileAtomically(path, std::vector<uint8_t>(1 << 20, 'x')); // SIGXFSZ ends it
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename() != "level.map") left.push_back(entry.path().filename().string());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind("level.map.tmp-", 0), 0u) << left[0];
    EXPECT_EQ(ReadBytes(path), kOld);

    ASSERT_TRUE(WriteFileAtomically(path, kNew)); // just left: not stale yet
    EXPECT_TRUE(FileExists(dir.File(left[0])));
    RemoveStaleTemporaries(path, time(nullptr) + STALE_TEMPORARY_SECONDS + 5);
    EXPECT_FALSE(FileExists(dir.File(left[0])));
    EXPECT_EQ(ReadBytes(path), kNew);
}
