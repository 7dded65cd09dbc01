// command_words_test.cpp — the run command split into words without a shell, and its
// placeholders replaced, each value one argument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/command_words.h"

namespace {

using Words = std::vector<std::string>;

// The cases cover empty and blank-only commands giving no words, runs of spaces and tabs acting as
// one separator, single quotes keeping a backslash as written, a backslash in double quotes
// escaping a quote, quoted parts glued to plain text joining into one word, and an empty quote
// pair still making an empty word.
TEST(CommandWords, SplitsAtBlanksAndKeepsQuotedBlanks) {
    struct Case {
        const char* command;
        Words words;
    };
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"emulator", {"emulator"}},
        {"  emulator  -fast\t%psx ", {"emulator", "-fast", "%psx"}},
        {"sh -c 'echo %psx > OUT'", {"sh", "-c", "echo %psx > OUT"}},
        {"\"/opt/my tools/build disc\" %psx", {"/opt/my tools/build disc", "%psx"}},
        {"a\"b c\"d", {"ab cd"}},
        {"a\\ b", {"a b"}},
        {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
        {"'back\\slash'", {"back\\slash"}},
        {"'' x", {"", "x"}},
        {"\"\"", {""}},
    };
    for (const Case& c : cases) {
        // The vector starts with a stale word, so each expectation also shows that
        // SplitCommandWords replaces the contents instead of appending to them.
        Words words{"left over"};
        std::string problem;
        EXPECT_TRUE(SplitCommandWords(c.command, &words, &problem)) << c.command;
        EXPECT_EQ(words, c.words) << c.command;
    }
}

TEST(CommandWords, AnOpenQuoteOrATrailingBackslashIsRefused) {
    struct Case {
        const char* command;
        const char* problem;
    };
    const Case cases[] = {
        {"sh -c 'echo", "a single quote is not closed"},
        {"emu \"my file", "a double quote is not closed"},
        {"emu file\\", "it ends with a backslash"},
    };
    for (const Case& c : cases) {
        Words words;
        std::string problem;
        EXPECT_FALSE(SplitCommandWords(c.command, &words, &problem)) << c.command;
        // The problem text is compared word for word; the words after a refused command are not
        // checked.
        EXPECT_EQ(problem, c.problem);
    }
}

TEST(CommandWords, PlaceholdersAreReplacedEachAsOneArgument) {
    RunPlaceholders values;
    values.psx = "/levels/my level.psx";
    values.tui = "/levels/my level.tui";
    // The shell characters must come through unchanged, because each value becomes exactly one
    // argument and no shell reads it.
    values.map = "/maps/yard; rm -rf ~.map";
    values.x = 1200.004, values.y = -150, values.z = -12.5, values.yaw = 45;
    struct Case {
        Words words;
        Words expected;
    };
    const Case cases[] = {
        {{"emu", "%psx"}, {"emu", "/levels/my level.psx"}},
        {{"%tui", "%map"}, {"/levels/my level.tui", "/maps/yard; rm -rf ~.map"}},
        {{"--at=%x,%y,%z", "--yaw=%yaw"}, {"--at=1200,-150,-12.5", "--yaw=45"}},
        {{"100%%", "%q", "%", "50%"}, {"100%", "%q", "%", "50%"}},
        {{"%psx%tui"}, {"/levels/my level.psx/levels/my level.tui"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplacePlaceholders(c.words, values), c.expected);
}

// A map without a file: %map alone is no argument at all, inside a word it is empty.
TEST(CommandWords, AMapWithoutAFileGivesNoMapArgument) {
    RunPlaceholders values;
    values.psx = "out.psx";
    // -0.001 is expected as "0", not "-0".
    values.x = -0.001;
    // Five words give four, because the bare "%map" is dropped rather than left as an empty
    // argument.
    EXPECT_EQ(ReplacePlaceholders({"emu", "%map", "%psx", "--map=%map", "%x"}, values),
              (Words{"emu", "out.psx", "--map=", "0"}));
}

} // namespace
