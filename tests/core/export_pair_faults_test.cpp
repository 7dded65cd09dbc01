// export_pair_faults_test.cpp — the export's two files when the file system fails
// half-way: no hard links, no room for a kept copy, a rename that fails. The system
// calls the writes go through are replaced in this program by ones that fail on
// request and otherwise call the C library's.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "document/floors.h"
#include "export/psx_export.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "textures/texture_library.h"

namespace {

// What fails while set.
struct Faults {
    bool noHardLinks = false;  // link() fails as on a file system without them
    bool noKeptCopies = false; // no new ".old-" file can be made (no free inode)
    std::string failRenameTo;  // a rename onto a path ending so fails
    bool failPutBack = false;  // renaming a kept ".old-" file back fails
} faults;

bool EndsWith(const char* s, const std::string& end) {
    size_t n = std::strlen(s);
    return !end.empty() && n >= end.size() && std::strcmp(s + n - end.size(), end.c_str()) == 0;
}

template <typename Fn> Fn Next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int link(const char* from, const char* to) {
    if (faults.noHardLinks) {
        errno = EPERM;
        return -1;
    }
    return Next<int (*)(const char*, const char*)>("link")(from, to);
}

extern "C" int mkstemp(char* pattern) {
    if (faults.noKeptCopies && std::strstr(pattern, ".old-")) {
        errno = ENOSPC;
        return -1;
    }
    return Next<int (*)(char*)>("mkstemp")(pattern);
}

extern "C" int rename(const char* from, const char* to) {
    if (EndsWith(to, faults.failRenameTo) || (faults.failPutBack && std::strstr(from, ".old-"))) {
        errno = EIO;
        return -1;
    }
    return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

namespace {

const std::vector<uint8_t> kOldMap = {'o', 'l', 'd', 'm'};
const std::vector<uint8_t> kOldList = {'o', 'l', 'd', 'l'};

class ExportPairFaultsTest : public ::testing::Test {
  protected:
    ScopedRecordingHost host;
    TempDir dir;

    void SetUp() override {
        faults = Faults{};
        ResetDocument();
        TextureCount = 0;
        TextureSlot& s = Textures[TextureCount++];
        s.p = {320, 0, 16, 16};
        s.TimFlags = 2;
        std::snprintf(s.FileName, sizeof s.FileName, "stone.tim");
        SetTextureDirectory("/levels/tims/");
        ASSERT_GE(AddFloorTile({0, 0, 0, 0}), 0);
        doc.floors[0].textureState = TEXTURE_STATE_TEXTURED;
        doc.floors[0].TexId = 0;
        ASSERT_TRUE(WriteBytes(Psx(), kOldMap));
        ASSERT_TRUE(WriteBytes(Tui(), kOldList));
    }
    void TearDown() override {
        faults = Faults{};
        TextureCount = 0;
    }

    std::string Psx() const { return dir.File("level.psx"); }
    std::string Tui() const { return dir.File("level.tui"); }

    // The files in the test's folder, temporaries and kept copies included.
    int Entries() const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            (void)entry;
            ++n;
        }
        return n;
    }
    const std::string& LastText() const { return host.messages.back().text; }
};

TEST_F(ExportPairFaultsTest, WithoutHardLinksAFailedListStillPutsTheOldMapBack) {
    faults.noHardLinks = true;
    faults.failRenameTo = ".tui";
    EXPECT_FALSE(ExportPsx(Psx().c_str()));
    EXPECT_EQ(ReadBytes(Psx()), kOldMap);
    EXPECT_EQ(ReadBytes(Tui()), kOldList);
    EXPECT_NE(LastText().find("Neither file was changed."), std::string::npos) << LastText();
    EXPECT_EQ(Entries(), 2) << "no temporary or kept copy is left";
}

TEST_F(ExportPairFaultsTest, WhenTheOldMapCannotBeKeptNothingIsReplaced) {
    faults.noHardLinks = true;
    faults.noKeptCopies = true;
    EXPECT_FALSE(ExportPsx(Psx().c_str()));
    EXPECT_EQ(ReadBytes(Psx()), kOldMap);
    EXPECT_EQ(ReadBytes(Tui()), kOldList);
    EXPECT_NE(LastText().find("cannot keep the previous"), std::string::npos) << LastText();
    EXPECT_NE(LastText().find("Neither file was changed."), std::string::npos) << LastText();
    EXPECT_EQ(Entries(), 2);
}

TEST_F(ExportPairFaultsTest, AMapThatCannotBePutBackIsNamedAsChanged) {
    faults.failRenameTo = ".tui";
    faults.failPutBack = true;
    EXPECT_FALSE(ExportPsx(Psx().c_str()));
    EXPECT_NE(ReadBytes(Psx()), kOldMap) << "the new export stayed";
    EXPECT_EQ(ReadBytes(Tui()), kOldList);
    EXPECT_EQ(LastText().find("Neither file was changed."), std::string::npos) << LastText();
    EXPECT_NE(LastText().find("Only " + Psx() + " was changed"), std::string::npos) << LastText();
}

TEST_F(ExportPairFaultsTest, AGroupWithoutHardLinksKeepsCopiesAndSucceeds) {
    faults.noHardLinks = true;
    const std::vector<uint8_t> a = {1}, b = {2, 2};
    std::string error;
    EXPECT_TRUE(WriteFilesTogether({{Psx(), &a}, {Tui(), &b}}, &error)) << error;
    EXPECT_EQ(ReadBytes(Psx()), a);
    EXPECT_EQ(ReadBytes(Tui()), b);
    EXPECT_EQ(Entries(), 2);
}

} // namespace
