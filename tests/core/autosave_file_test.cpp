// autosave_file_test.cpp — the autosave keeps the newest and the two previous copies,
// each run place its own, and the note beside it decides what a crash leaves to recover.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "document/autosave_file.h"
#include "tests/support/test_files.h"

namespace {
// Builds the bytes of a C string without its terminating zero, so Bytes("one") holds three
// elements and compares equal to what ReadBytes returns for a file holding those three characters.
std::vector<uint8_t> Bytes(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }
}  // namespace

// Generation 0 names the autosave itself; generation n puts "-n" before the last extension, or at
// the end when the name has none, as "/d.x/autosave" shows: the dot in the folder name is not
// taken for an extension.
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

// Three files are kept: after "fourth", copy 1 holds "third", copy 2 holds "second", and "first"
// is dropped, so copy 3 never appears; a successful write also leaves no ".new" file beside the
// autosave.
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

// Writing the same content again does not rotate, so the four identical "empty" writes leave copy
// 1 at "good level" instead of pushing it out.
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
    // The folder at path + ".new" blocks the incoming file; the write must fail with a non-empty
    // error, and neither the autosave nor copy 1 may have moved.
    std::string error;
    EXPECT_FALSE(WriteAutosave(path, Bytes("three"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadBytes(path), Bytes("two"));
    EXPECT_EQ(ReadBytes(AutosaveCopyPath(path, 1)), Bytes("one"));
}

// Slots put ".n" before the extension while copies use "-n", and slot 0 is the plain path. So slot
// 1's second copy is "/d/autosave.1-2.map", which cannot equal slot 2's "/d/autosave.2.map".
TEST(AutosaveFile, EachRunPlaceHasItsOwnAutosave) {
    struct {
        const char* path;
        int slot;
        const char* expected;
    } rows[] = {
        {"/d/autosave.map", 0, "/d/autosave.map"},
        {"/d/autosave.map", 1, "/d/autosave.1.map"},
        {"/d/autosave.map", 15, "/d/autosave.15.map"},
        {"/d.x/autosave", 2, "/d.x/autosave.2"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(AutosaveSlotPath(row.path, row.slot), row.expected) << row.slot;
    // A place's copies never meet another place's autosave.
    EXPECT_NE(AutosaveCopyPath(AutosaveSlotPath("/d/autosave.map", 1), 2),
              AutosaveSlotPath("/d/autosave.map", 2));
    EXPECT_NE(AutosaveCopyPath("/d/autosave.map", 1), AutosaveSlotPath("/d/autosave.map", 1));
}

// A killed process never leaves the newest autosave only under another name: whenever
// the writer dies, autosave.map is whole and holds one of the contents written.
TEST(AutosaveFile, AKillDuringTheRotationAlwaysLeavesAWholeAutosave) {
    TempDir dir;
    const std::string path = dir.File("autosave.map");
    // The three contents differ in length and in byte value, so a torn or mixed file cannot equal
    // any of them.
    const std::vector<uint8_t> contents[] = {std::vector<uint8_t>(5000, 'a'), std::vector<uint8_t>(7000, 'b'),
                                             std::vector<uint8_t>(3000, 'c')};
    ASSERT_TRUE(WriteAutosave(path, contents[0]));
    for (int round = 0; round < 150; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child loops forever, writing contents 1, 2, 0, 1, ... in turn; only SIGKILL ends
            // it, so it never reaches the parent's checks.
            for (int i = 1;; ++i)
                WriteAutosave(path, contents[i % 3]);
        }
        // The delay changes every round, from 200 to 3199 microseconds: round 1 waits 200 + 397 =
        // 597, and round 8 waits 200 + 3176 % 3000 = 376. Each kill therefore lands at a different
        // point of the rotation.
        usleep(static_cast<useconds_t>(200 + (round * 397) % 3000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(FileExists(path)) << "round " << round;
        const std::vector<uint8_t> found = ReadBytes(path);
        // Whole means equal to one written content; a partly renamed or half-written autosave
        // fails every comparison.
        const bool whole = found == contents[0] || found == contents[1] || found == contents[2];
        ASSERT_TRUE(whole) << "round " << round << ": " << found.size() << " bytes";
    }
}

TEST(AutosaveFile, TheOwnerNoteReadsBackAndRefusesWhatItCannotRead) {
    AutosaveOwner owner;
    owner.run = "4242-1700000000";
    // The map name holds a backslash and a line break, and it must come back unchanged even though
    // the note is text made of key=value lines.
    owner.map = "/levels/odd\\name\nwith a break.map";
    owner.saved = 1700000123;
    owner.modified = true;
    owner.size = 1234;
    owner.checksum = 0xfedcba9876543210ull;
    AutosaveOwner back;
    ASSERT_TRUE(ParseAutosaveOwner(AutosaveOwnerText(owner), &back));
    EXPECT_EQ(back.run, owner.run);
    EXPECT_EQ(back.map, owner.map);
    EXPECT_EQ(back.saved, owner.saved);
    EXPECT_EQ(back.modified, owner.modified);
    EXPECT_EQ(back.size, owner.size);
    EXPECT_EQ(back.checksum, owner.checksum);
    // Each text must be refused: run and size are required, run must be non-empty, size must not
    // be negative, modified takes only 0 or 1, saved must be all digits, and checksum must be
    // hexadecimal.
    const char* refused[] = {
        "",
        "map=/a.map\nsize=3\n",            // no run
        "run=1-2\nmap=/a.map\n",           // no size
        "run=1-2\nsize=-3\n",              // a negative size
        "run=1-2\nsize=3\nmodified=yes\n", // not 0 or 1
        "run=1-2\nsize=3\nsaved=12x\n",    // not a number
        "run=1-2\nsize=3\nchecksum=zz\n",  // not hexadecimal
        "run=\nsize=3\n",                  // an empty run
    };
    for (const char* text : refused)
        EXPECT_FALSE(ParseAutosaveOwner(text, &back)) << text;
}

// Going by the rows, the autosave is offered only when its note names the crashed run "7-1" and
// the autosave is still the one the note was written for. The map on disk must also differ or be
// gone, or the map must be untitled with changes; a map file holding the same bytes is never
// offered, whether or not it was modified.
TEST(AutosaveFile, RecoveryIsOfferedOnlyForTheCrashedRunsUnsavedWork) {
    struct Row {
        const char* name;
        const char* mapOnDisk; // nullptr: no map file
        bool untitled, modified;
        const char* noteRun;   // the run the note names
        bool autosaveReplaced; // the autosave changed after its note was written
        bool offered;
    } rows[] = {
        {"the map's file differs", "saved level", false, true, "7-1", false, true},
        {"the map's file differs, not changed in the editor", "saved level", false, false, "7-1", false,
         true},
        {"the map's file holds the same", "autosaved level", false, false, "7-1", false, false},
        {"the map's file is gone", nullptr, false, true, "7-1", false, true},
        {"an untitled map with changes", nullptr, true, true, "7-1", false, true},
        {"an untitled map without changes", nullptr, true, false, "7-1", false, false},
        {"written by an earlier, clean run", "saved level", false, true, "6-1", false, false},
        {"the note is of another autosave", "saved level", false, true, "7-1", true, false},
    };
    for (const Row& row : rows) {
        TempDir dir;
        const std::string autosave = dir.File("autosave.map"), map = dir.File("level.map");
        if (row.mapOnDisk) {
            ASSERT_TRUE(WriteBytes(map, Bytes(row.mapOnDisk)));
        }
        AutosaveOwner owner;
        owner.run = row.noteRun;
        owner.map = row.untitled ? "" : map;
        owner.saved = 1700000000;
        owner.modified = row.modified;
        ASSERT_TRUE(WriteOwnedAutosave(autosave, Bytes("autosaved level"), owner));
        // Overwriting the autosave after its note was written leaves the note describing other
        // bytes, so nothing may be offered.
        if (row.autosaveReplaced) {
            ASSERT_TRUE(WriteBytes(autosave, Bytes("another level")));
        }
        RecoveryOffer offer;
        EXPECT_EQ(FindRecovery(autosave, "7-1", &offer), row.offered) << row.name;
        // The offer's fields are checked only when one was expected.
        if (!row.offered) continue;
        EXPECT_EQ(offer.autosave, autosave) << row.name;
        EXPECT_EQ(offer.bytes, Bytes("autosaved level")) << row.name;
        EXPECT_EQ(offer.owner.map, owner.map) << row.name;
        EXPECT_EQ(offer.owner.saved, 1700000000) << row.name;
    }
    // No crash, or no note: nothing to offer.
    TempDir dir;
    RecoveryOffer offer;
    // A plain WriteAutosave writes no note, so there is nothing to offer. Below it, a note for
    // "7-1" with an empty crashed run offers nothing either.
    ASSERT_TRUE(WriteAutosave(dir.File("autosave.map"), Bytes("level")));
    EXPECT_FALSE(FindRecovery(dir.File("autosave.map"), "7-1", &offer));
    AutosaveOwner owner;
    owner.run = "7-1";
    ASSERT_TRUE(WriteOwnedAutosave(dir.File("autosave.map"), Bytes("level"), owner));
    EXPECT_FALSE(FindRecovery(dir.File("autosave.map"), "", &offer));
}

TEST(AutosaveFile, TheNoteFollowsEveryWriteAlsoOfTheSameContent) {
    TempDir dir;
    const std::string path = dir.File("autosave.map");
    AutosaveOwner owner;
    owner.run = "1-1";
    owner.map = "/a.map";
    ASSERT_TRUE(WriteOwnedAutosave(path, Bytes("level"), owner));
    // The second write carries the same bytes under a new run. It must not rotate, so no copy 1
    // appears, yet the note must be rewritten for "2-1".
    owner.run = "2-1"; // the next run, with the same map: the autosave stays, the note is new
    ASSERT_TRUE(WriteOwnedAutosave(path, Bytes("level"), owner));
    EXPECT_FALSE(FileExists(AutosaveCopyPath(path, 1)));
    const std::vector<uint8_t> note = ReadBytes(AutosaveOwnerPath(path));
    AutosaveOwner back;
    ASSERT_TRUE(ParseAutosaveOwner(std::string(note.begin(), note.end()), &back));
    EXPECT_EQ(back.run, "2-1");
    // Here 5 is the length of "level", and the checksum must be the one AutosaveChecksum gives for
    // those same bytes.
    EXPECT_EQ(back.size, 5u);
    EXPECT_EQ(back.checksum, AutosaveChecksum(Bytes("level")));
}
