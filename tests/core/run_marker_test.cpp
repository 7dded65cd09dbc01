// run_marker_test.cpp — the running editors' markers: each run its own place, a place
// held by a running editor never taken, a crashed run found by the next, a clean exit
// leaving nothing to find.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "document/run_marker.h"
#include "tests/support/test_files.h"

namespace {
// Lets go of a place as a killed process does: the lock goes, the marker stays.
void Crash(RunSlot& slot) {
    close(slot.fd);
    slot = RunSlot{};
}
bool PreferSlotOne(int slot, const std::string&, void*) {
    return slot == 1;
}
} // namespace

TEST(RunMarker, RunsAtOnceTakeTheirOwnPlacesAndACleanExitLeavesNothing) {
    TempDir dir;
    RunSlot first = ClaimRunSlot(dir.Path(), "100-1");
    RunSlot second = ClaimRunSlot(dir.Path(), "200-1");
    ASSERT_EQ(first.slot, 0);
    ASSERT_EQ(second.slot, 1);
    EXPECT_EQ(first.crashedRun, "");
    EXPECT_EQ(second.crashedRun, "");
    EXPECT_TRUE(RunSlotBusy(dir.Path(), 0));
    EXPECT_TRUE(RunSlotBusy(dir.Path(), 1));
    EXPECT_EQ(ReadBytes(RunMarkerPath(dir.Path(), 1)), std::vector<uint8_t>({'2', '0', '0', '-', '1', '\n'}));

    ReleaseRunSlot(first);
    EXPECT_FALSE(FileExists(RunMarkerPath(dir.Path(), 0)));
    EXPECT_FALSE(RunSlotBusy(dir.Path(), 0));
    RunSlot third = ClaimRunSlot(dir.Path(), "300-1"); // the place the clean exit freed
    EXPECT_EQ(third.slot, 0);
    EXPECT_EQ(third.crashedRun, "");
    ReleaseRunSlot(second);
    ReleaseRunSlot(third);
    ReleaseRunSlot(third); // twice does nothing
}

TEST(RunMarker, TheNextRunFindsTheCrashedOneAndTakesItsPlace) {
    TempDir dir;
    RunSlot running = ClaimRunSlot(dir.Path(), "100-1");
    RunSlot crashing = ClaimRunSlot(dir.Path(), "200-1");
    ASSERT_EQ(crashing.slot, 1);
    Crash(crashing);
    EXPECT_FALSE(RunSlotBusy(dir.Path(), 1));
    // The crashed place is taken before the lower free ones; the running one is not.
    RunSlot next = ClaimRunSlot(dir.Path(), "300-1");
    EXPECT_EQ(next.slot, 1);
    EXPECT_EQ(next.crashedRun, "200-1");
    // Once taken, the marker names the new run: its own clean exit leaves no crash.
    ReleaseRunSlot(next);
    RunSlot after = ClaimRunSlot(dir.Path(), "400-1");
    EXPECT_EQ(after.slot, 1);
    EXPECT_EQ(after.crashedRun, "");
    ReleaseRunSlot(after);
    ReleaseRunSlot(running);
}

TEST(RunMarker, APreferredCrashComesFirstAndTheOthersStayForLater) {
    TempDir dir;
    RunSlot a = ClaimRunSlot(dir.Path(), "100-1");
    RunSlot b = ClaimRunSlot(dir.Path(), "200-1");
    Crash(a);
    Crash(b);
    RunSlot preferred = ClaimRunSlot(dir.Path(), "300-1", PreferSlotOne);
    EXPECT_EQ(preferred.slot, 1);
    EXPECT_EQ(preferred.crashedRun, "200-1");
    RunSlot other = ClaimRunSlot(dir.Path(), "400-1");
    EXPECT_EQ(other.slot, 0);
    EXPECT_EQ(other.crashedRun, "100-1");
    ReleaseRunSlot(preferred);
    ReleaseRunSlot(other);
}

TEST(RunMarker, APlaceThatCannotHoldAMarkerIsPassedOver) {
    TempDir dir;
    std::filesystem::create_directory(RunMarkerPath(dir.Path(), 0)); // a folder where the marker goes
    RunSlot run = ClaimRunSlot(dir.Path(), "100-1");
    EXPECT_EQ(run.slot, 1);
    ReleaseRunSlot(run);
    RunSlot none = ClaimRunSlot(dir.Path() + "/missing", "100-1"); // no folder at all
    EXPECT_EQ(none.slot, -1);
    ReleaseRunSlot(none);
}

TEST(RunMarker, EveryPlaceBusyLeavesTheRunWithoutOne) {
    TempDir dir;
    std::vector<RunSlot> runs;
    for (int i = 0; i < RUN_SLOTS; ++i) {
        runs.push_back(ClaimRunSlot(dir.Path(), MakeRunId(1000 + i, 5)));
        ASSERT_EQ(runs.back().slot, i);
    }
    RunSlot extra = ClaimRunSlot(dir.Path(), "9999-5");
    EXPECT_EQ(extra.slot, -1);
    for (RunSlot& run : runs)
        ReleaseRunSlot(run);
}
