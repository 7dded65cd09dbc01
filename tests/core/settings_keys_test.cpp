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

TEST(SettingsKeys, OneRowPerKeyInOrderWithDistinctNames) {
    std::set<std::string> names;
    for (int i = 0; i < SETTING_KEY_COUNT; ++i) {
        EXPECT_EQ(SETTING_KEYS[i].key, i);
        EXPECT_TRUE(names.insert(SETTING_KEYS[i].name).second) << SETTING_KEYS[i].name;
    }
    EXPECT_STREQ(SettingName(SETTING_TEXTURE_PATH), "TexturePath");
    EXPECT_STREQ(SettingName(SETTING_EXPORT_PATH), "ExportPath");
    EXPECT_STREQ(SettingName(SETTING_PSX_LOOK), "PsxLook");
    EXPECT_STREQ(SettingName(SETTING_DISPLAY_AREAS), "DisplayAreas");
    EXPECT_STREQ(SettingName(SETTING_SELECT_TOOL), "SelectTool");
}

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
    ASSERT_TRUE(ReadSettingFrom({missing, user, system}, SETTING_PSX_LOOK, value));
    EXPECT_EQ(value, "1");
    ASSERT_TRUE(ReadSettingFrom({user, system}, SETTING_DISPLAY_AREAS, value)); // the fallback
    EXPECT_EQ(value, "none");
    EXPECT_FALSE(ReadSettingFrom({user, system}, SETTING_EXPORT_PATH, value));
    EXPECT_FALSE(ReadSettingFrom({dir.string()}, SETTING_PSX_LOOK, value)); // a folder is no file
    // A value as written: the ',' and ';' are part of it.
    ASSERT_TRUE(ReadSettingFrom({Write("t.conf", "TexturePath=/a, b;c/\n")}, SETTING_TEXTURE_PATH, value));
    EXPECT_EQ(value, "/a, b;c/");
}

TEST_F(SettingsFilesTest, DefaultsStandForMissingValues) {
    const std::string user = Write("user.conf", "[General]\nPsxLook=1\n");
    EXPECT_EQ(SettingOrDefault({user}, SETTING_PSX_LOOK), "1");
    EXPECT_EQ(SettingOrDefault({user}, SETTING_DISPLAY_AREAS), "0,0,320,240;0,240,320,240");
    EXPECT_EQ(SettingOrDefault({}, SETTING_PSX_LOOK), "0");
}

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
