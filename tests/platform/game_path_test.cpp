/*
 * Checks which file names count as lying inside the game folder and what they are rewritten to.
 * Both the resolving call and the plain yes-or-no check are given the same names and must agree.
 */
#include "platform/game_path.h"

#include <gtest/gtest.h>

namespace game_path_test {

// Backslashes become slashes, while empty and "." parts vanish: "./Saves//profile_01.seria" loses
// both. Dots within a longer part, as in "a..b", are ordinary characters.
TEST(GamePath, AcceptsNamesInsideTheGameFolder) {
    struct Case {
        const char* name;
        const char* resolved;
    } cases[] = {
        {"Config.ini", "Config.ini"},
        {"Media/sky.png", "Media/sky.png"},
        {"Media\\Particles\\fire.psi", "Media/Particles/fire.psi"},
        {"./Saves//profile_01.seria", "Saves/profile_01.seria"},
        {"Data/./Levels/MENUE.seria", "Data/Levels/MENUE.seria"},
        {"a..b/c...", "a..b/c..."},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_TRUE(resolve_game_path(c.name, out)) << c.name;
        EXPECT_EQ(out, c.resolved) << c.name;
        EXPECT_TRUE(is_safe_game_path(c.name)) << c.name;
    }
}

TEST(GamePath, RefusesNamesThatLeaveTheGameFolder) {
    const char* cases[] = {"",
                           "/etc/passwd",
                           "\\Windows\\win.ini",
                           "C:\\game\\Config.ini",
                           "c:Config.ini",
                           "..",
                           "../Config.ini",
                           "Saves/../../x",
                           "Media\\..\\..\\x",
                           "Saves/..",
                           ".",
                           "./",
                           "//"};
    for (const char* name : cases) {
        std::string out = "stale";
        EXPECT_FALSE(resolve_game_path(name, out)) << name;
        EXPECT_FALSE(is_safe_game_path(name)) << name;
    }
    // The explicit length of 16 keeps the text behind the zero byte; built as a plain C string,
    // the name would end at "Media/a" and hide the steps upward.
    std::string with_zero("Media/a\0/../../x", 16);
    std::string out;
    EXPECT_FALSE(resolve_game_path(with_zero, out));
}

} // namespace game_path_test
