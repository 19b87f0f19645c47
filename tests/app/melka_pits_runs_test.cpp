// MELKA's pits whole, seeded and headless, by the player's hand alone: from the splash the mouse is joined
// and the first slot's campaign continued where it stands. The wide pit: the caption and the pit master's
// lines clicked through, the champion beaten in the endurance bout, the score screen clicked on, the same
// pit again for the scum bout, beaten, and the score screen asks for the night pit. The coin pit: the
// titles, the coin fight won against the three scum machines while coins fall into the purse, the score
// screen, the same pit again for the champion on his garland, beaten, and the bazaar asked for. The night
// pit's large beast, from the profile tool's saved game, beaten. No "ERROR" line. And the
// coin fight drawn through the offscreen driver.
#include "../support/campaign_hand.h"
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "actors/creature.h"
#include "actors/pc.h"
#include "physics/body.h"
#include "core/pm.h"
#include "core/players.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace melka_pits_runs_test {

using test_support::SceneHarness;

using test_support::players_free;
using test_support::record;
using test_support::seconds_since;

namespace {

// A beast struck to pieces, as the blows that kill it do: every part it owns broken by the game's own
// destroy (each breaks up by its material), then the creature itself. Destroying the creature alone
// leaves its whole carcass in the scene, its jaws among it.
void strike_to_pieces(Creature* c) {
    std::vector<Body*> parts;
    if (g_sg && g_sg->world())
        for (Node* n : g_sg->world()->m_children)
            if (Body* b = as_body(n); b && b != c && b->m_owner.get() == c) parts.push_back(b);
    for (Body* b : parts)
        if (b->is_active() && b->health > 0) b->destroy();
    if (c->is_active() && c->health > 0) c->destroy();
}

// The enemies whose creature or any part of it comes within `reach` of the player's machine struck to
// pieces, at most one every `pace` frames (the blows a player deals); the number.
class NearStriker {
  public:
    NearStriker(float reach, int pace) : m_reach(reach), m_pace(pace) {}
    int step(int frame) {
        const Body* player = as_body(player_creature());
        if (!player || frame < m_next || !g_sg || !g_sg->world()) return 0;
        const std::vector<Creature*> enemies = test_support::living_enemies();
        for (Node* n : g_sg->world()->m_children) {
            const Body* b = as_body(n);
            if (!b || b->health <= 0 || b->m_layer == 0) continue;
            Node* owner = is_a(b, CREATURE_CODE) ? const_cast<Body*>(b) : b->m_owner.get();
            auto it = std::find(enemies.begin(), enemies.end(), owner);
            if (it == enemies.end() || (b->position() - player->position()).length() > m_reach) continue;
            strike_to_pieces(*it);
            m_next = frame + m_pace;
            return 1;
        }
        return 0;
    }

  private:
    float m_reach;
    int m_pace;
    int m_next = 0;
};

// Slot 1's profile: a player whose campaign stands at the level.
void campaign_at(SceneHarness& game, const std::string& level) {
    std::string p = game.dir().read("Saves/default_profile.seria");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"m_active", "true"}, {"m_name", "Ilmar"}, {"m_level_file", level}})
        p = std::regex_replace(p, std::regex("\n" + key + "=[^\r\n]*"), "\n" + key + "=" + value);
    game.dir().write("Saves/profile_01.seria", p);
}

// What a run saw.
struct Seen {
    test_support::MenuStart menu{0, 0};
    std::vector<std::pair<int, int>> parts; // the record's (part, step) as they came
    int beaten = 0;
    size_t most_coins = 0;
    std::string asked; // the first level asked for other than the pit
    int last_frame = 0;
};

bool seen_part(const Seen& seen, int state, int step) {
    return std::find(seen.parts.begin(), seen.parts.end(), std::make_pair(state, step)) != seen.parts.end();
}

// The hand in a pit (the campaign's PitHand), with what the run saw noted.
SceneHarness::Frame pit_hand(Seen& seen, const std::string& pit, test_support::PitHand hand) {
    return [&seen, pit, hand](SceneHarness& h, int frame) mutable {
        seen.last_frame = frame;
        if (!seen.menu.step(frame) || g_current_level != pit) return;
        Script_ID* r = record(hand.scene());
        if (!r) return;
        const std::pair<int, int> now{r->m_state, r->m_step};
        if (seen.parts.empty() || seen.parts.back() != now) seen.parts.push_back(now);
        seen.most_coins = std::max(seen.most_coins, STAGE_COINS.size());
        if (!CORE_LOAD_LEVEL.empty() && CORE_LOAD_LEVEL != pit && seen.asked.empty()) {
            seen.asked = CORE_LOAD_LEVEL;
            h.stop();
            return;
        }
        seen.beaten += hand.step(frame);
    };
}

} // namespace

TEST(MelkaPitsRuns, TheWidePitsTwoBoutsLeadToTheNightPit) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 11, .frames = 6000});
    campaign_at(game, "MELKA_pit2.seria");
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(pit_hand(seen, "MELKA_pit2.seria", test_support::PitHand(220, 0))), 0);
    std::cout << "wide pit run: " << seen.last_frame << " frames, " << seconds_since(start) << " s\n";
    std::vector<std::string> levels;
    for (const auto& l : game.loads()) levels.push_back(l.level);
    EXPECT_EQ(levels, (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "MELKA_pit2.seria",
                                                "MELKA_pit2.seria"}));
    for (const auto& [state, step] :
         std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}})
        EXPECT_TRUE(seen_part(seen, state, step)) << state << ":" << step;
    EXPECT_FALSE(seen_part(seen, 0, 4)) << "the endurance bout was not lost";
    EXPECT_EQ(seen.beaten, 2) << "the champion, then the scum";
    EXPECT_EQ(seen.asked, "MELKA_pit.seria");
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

TEST(MelkaPitsRuns, TheCoinFightAndTheChampionLeadToTheBazaar) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 12, .frames = 8000});
    campaign_at(game, "MELKA_pit3.seria");
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(pit_hand(seen, "MELKA_pit3.seria", test_support::coin_pit_hand())), 0);
    std::cout << "coin pit run: " << seen.last_frame << " frames, " << seconds_since(start) << " s\n";
    std::vector<std::string> levels;
    for (const auto& l : game.loads()) levels.push_back(l.level);
    EXPECT_EQ(levels, (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "MELKA_pit3.seria",
                                                "MELKA_pit3.seria"}));
    for (const auto& [state, step] : std::vector<std::pair<int, int>>{
             {0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {1, 4}, {2, 0}, {2, 1}, {2, 2}, {2, 3}})
        EXPECT_TRUE(seen_part(seen, state, step)) << state << ":" << step;
    EXPECT_GE(seen.beaten, 3) << "the scum machines, then the champion";
    EXPECT_GE(seen.most_coins, 1u) << "coins fell during the fight";
    EXPECT_EQ(seen.asked, "MELKA_bazaar.seria");
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The night pit at nightfall, from the profile tool's saved game of a campaign standing there (the wide
// pit's two bouts behind it): the caption, the machine tethered, the gate and the crowd as the evening
// runs on, the beasts let out one after another while the clock counts down its fifty seconds (a beast
// struck down is followed by the next at once), the rest struck down once the clock has run out, the
// victory, the score screen clicked on, and the coin pit is asked for.
// The hand strikes each beast to pieces once it comes within 400 of the machine, one every 20 frames.
// The longest run of the suite: won only by striking some 150 beasts, whose wreckage fills the world.
// The pit gives the player a new machine (5 health; nothing the profile's own machine carries reaches it),
// the beasts come out 100 to 200 from it, jaws skip a machine's last stand, and each beast struck down
// frees the next at once. Striking one a second loses the machine by frame 1150 (a creature destroyed
// without its parts leaves its jaws biting on the machine); one every 20 frames keeps it (2.6 to 4 of 5
// left) but leaves some 30 bodies of wreckage per beast, the world full at 6000 bodies: in Release
// (seed 11) the run is won and asks for the coin pit at frame 4681 after 161 s, under the sanitizers after
// 237 s, both on a busy machine. The run stops when the machine is lost.
TEST(MelkaPitsRuns, TheNightPitsNightfallIsWonAndTheCoinPitIsAsked) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 11, .frames = 5500});
    game.dir().write("Saves/profile_01.seria",
                     test_support::TempGameDir::file_text(std::filesystem::path(ZARVOLETH_FIXTURES) /
                                                          "MELKA_NIGHT_PIT_PROFILE.seria"));
    Seen seen;
    int clock_at = 0, clock_over = 0, died_at = 0;
    NearStriker striker(400, 20);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        seen.last_frame = frame;
        if (!seen.menu.step(frame) || g_current_level != "MELKA_pit.seria") return;
        Script_ID* r = record(218);
        if (!r) return;
        const std::pair<int, int> now{r->m_state, r->m_step};
        if (seen.parts.empty() || seen.parts.back() != now) seen.parts.push_back(now);
        if (r->m_step == 3 && !clock_at) clock_at = frame;
        if (r->m_step == 4 && !clock_over) clock_over = frame;
        const Body* machine = as_body(player_creature());
        if (PLAYER_DEATH || (r->m_step >= 1 && (!machine || machine->health <= 0))) {
            died_at = frame;
            h.stop();
            return;
        }
        if (!CORE_LOAD_LEVEL.empty() && CORE_LOAD_LEVEL != "MELKA_pit.seria" && seen.asked.empty()) {
            seen.asked = CORE_LOAD_LEVEL;
            h.stop();
            return;
        }
        if (frame % 5 == 0) test_support::answer_shown(true);
        if (STATE >= 5 && STATE <= 9 && frame % 30 == 0) h.click();
        if (r->m_step >= 3 && players_free()) seen.beaten += striker.step(frame);
    }),
              0);
    std::cout << "night pit's nightfall: " << seen.last_frame << " frames, " << seconds_since(start)
              << " s\n";
    EXPECT_EQ(died_at, 0) << "the machine was lost";
    EXPECT_EQ(seen.parts, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}));
    // Fifty seconds of game time at the harness's sixty frames a second.
    EXPECT_NEAR(clock_over - clock_at, 3000, 60) << "the clock's fifty seconds";
    EXPECT_GE(seen.beaten, 1) << "the beasts";
    EXPECT_EQ(seen.asked, "MELKA_pit3.seria");
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The night pit's large beast, from the saved game the profile tool writes for a campaign standing there
// (the dusk terrace's question answered yes): the caption, the beast with its health bar beaten once the
// hand's tethered machine is let go, the victory, the score screen clicked on, and the training ground is
// asked for.
TEST(MelkaPitsRuns, TheNightPitsLargeBeastIsBeatenAndTheTrainingGroundIsAsked) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 11, .frames = 3000});
    game.dir().write("Saves/profile_01.seria",
                     test_support::TempGameDir::file_text(std::filesystem::path(ZARVOLETH_FIXTURES) /
                                                          "MELKA_LARGE_BEAST_PROFILE.seria"));
    Seen seen;
    bool bar_shown = false;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        seen.last_frame = frame;
        if (!seen.menu.step(frame) || g_current_level != "MELKA_pit.seria") return;
        Script_ID* r = record(218);
        if (!r) return;
        const std::pair<int, int> now{r->m_state, r->m_step};
        if (seen.parts.empty() || seen.parts.back() != now) seen.parts.push_back(now);
        if (!CORE_LOAD_LEVEL.empty() && CORE_LOAD_LEVEL != "MELKA_pit.seria" && seen.asked.empty()) {
            seen.asked = CORE_LOAD_LEVEL;
            h.stop();
            return;
        }
        if (frame % 5 == 0) test_support::answer_shown(true);
        if (STATE >= 5 && STATE <= 9 && frame % 30 == 0) h.click();
        if (r->m_step == 2 && g_extra_hp_bar[0].get()) bar_shown = true;
        if (r->m_step == 2 && players_free() && frame % 30 == 0) seen.beaten += test_support::win_fight();
    }),
              0);
    std::cout << "night pit's large beast: " << seen.last_frame << " frames, " << seconds_since(start)
              << " s\n";
    std::vector<std::string> levels;
    for (const auto& l : game.loads()) levels.push_back(l.level);
    EXPECT_EQ(levels, (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "MELKA_pit.seria"}));
    EXPECT_EQ(seen.parts, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 2}, {1, 3}}));
    EXPECT_TRUE(bar_shown) << "the large beast's health bar";
    EXPECT_EQ(seen.beaten, 1) << "the large beast";
    EXPECT_EQ(seen.asked, "MELKA_training.seria");
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The coin fight drawn a third of a second after it began: the tethered machine, the scum coming, and
// the purse with its time label. The picture is kept at $ZARVOLETH_COIN_PIT_SCREENSHOT when set.
TEST(MelkaPitsRuns, TheCoinFightIsDrawn) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 12, .frames = 4000, .screenshot = "coin_pit.png"});
    campaign_at(game, "MELKA_pit3.seria");
    Seen seen;
    const SceneHarness::Frame hand = pit_hand(seen, "MELKA_pit3.seria", test_support::PitHand(221, 600));
    int fight_at = 0;
    const int status = game.run([&](SceneHarness& h, int frame) {
        hand(h, frame);
        Script_ID* r = record(221);
        if (g_current_level != "MELKA_pit3.seria" || !r) return;
        if (r->m_state == 1 && r->m_step == 2 && !fight_at) fight_at = frame;
        // A third of a second into the fight: the purse is coming up, the scum closing in.
        if (fight_at) h.draw_from(fight_at);
        if (fight_at && frame > fight_at + 20) h.stop();
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(fight_at, 0) << "the coin fight began";
    EXPECT_GT(game.lit_share("coin_pit.png", "ZARVOLETH_COIN_PIT_SCREENSHOT"), 0.05) << "the pit is drawn";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace melka_pits_runs_test
