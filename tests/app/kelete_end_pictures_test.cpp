// KELETE's clockwork and the end titles drawn through the offscreen driver, each reached by the player's
// hand from a profile standing at its level, continued in the menu: the clockwork a few seconds into the
// fight against the machines out of the wheels, the titles once the logo has faded in over the hovering
// machine. The pictures are kept at $ZARVOLETH_CLOCKWORK_SCREENSHOT and $ZARVOLETH_TITLES_SCREENSHOT.
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace kelete_end_pictures_test {

using test_support::SceneHarness;

using test_support::record;

namespace {

// Slot 1's profile: a player whose campaign stands at the level.
void campaign_at(SceneHarness& game, const std::string& level) {
    std::string p = game.dir().read("Saves/default_profile.seria");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"m_active", "true"}, {"m_name", "Ilmar"}, {"m_level_file", level}})
        p = std::regex_replace(p, std::regex("\n" + key + "=[^\r\n]*"), "\n" + key + "=" + value);
    game.dir().write("Saves/profile_01.seria", p);
}

} // namespace

TEST(KeleteEndPictures, TheClockworkIsDrawn) {
    SceneHarness game(
        {.level = "PRESCREEN.seria", .seed = 31, .frames = 3000, .screenshot = "clockwork.png"});
    campaign_at(game, "KELETE_gate.seria");
    test_support::MenuStart menu{0, 0};
    int fight_at = 0;
    const int status = game.run([&](SceneHarness& h, int frame) {
        if (!menu.step(frame) || g_current_level != "KELETE_gate.seria") return;
        if (frame % 25 == 0) h.click();
        const Script_ID* r = record(320);
        if (r && r->m_step == 2 && !fight_at) fight_at = frame;
        // Three seconds into the fight: the wheels turning, the first machine out of the clockwork.
        if (fight_at) h.draw_from(fight_at + 180 - SceneHarness::DRAWN_FRAMES);
        if (fight_at && frame > fight_at + 180) h.stop();
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(fight_at, 0) << "the fight began";
    EXPECT_GT(game.lit_share("clockwork.png", "ZARVOLETH_CLOCKWORK_SCREENSHOT"), 0.05)
        << "the clockwork is drawn";
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

TEST(KeleteEndPictures, TheEndTitlesAreDrawn) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 32, .frames = 3000, .screenshot = "titles.png"});
    campaign_at(game, "TITRI1.seria");
    test_support::MenuStart menu{0, 0};
    bool logo_up = false;
    const int status = game.run([&](SceneHarness& h, int frame) {
        if (!menu.step(frame) || g_current_level != "TITRI1.seria") return;
        const Script_ID* r = record(360);
        if (frame % 25 == 0 && r && r->m_step < 2) h.click();
        // The logo fades in from the record's third step on: the picture is taken in it.
        if (r && r->m_step == 2) h.draw_from(frame);
        const Body* logo = LIST10.empty() ? nullptr : as_body(LIST10[0].get());
        // The logo half faded in, a title line beside it.
        if (r && r->m_step == 2 && logo && logo->m_opacity > 0.3f) {
            logo_up = true;
            h.stop();
        }
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(logo_up) << "the logo faded in";
    EXPECT_GT(game.lit_share("titles.png", "ZARVOLETH_TITLES_SCREENSHOT"), 0.01) << "the titles are drawn";
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

} // namespace kelete_end_pictures_test
