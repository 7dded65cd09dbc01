// settings_keys_test.cpp — the table of settings, the order the settings files are
// searched in and the reading of one value.
#include "base/settings_keys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

// Row i of SETTING_KEYS must hold key i, since lookups such as SETTING_KEYS[row.key] index the
// table by key; no name may appear twice.
TEST(SettingsKeys, OneRowPerKeyInOrderWithDistinctNames) {
    std::set<std::string> names;
    for (int i = 0; i < SETTING_KEY_COUNT; ++i) {
        EXPECT_EQ(SETTING_KEYS[i].key, i);
        EXPECT_TRUE(names.insert(SETTING_KEYS[i].name).second) << SETTING_KEYS[i].name;
    }
    // SettingName returns a row's name, spot-checked here against the stored spelling.
    EXPECT_STREQ(SettingName(SETTING_TEXTURE_PATH), "TexturePath");
    EXPECT_STREQ(SettingName(SETTING_EXPORT_PATH), "ExportPath");
    EXPECT_STREQ(SettingName(SETTING_PSX_LOOK), "PsxLook");
    EXPECT_STREQ(SettingName(SETTING_DISPLAY_AREAS), "DisplayAreas");
    EXPECT_STREQ(SettingName(SETTING_SELECT_TOOL), "SelectTool");
}

// The stored file's keys, kinds and defaults, as users' files and the command-line
// tool rely on them: a renamed key or a changed default loses a user's setting.
TEST(SettingsKeys, EveryDeclarationAsStored) {
    struct Row {
        SettingKey key;
        const char* name;
        SettingKind kind;
        const char* defaultValue;
    } rows[] = {
        {SETTING_TEXTURE_PATH, "TexturePath", SETTING_VALUE, ""},
        {SETTING_EXPORT_PATH, "ExportPath", SETTING_VALUE, ""},
        {SETTING_PSX_LOOK, "PsxLook", SETTING_SWITCH, "0"},
        {SETTING_DISPLAY_AREAS, "DisplayAreas", SETTING_VALUE, "0,0,320,240;0,240,320,240"},
        {SETTING_SELECT_TOOL, "SelectTool", SETTING_SWITCH, "0"},
        {SETTING_VISIBLE_SETS, "VisibleSets", SETTING_VALUE, "Nearby"},
        {SETTING_VISIBLE_SETS_LOWEST_EYE, "VisibleSetsLowestEye", SETTING_VALUE, "100"},
        {SETTING_VISIBLE_SETS_HIGHEST_EYE, "VisibleSetsHighestEye", SETTING_VALUE, "200"},
        {SETTING_VISIBLE_SETS_THOROUGH, "VisibleSetsThorough", SETTING_VALUE, "0"},
        {SETTING_SHOW_HEIGHTS, "ShowHeights", SETTING_SWITCH, "0"},
        {SETTING_SHOW_TEXTURES, "ShowTextures", SETTING_SWITCH, "0"},
        {SETTING_SQUARE_TILES, "SquareTiles", SETTING_SWITCH, "0"},
        {SETTING_RECENT_MAPS, "RecentMaps", SETTING_VALUE, ""},
        {SETTING_MAP_BACKUPS, "MapBackups", SETTING_VALUE, "3"},
        {SETTING_AUTOSAVE_SECONDS, "AutosaveSeconds", SETTING_VALUE, "30"},
        {SETTING_WALK_EYE_HEIGHT, "WalkEyeHeight", SETTING_VALUE, "150"},
        {SETTING_WALK_STEP_LIMIT, "WalkStepLimit", SETTING_VALUE, "64"},
        {SETTING_WALK_BODY_RADIUS, "WalkBodyRadius", SETTING_VALUE, "100"},
        {SETTING_RUN_COMMAND, "RunCommand", SETTING_VALUE, ""},
        {SETTING_SAVE_BEFORE_RUNNING, "SaveBeforeRunning", SETTING_SWITCH, "0"},
        {SETTING_LEVEL_CHECK_PLACE, "LevelCheckPlace", SETTING_VALUE, ""},
    };
    // The table is looked up with the key as index, which the test above checks.
    for (const Row& row : rows) {
        const SettingKeyInfo& info = SETTING_KEYS[row.key];
        EXPECT_STREQ(info.name, row.name);
        EXPECT_EQ(info.kind, row.kind) << row.name;
        EXPECT_STREQ(info.defaultValue, row.defaultValue) << row.name;
        EXPECT_TRUE(info.label && *info.label) << row.name; // a failed write names it
        // A switch's default reads as off, as a missing value always has.
        if (row.kind == SETTING_SWITCH) {
            EXPECT_FALSE(SwitchFromText(info.defaultValue)) << row.name;
        }
    }
}

// A command's check-mark rule follows the switch it names, and only that one.
TEST(SettingsKeys, SwitchRulesFollowTheirSwitch) {
    // SwitchIsOn<key> reads SettingSwitches at that key. The switch is set back off so the global
    // state does not carry into later tests.
    SettingSwitches[SETTING_SHOW_HEIGHTS] = true;
    EXPECT_TRUE(SwitchIsOn<SETTING_SHOW_HEIGHTS>());
    EXPECT_FALSE(SwitchIsOn<SETTING_SQUARE_TILES>());
    SettingSwitches[SETTING_SHOW_HEIGHTS] = false;
    EXPECT_FALSE(SwitchIsOn<SETTING_SHOW_HEIGHTS>());
}

// A switch is on exactly when stored as "1", and written as "1" or "0".
TEST(SettingsKeys, SwitchTexts) {
    const struct {
        const char* text;
        bool on;
    } cases[] = {{"1", true}, {"0", false}, {"", false}, {"true", false}, {" 1", false}, {"11", false}};
    // Only the exact text "1" is on: a leading space, "11" and "true" all read as off.
    for (const auto& c : cases) EXPECT_EQ(SwitchFromText(c.text), c.on) << '"' << c.text << '"';
    EXPECT_STREQ(SwitchText(true), "1");
    EXPECT_STREQ(SwitchText(false), "0");
}

// Gives each test its own temporary folder, named with the run's random seed and the test's name,
// and removes it afterwards.
class SettingsFilesTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("settings_keys_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Writes text to a file in the folder and returns its path. The unnamed stream is closed at
    // the end of the statement, so the file is complete before it is read.
    std::string Write(const std::string& name, const std::string& text) {
        std::filesystem::path file = dir / name;
        std::ofstream(file) << text;
        return file.string();
    }
};

TEST_F(SettingsFilesTest, TheFirstFileHoldingTheKeyAnswers) {
    const std::string user = Write("user.conf", "[General]\nPsxLook=1\n");
    const std::string system = Write("system.conf", "[General]\nPsxLook=0\nDisplayAreas=none\n");
    const std::string missing = (dir / "none.conf").string();
    std::string value;
    // The missing file is skipped, and the user file's PsxLook=1 wins over the system file's 0
    // because it comes first.
    ASSERT_TRUE(ReadSettingFrom({missing, user, system}, SETTING_PSX_LOOK, value));
    EXPECT_EQ(value, "1");
    ASSERT_TRUE(ReadSettingFrom({user, system}, SETTING_DISPLAY_AREAS, value)); // the fallback
    EXPECT_EQ(value, "none");
    // A key held by no file returns false.
    EXPECT_FALSE(ReadSettingFrom({user, system}, SETTING_EXPORT_PATH, value));
    EXPECT_FALSE(ReadSettingFrom({dir.string()}, SETTING_PSX_LOOK, value)); // a folder is no file
    // A value as written: the ',' and ';' are part of it.
    ASSERT_TRUE(ReadSettingFrom({Write("t.conf", "TexturePath=/a, b;c/\n")}, SETTING_TEXTURE_PATH, value));
    EXPECT_EQ(value, "/a, b;c/");
}

TEST_F(SettingsFilesTest, DefaultsStandForMissingValues) {
    const std::string user = Write("user.conf", "[General]\nPsxLook=1\n");
    // SettingOrDefault gives the stored value when found and the table default otherwise,
    // including for an empty file list.
    EXPECT_EQ(SettingOrDefault({user}, SETTING_PSX_LOOK), "1");
    EXPECT_EQ(SettingOrDefault({user}, SETTING_DISPLAY_AREAS), "0,0,320,240;0,240,320,240");
    EXPECT_EQ(SettingOrDefault({}, SETTING_PSX_LOOK), "0");
}

// The user file comes from XDG_CONFIG_HOME, or from HOME/.config when that is empty. Then one file
// follows per XDG_CONFIG_DIRS entry, split on ':' with empty pieces skipped, with /etc/xdg used
// when the variable is empty. With neither XDG_CONFIG_HOME nor HOME set, no user file is listed.
TEST(SettingsFiles, TheUsersFileThenEachSystemFolder) {
    struct Case {
        const char* configHome;
        const char* home;
        const char* configDirs;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"/c", "/h", "/s1:/s2", {"/c/Tarnwick.conf", "/s1/Tarnwick.conf", "/s2/Tarnwick.conf"}},
        {"", "/h", "", {"/h/.config/Tarnwick.conf", "/etc/xdg/Tarnwick.conf"}},
        {nullptr, nullptr, "::/s", {"/s/Tarnwick.conf"}},
    };
    // The three variables are saved and restored at the end, since the environment is shared by
    // the whole process. They are copied into strings because a later setenv may invalidate the
    // pointer getenv returned.
    const char* saved[3];
    const char* names[3] = {"XDG_CONFIG_HOME", "HOME", "XDG_CONFIG_DIRS"};
    std::string keep[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = std::getenv(names[i]);
        if (saved[i]) keep[i] = saved[i];
    }
    for (const Case& c : cases) {
        const char* values[3] = {c.configHome, c.home, c.configDirs};
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(SettingsFiles(), c.files);
    }
    for (int i = 0; i < 3; ++i)
        saved[i] ? setenv(names[i], keep[i].c_str(), 1) : unsetenv(names[i]);
}

} // namespace
