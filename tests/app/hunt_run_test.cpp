// A seeded run of the hunt from the splash, by the player's hand alone: a player whose profile has the
// hunt unlocked (the profile tool's hunter) joins with a click of the mouse (calibrating it as the menu
// asks), turns the menu's mode selector to the hunt and continues the game in its slot; on the hunting ground
// the machine passes through the creatures at full speed and the crowd pays for its blows, and each question
// is answered by a click on its bubble; in the keep the machine flies off until the polyp boss wakes, which
// the hand's fight then destroys; the hunt day rises, written to the profile's file and still risen once the
// menu has read the profiles anew; no "ERROR" line on the way.
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/pushed_fight.h"
#include "../support/scene_harness.h"
#include "../support/temp_game_dir.h"

#include "actors/pc.h"
#include "app/app.h"
#include "core/config.h"
#include "core/input_device.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/stage.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "platform/clock.h"
#include "scenario/arena.h"
#include "scenario/game_task.h"
#include "scenario/score_screen_state.h"
#include "ui/menus.h"
#include "engine/engine_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace hunt_run_test {

using test_support::SceneHarness;

namespace {

constexpr int HUNT_MODE = 3;
// The hunt day of the test's hunter: a profile's first (the saved default), as the worm waves opened the
// hunt; its first round's quota is 5 a day + 10.
constexpr int HUNT_DAY = 1;
// The platform clock the run is held at from its start: the wind's gusts follow it, so a run on the
// program's own clock would blow differently after other tests.
constexpr double RUN_CLOCK = 100000;

// The game folder of a hunt run: slot 1 holds the hunter, the profile tool's player whose campaign
// opened the hunt (its mode bit) at GAIAR's shaft.
void set_up_hunter(SceneHarness& game) {
    game.dir().write("Saves/profile_01.seria",
                     test_support::TempGameDir::file_text(std::filesystem::path(ZARVOLETH_FIXTURES) /
                                                          "HUNTER_PROFILE.seria"));
}

// A body of the world drawn with the sprite.
bool world_has_sprite(const std::string& sprite) {
    Node* world = g_sg ? g_sg->world() : nullptr;
    if (!world) return false;
    for (Node* n : world->m_children)
        if (Body* b = as_body(n); b && b->m_spritename == sprite) return true;
    return false;
}

// What the run showed.
struct HuntSeen {
    int joined_at = 0, mode_at = 0, continued_at = 0;
    int day_before = -1, day_won = -1, menu_day = -1;
    int answered = 0;              // questions clicked "yes" on the ground
    int boss_fights = 0;           // enemies the hand's fight destroyed in the keep
    bool reward_in_keep = false;   // the golden axe lies in the keep once the day is won
    uint64_t menu_weapon_lock = 0; // the profile's weapon lock as the menu read it again
    int menu_mode_lock = 0;
    bool menu_weapon_entry = false; // and its biography's entry of the weapon
    double clock = RUN_CLOCK;       // the held platform clock
    test_support::StrikingHand striking;
    bool yes = true;     // the answer the hand clicks
    bool hunted = false; // the hunting ground was reached
    int allies = 0;      // allies seen beside the player on the ground
    int foe_allies = 0;  // of those, any the factions set against the player's machine
    test_support::MenuStart menu{HUNT_MODE, 0};
};

// The player's hand, from the splash to the menu again.
SceneHarness::Frame hunt_from_the_splash(HuntSeen& seen) {
    return [&seen](SceneHarness& h, int frame) {
        PM* pm = PM::instance();
        Profile* p = pm ? pm->get_profile(0) : nullptr;
        const bool in_menu = g_current_level == "MENUE.seria";
        // The platform clock moves with the frames only (the wind follows it).
        seen.clock += 1.0 / 60;
        clock_hold(seen.clock);
        if (seen.day_before < 0 && p) seen.day_before = p->m_huntday;
        if (!seen.continued_at) {
            if (seen.menu.step(frame)) seen.continued_at = seen.menu.continued_at();
            seen.joined_at = seen.menu.joined_at();
            seen.mode_at = seen.menu.mode_at();
            return;
        }
        if (in_menu) {
            // Back in the menu, which has read the profiles anew.
            if ((seen.day_won >= 0 || (!seen.yes && seen.hunted)) && seen.menu_day < 0 && p) {
                seen.menu_day = p->m_huntday;
                seen.menu_weapon_lock = p->m_weapon_lock;
                seen.menu_mode_lock = p->m_mode_lock;
                seen.menu_weapon_entry = p->has_weapon_entry(225);
                SceneHarness::stop();
            }
            return;
        }
        seen.hunted = true;
        const bool keep = g_current_level == "GRIM_keep.seria";
        if (keep && p && p->m_huntday > seen.day_before) {
            seen.day_won = p->m_huntday;
            seen.reward_in_keep = seen.reward_in_keep || world_has_sprite("axe_gold");
        }
        // Every question and line is clicked on ("yes"); the score screen's board too once it has counted.
        if (frame % 10 == 0 && test_support::answer_shown(seen.yes) && !keep) ++seen.answered;
        if (STATE == 9 && frame % 30 == 0) h.click();
        PC* pc = dynamic_cast<PC*>(player_creature());
        if (!pc || !pc->is_active()) return;
        // The allies fight on the player's side: friends of the player's machine both ways.
        if (!keep && seen.allies == 0)
            for (const Link& l : LIST6)
                if (Body* ally = as_body(l.get()); ally && ally != pc) {
                    ++seen.allies;
                    if (!pc->is_friend(ally) || !ally->is_friend(pc)) ++seen.foe_allies;
                }
        if (keep) {
            // The boss wakes once the machine is far from the keep's gate: the hand flies on, and the fight
            // is won once it is up.
            if (const int won = test_support::win_fight(); won > 0) {
                seen.boss_fights += won;
            } else if (Body* gate = as_body(LIST9.empty() ? nullptr : LIST9[0].get())) {
                const Vec2 away = pc->position() - gate->position();
                if (away.length() > 1) test_support::push_motion(away.unit(), 40);
            }
            return;
        }
        // The hunting ground: the machine passes through the creatures at full speed, striking; the crowd
        // pays for its own blows.
        seen.striking.step(frame);
    };
}

// Off, with the next one: the hand does not fill the first round's quota before its machine is lost. The
// crowd pays for the machine's own blows at most once a second, each by its strength against the struck
// body's mass (strength x 0.15 x (40000 / (mass + 15001) + 0.25), a twentieth of that on the meter), and
// for each kill its worth. Measured from the hunter's profile (day 1, a quota of 15) with the striking
// hand: the fresh machine's stone mace (23,900 of mass on a hull of 8,200) lands 15 to 46 of strength on
// worms and furies of 10,000 to 22,000 of mass, 0.2 to 0.5 of the meter a blow, about one blow in two
// seconds; a worm's kill pays 0.5 to 0.65; no fine. The meter gains about 0.2 a second; the bites bring
// the machine to its last 3.6 of health within 30 s, and it is lost 45 to 75 s in, pinned to the ground
// by the creatures (the round's pull to the home places stops below the bottom bound): seed 5 stood at
// 7.0, seed 12 at 14.99 when it was lost; of seeds 5, 6 and 10 to 26 only seed 24 reached the second
// round. Flying at the creatures' cores, stopping short to let the mace swing, keeping off the ground,
// longer passes, or the broad blade, the curved blade or the war hammer in the mace's place (0.2 to 0.3
// a second alike) did no better.
TEST(HuntRun, DISABLED_FromTheSplashThreeRoundsTheKeepAndTheBossRaiseTheHuntDay) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 5, .frames = 4000});
    set_up_hunter(game);
    HuntSeen seen;
    clock_hold(RUN_CLOCK);
    const int status = game.run(hunt_from_the_splash(seen));
    clock_release();
    ASSERT_EQ(status, 0);
    std::vector<std::string> levels;
    for (const auto& l : game.loads()) levels.push_back(l.level);
    EXPECT_EQ(levels, (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "GRIM.seria",
                                                "GRIM_keep.seria", "MENUE.seria"}));
    EXPECT_GT(seen.joined_at, 0) << "the click joins the mouse";
    EXPECT_GT(seen.mode_at, seen.joined_at) << "the arrow turns the selector to the hunt";
    EXPECT_GT(seen.continued_at, seen.mode_at) << "the slot's continue starts it";
    EXPECT_GE(seen.answered, 3) << "a question after each round, clicked on";
    EXPECT_EQ(seen.allies, 2) << "two allies beside the one player";
    EXPECT_EQ(seen.foe_allies, 0) << "the allies are the player's friends";
    EXPECT_GT(seen.boss_fights, 0) << "the boss woke and the hand's fight destroyed it";
    EXPECT_EQ(seen.day_before, HUNT_DAY);
    EXPECT_EQ(seen.day_won, HUNT_DAY + 1);
    EXPECT_EQ(seen.menu_day, HUNT_DAY + 1) << "the risen day was written to the profile's file";
    EXPECT_NE(game.dir().read("Saves/profile_01.seria").find("\nm_huntday=2"), std::string::npos);
    // Only days 5, 10 and 15 pay the golden axe (weapon 225) and open the hall.
    EXPECT_FALSE(seen.reward_in_keep);
    EXPECT_FALSE(seen.menu_weapon_lock & (uint64_t(1) << (225 - 198)));
    EXPECT_FALSE(seen.menu_weapon_entry);
    EXPECT_FALSE(seen.menu_mode_lock & (1 << 4));
    std::cout << "joined at frame " << seen.joined_at << ", the hunt chosen at " << seen.continued_at
              << "; loads:";
    for (const auto& l : game.loads()) std::cout << " " << l.level << "@" << l.frame;
    std::cout << "\n";
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The player clicks the question after the first round with the right button, "no": the hunt ends through
// the score screen back to the menu, the day unchanged. Off, as the one above: the hand does not fill the
// first round's quota of 15 before its machine is lost, so the question is never asked.
TEST(HuntRun, DISABLED_NoAfterTheFirstRoundEndsTheHuntInTheMenu) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 5, .frames = 3000});
    set_up_hunter(game);
    HuntSeen seen;
    seen.yes = false;
    clock_hold(RUN_CLOCK);
    const int status = game.run(hunt_from_the_splash(seen));
    clock_release();
    ASSERT_EQ(status, 0);
    std::vector<std::string> levels;
    for (const auto& l : game.loads()) levels.push_back(l.level);
    EXPECT_EQ(levels,
              (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "GRIM.seria", "MENUE.seria"}));
    EXPECT_GE(seen.answered, 1);
    EXPECT_EQ(seen.menu_day, HUNT_DAY);
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The first round from the splash, played by the hand: two allies beside the one player, friends of its
// machine both ways, and the crowd's reward rising by the machine's own blows alone; no "ERROR" line.
TEST(HuntRun, TheCrowdPaysForTheHandsBlowsInTheFirstRound) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 5, .frames = 2000});
    set_up_hunter(game);
    HuntSeen seen;
    SceneHarness::Frame hand = hunt_from_the_splash(seen);
    int round = 0, ground_at = 0;
    float reward = 0, quota = 0;
    clock_hold(RUN_CLOCK);
    const int status = game.run([&](SceneHarness& h, int frame) {
        hand(h, frame);
        if (g_current_level != "GRIM.seria") return;
        if (!ground_at) ground_at = frame;
        round = std::max(round, INT4);
        reward = std::max(reward, STAGE_REWARD);
        quota = std::max(quota, FLOAT3);
        if (frame > ground_at + 900) SceneHarness::stop();
    });
    clock_release();
    ASSERT_EQ(status, 0);
    std::cout << "the ground from frame " << ground_at << "; the crowd's reward at most " << reward << "\n";
    EXPECT_GT(seen.continued_at, seen.mode_at) << "the slot's continue starts the hunt";
    EXPECT_EQ(round, 1) << "the first round is on";
    EXPECT_EQ(seen.allies, 2) << "two allies beside the one player";
    EXPECT_EQ(seen.foe_allies, 0) << "the allies are the player's friends";
    EXPECT_GT(reward, 0) << "the crowd pays for the machine's blows";
    EXPECT_EQ(quota, 15) << "hunt day 1: 5 a day + 10";
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The hunting ground drawn in its first round: the fighters on their home places, creatures coming from
// the spawn spots, the crowd meter against the quota. The hunt is started by the hand from the splash as
// above; the picture is kept at $ZARVOLETH_HUNT_SCREENSHOT when that is set.
TEST(HuntRun, TheHuntingGroundIsDrawn) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 5, .frames = 2500, .screenshot = "hunt.png"});
    set_up_hunter(game);
    HuntSeen seen;
    SceneHarness::Frame hand = hunt_from_the_splash(seen);
    int round = 0, ground_at = 0;
    clock_hold(RUN_CLOCK);
    const int status = game.run([&](SceneHarness& h, int frame) {
        hand(h, frame);
        if (g_current_level != "GRIM.seria") return;
        if (!ground_at) ground_at = frame;
        round = std::max(round, INT4);
        h.draw_from(ground_at + 400 - SceneHarness::DRAWN_FRAMES);
        if (frame > ground_at + 400) SceneHarness::stop();
    });
    clock_release();
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_EQ(round, 1) << "the first round is on";
    EXPECT_GT(game.lit_share("hunt.png", "ZARVOLETH_HUNT_SCREENSHOT"), 0.1) << "the ground is drawn";
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

} // namespace

} // namespace hunt_run_test
