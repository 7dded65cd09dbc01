// texture_directory_test.cpp — the texture directory's default and length rule that
// the editor and mapedit-cli share.
#include <gtest/gtest.h>

#include <string>

#include "textures/texture_directory.h"
#include "textures/texture_library.h"

// TEXTURE_DIRECTORY_SIZE counts the terminator: a string of SIZE - 1 characters fits and one of
// SIZE characters does not; the empty string fits.
TEST(TextureDirectory, LengthRuleLeavesRoomForTheTerminator) {
    EXPECT_TRUE(TextureDirectoryFits(""));
    EXPECT_TRUE(TextureDirectoryFits(std::string(TEXTURE_DIRECTORY_SIZE - 1, 'a')));
    EXPECT_FALSE(TextureDirectoryFits(std::string(TEXTURE_DIRECTORY_SIZE, 'a')));
}

TEST(TextureDirectory, DefaultIsTimsUnderTheCurrentDirectoryWhileItFits) {
    struct Case {
        std::string current;
        bool fits;
        std::string expected;
    };
    // With SIZE - 7 characters, the six of "/tims/" make SIZE - 1, the most that fits. The case
    // with one more 'd' overflows, returns false and gets RELATIVE_TEXTURE_DIRECTORY.
    const std::string longest(TEXTURE_DIRECTORY_SIZE - 1 - 6, 'd'); // + "/tims/" fills the buffer
    // The separator is added even after "/", giving "//tims/".
    const Case cases[] = {
        {"/home/me/levels", true, "/home/me/levels/tims/"},
        {"/", true, "//tims/"},
        {longest, true, longest + "/tims/"},
        {longest + "d", false, RELATIVE_TEXTURE_DIRECTORY},
    };
    for (const Case& c : cases) {
        // The output is preset so the check proves it is written in both outcomes, the fallback
        // included.
        std::string directory = "unchanged";
        EXPECT_EQ(FallbackTextureDirectory(c.current, &directory), c.fits) << c.current;
        EXPECT_EQ(directory, c.expected) << c.current;
    }
}
