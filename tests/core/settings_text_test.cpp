// settings_text_test.cpp — values of the INI settings file read as the user wrote
// them, and as the settings library writes them.
#include <gtest/gtest.h>

#include "base/settings_text.h"

TEST(SettingsText, ValuesAreReadAsWritten) {
    struct Row {
        const char* text;
        bool found;
        const char* value;
    } rows[] = {
        // By hand, without quotes: ',' and ';' belong to the value.
        {"[General]\nTexturePath=/data/tims, new/\n", true, "/data/tims, new/"},
        {"[General]\nTexturePath=/data/a;b/tims/\n", true, "/data/a;b/tims/"},
        {"TexturePath = /data/tims/ \r\n", true, "/data/tims/"},
        // As the settings library writes them: quoted, with backslash escapes.
        {"[General]\nTexturePath=\"/data/my tims, new/\"\n", true, "/data/my tims, new/"},
        {"[General]\nTexturePath=\"a;b=c\"\n", true, "a;b=c"},
        {"[General]\nTexturePath=\" lead\"\n", true, " lead"},
        {"[General]\nTexturePath=C:\\\\tims\\\\\n", true, "C:\\tims\\"},
        {"[General]\nTexturePath=say \\\"hi\\\"\\ttab\n", true, "say \"hi\"\ttab"},
        {"[General]\nTexturePath=bell\\x7\n", true, "bell\x07"},
        {"[General]\nTexturePath=\\x1f\\x10\\x65\n", true, "\x1f\x10" "e"},
        {"[General]\nTexturePath=@@at\n", true, "@at"},
        {"[General]\nTexturePath=caf\xC3\xA9\n", true, "caf\xC3\xA9"},
        {"[General]\nTexturePath=\n", true, ""},
        {"[Other]\nTexturePath=/x/\n", false, ""},
        {"; TexturePath=/x/\n[General]\nExportPath=/x.psx\n", false, ""},
    };
    for (const Row& row : rows) {
        std::string value = "unchanged";
        EXPECT_EQ(SettingsValueFromText(row.text, "TexturePath", value), row.found) << row.text;
        if (row.found) {
            EXPECT_EQ(value, row.value) << row.text;
        }
    }
}
