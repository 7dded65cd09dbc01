// height_commands_test.cpp — reading a typed editing height.
#include <gtest/gtest.h>

#include "document/height_commands.h"

namespace {

// Each text must be a whole decimal number in the int16_t range, with an optional sign and spaces
// around it; anything else is refused and leaves the output alone.
TEST(ParseEditingHeightTest, TakesWholeSixteenBitNumbersOnly) {
    struct Case {
        const char* text;
        bool taken;
        int16_t height;
    };
    // 32767 and -32768 are the int16_t limits, so 32768 and -32769 must be refused rather than
    // wrapped.
    const Case cases[] = {
        {"-128", true, -128}, {"0", true, 0},         {"+64", true, 64},
        {" 640 ", true, 640}, {"32767", true, 32767}, {"-32768", true, -32768},
        {"32768", false, 0},  {"-32769", false, 0},   {"99999999999999999999", false, 0},
        {"", false, 0},       {"   ", false, 0},      {"-", false, 0},
        {"12abc", false, 0},  {"abc", false, 0},      {"1.5", false, 0},
        {"1e3", false, 0},    {"--5", false, 0},      {"0x40", false, 0},
        {"6 4", false, 0},
    };
    for (const Case& c : cases) {
        // 1234 appears in no case, so a refused text that still wrote the height shows up.
        int16_t height = 1234;
        EXPECT_EQ(ParseEditingHeight(c.text, &height), c.taken) << '"' << c.text << '"';
        EXPECT_EQ(height, c.taken ? c.height : 1234) << '"' << c.text << '"';
    }
    // A null text is refused without touching the height.
    int16_t height = 7;
    EXPECT_FALSE(ParseEditingHeight(nullptr, &height));
    EXPECT_EQ(height, 7);
}

} // namespace
