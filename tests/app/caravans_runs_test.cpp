// Whole seeded runs of GAIAR's caravan scenes on their shipped levels, with the shipped dialog file and
// profile, played by the player's hand alone: clicks carry the speeches and the score board on, and the
// harness wins the fights by destroying the enemies of the player's side. The bay's saws come until the
// twelfth, a structure falls and the score screen asks for the caravan road; the caravan defence's
// armoured worms are destroyed, the riders thank the player and the score screen asks for the night plain;
// on the burned post the hand flies the player's machine at the attackers until the crowd's meter is full,
// the newcomers come, talk and turn, the score screen asks for the burned town, and the burned town asks
// for the bazaar. A picture of the caravan defence is drawn through the offscreen driver.
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/post_hand.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "actors/npc.h"
#include "actors/pc.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body.h"
#include "scene/level_keys.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <regex>
#include <utility>
#include <string>
#include <vector>

namespace caravans_runs_test {

using test_support::SceneHarness;

using test_support::loaded;
using test_support::record;
using test_support::seconds_since;

namespace {

// Ends the run in the frame that asks for another level than `own`; that level is kept.
void stop_at_request(SceneHarness& h, const std::string& own, std::string& asked) {
    if (asked.empty() && !CORE_LOAD_LEVEL.empty() && CORE_LOAD_LEVEL != own) {
        asked = CORE_LOAD_LEVEL;
        h.stop();
    }
}

// The steps a record went through, each once in its order.
void note_step(std::vector<int>& steps, const Script_ID* r) {
    if (r && (steps.empty() || steps.back() != r->m_step)) steps.push_back(r->m_step);
}

// A player whose campaign stands at the level: the first slot's profile, made from the shipped default
// one, which the hand joins and continues from the menu, so that the player's machine is loaded and the
// mouse flies it.
void campaign_at(SceneHarness& game, const std::string& level) {
    std::string profile = game.dir().read("Saves/default_profile.seria");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"m_active", "true"}, {"m_name", "Ragnar"}, {"m_level_file", level}})
        profile = std::regex_replace(profile, std::regex("\n" + key + "=[^\r\n]*"), "\n" + key + "=" + value);
    game.dir().write("Saves/profile_01.seria", profile);
}

// The bay: the saws come at the player while fewer than three fly; the hand's fight destroys them as they
// come, the twelfth sent fells the structure, and the score screen asks for the caravan road.
TEST(CaravansRuns, TheBaysSawsAreBeatenAndTheCaravanRoadIsAsked) {
    const auto start = std::chrono::steady_clock::now();
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 3, .frames = 9000});
    campaign_at(game, "GAIAR_bay.seria");
    test_support::MenuStart menu{0, 0};
    std::vector<int> steps;
    std::string asked;
    int saws_beaten = 0, sent = 0, last_frame = 0;
    bool structure_stood = false, structure_fell = false, player_flew = false;
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        last_frame = frame;
        if (!menu.step(frame) || g_current_level != "GAIAR_bay.seria") return;
        Script_ID* r = record(500);
        if (player_creature()) player_flew = true;
        if (!r) return;
        note_step(steps, r);
        sent = INT1;
        Body* structure = as_body(g_sg ? g_sg->find(0x679516B7) : nullptr);
        if (r->m_step < 4 && structure && structure->health > 0) structure_stood = true;
        if (r->m_step == 4 && (!structure || structure->health <= 0)) structure_fell = true;
        if (frame % 25 == 0) h.click();
        if (r->m_step == 2 && frame % 40 == 0) saws_beaten += test_support::win_fight();
        stop_at_request(h, "GAIAR_bay.seria", asked);
    }),
              0);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_TRUE(player_flew);
    EXPECT_EQ(sent, 12);
    EXPECT_GE(saws_beaten, 9);
    EXPECT_TRUE(structure_stood);
    EXPECT_TRUE(structure_fell);
    EXPECT_EQ(asked, "GAIAR_caravan.seria");
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
    std::printf("the bay: %d frames in %.1f s\n", last_frame, seconds_since(start));
}

// What the caravan defence showed.
struct CaravanSeen {
    std::vector<int> steps;
    size_t caravan = 0, pursuers = 0; // at the battle's start
    int pursuers_beaten = 0;
    bool saw = false; // a saw came in the battle
    size_t caravan_at_win = 0;
    int last_frame = 0;
};

// The caravan defence: the titles, the riders' talk once the camera has reached the caravan's head, the
// battle in which the hand's fight destroys the armoured worms, the riders' thanks, the victory and the
// score screen that asks for the night plain.
TEST(CaravansRuns, TheCaravanIsDefendedAndTheNightPlainIsAsked) {
    const auto start = std::chrono::steady_clock::now();
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 3, .frames = 9000});
    campaign_at(game, "GAIAR_caravan.seria");
    test_support::MenuStart menu{0, 0};
    CaravanSeen seen;
    std::string asked;
    int battle_at = 0;
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        seen.last_frame = frame;
        if (!menu.step(frame) || g_current_level != "GAIAR_caravan.seria") return;
        Script_ID* r = record(501);
        if (!r) return;
        note_step(seen.steps, r);
        if (r->m_step == 3 && !battle_at) {
            battle_at = frame;
            seen.caravan = LIST10.size();
            seen.pursuers = LIST14.size();
        }
        if (r->m_step == 3 && !LIST5.empty()) seen.saw = true;
        // The first saw comes, then the fight is won.
        if (r->m_step == 3 && seen.saw && frame % 40 == 0) seen.pursuers_beaten += test_support::win_fight();
        if (r->m_step == 5 && !seen.caravan_at_win) seen.caravan_at_win = LIST10.size();
        if (frame % 25 == 0) h.click();
        stop_at_request(h, "GAIAR_caravan.seria", asked);
    }),
              0);
    EXPECT_EQ(seen.steps, (std::vector<int>{0, 1, 2, 3, 5}));
    EXPECT_EQ(seen.caravan, 5u);
    EXPECT_EQ(seen.pursuers, 6u);
    EXPECT_TRUE(seen.saw);
    EXPECT_GE(seen.pursuers_beaten, 6);
    EXPECT_GE(seen.caravan_at_win, 1u);
    EXPECT_EQ(asked, "GAIAR_sophit.seria");
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
    std::printf("the caravan: %d frames in %.1f s\n", seen.last_frame, seconds_since(start));
}

// The burned post: the hand flies the player's machine at the attackers and strikes (test_support::
// PostHand); the crowd pays for the player's own blows and kills until the meter is full. Then the machine
// flies back over the post, the attackers withdraw and the worm boss, if one came, is destroyed; the
// newcomers come, talk and turn, and the score screen asks for the burned town, which is followed: its
// talk, then the bazaar is asked for. A lost machine's death screen is clicked away and the post is played
// again from its start, a life at a time. The fresh machine has 5 health with its last stand at 3.6
// against the attackers' 60 and their stone maces, and each plate knocked off an attacker bursts (2.4
// within 50), so most lives are lost: in 20,000 frames the hand fills the meter at seeds 3 and 5 of ten
// (seed 5 in its second life, 3,082 frames); the other seeds' best lives reach 16.1 to 24.2.
TEST(CaravansRuns, TheBurnedPostIsHeldUntilTheMeterIsFullAndTheRoadGoesOnToTheBazaar) {
    const auto start = std::chrono::steady_clock::now();
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 5, .frames = 6000});
    campaign_at(game, "GAIAR_invasion.seria");
    test_support::MenuStart menu{0, 0};
    test_support::PostHand hand;
    std::vector<int> states, steps;
    std::vector<float> lives; // the best meter of each life
    std::string asked;
    int last_frame = 0;
    size_t newcomers = 0;
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        last_frame = frame;
        if (!menu.step(frame)) return;
        if (frame % 25 == 0) h.click();
        if (g_current_level == "GAIAR_burned.seria") {
            stop_at_request(h, "GAIAR_burned.seria", asked);
            return;
        }
        if (g_current_level != "GAIAR_invasion.seria") return;
        Script_ID* r = record(205);
        if (!r) return;
        if (states.empty() || states.back() != r->m_state) states.push_back(r->m_state);
        if (r->m_state == 1) {
            // A life begins at the title; the steps are those of the life that won.
            if (r->m_step == 0 && (steps.empty() || steps.back() != 0)) lives.push_back(0), steps.clear();
            note_step(steps, r);
            if (r->m_step == 2 && !lives.empty()) lives.back() = std::max(lives.back(), STAGE_REWARD);
        }
        if (test_support::meter_shown()) {
            hand.step(frame);
        } else if (r->m_state == 1 && r->m_step == 3) {
            // The withdrawal waits for the worm boss too, which heads for the post: it and any attacker
            // still near are destroyed once clear of the machine, and all that is left once it is home.
            const bool home = hand.home();
            if (frame % 30 == 0) home ? void(test_support::win_fight()) : hand.finish_clear();
        }
        if (r->m_state == 1 && r->m_step == 4 && !newcomers) newcomers = LIST5.size();
        if (!CORE_LOAD_LEVEL.empty() && CORE_LOAD_LEVEL != "GAIAR_burned.seria")
            stop_at_request(h, "GAIAR_invasion.seria", asked);
    }),
              0);
    std::printf("the burned post and town: %d frames in %.1f s, %zu lives, %d attackers won, best meters",
                last_frame, seconds_since(start), lives.size(), hand.won());
    for (float m : lives) std::printf(" %.1f", m);
    std::printf("\n");
    EXPECT_EQ(states, (std::vector<int>{0, 1}));
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(newcomers, 3u);
    std::vector<std::string> levels = loaded(game);
    ASSERT_GE(levels.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(levels.begin(), levels.begin() + 3),
              (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "GAIAR_invasion.seria"}));
    EXPECT_EQ(levels.back(), "GAIAR_burned.seria");
    for (size_t i = 3; i + 1 < levels.size(); ++i) EXPECT_EQ(levels[i], "GAIAR_invasion.seria") << "a retry";
    EXPECT_EQ(asked, "MELKA_bazaar.seria");
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

// The caravan defence drawn once the battle is on: the caravan, the player above its tail and a saw
// coming, through the offscreen driver. The picture is kept at $ZARVOLETH_CARAVAN_SCREENSHOT when set.
TEST(CaravansRuns, TheCaravanDefenceIsDrawn) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 3, .frames = 5000, .screenshot = "caravan.png"});
    campaign_at(game, "GAIAR_caravan.seria");
    test_support::MenuStart menu{0, 0};
    int saw_at = 0;
    const int status = game.run([&](SceneHarness& h, int frame) {
        if (!menu.step(frame) || g_current_level != "GAIAR_caravan.seria") return;
        Script_ID* r = record(501);
        if (frame % 25 == 0) h.click();
        if (r && r->m_step == 3 && !LIST5.empty() && !saw_at) saw_at = frame;
        if (saw_at) h.draw_from(saw_at);
        if (saw_at && frame > saw_at + 60) SceneHarness::stop();
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(saw_at, 0) << "the battle began";
    EXPECT_GT(game.lit_share("caravan.png", "ZARVOLETH_CARAVAN_SCREENSHOT"), 0.1) << "the road is drawn";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace

} // namespace caravans_runs_test
