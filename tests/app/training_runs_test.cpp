// Whole seeded runs of MELKA's training arena on its shipped level with the shipped dialog file, played by
// the hand alone: from the splash the mouse is joined and the first slot's campaign continued, which stands
// at the arena or at the training ground's hub before it; the hand clicks the speech boxes and the score
// screen on, at the hub flies the machine to the guide and says yes at the exit sign, and destroys the
// enemies in the fight's steps. Each bout's score screen asks for the next level, which the game loads
// after saving the profiles: the saved profile keeps the modes the bouts open. No run writes a stage value,
// a record's part or a body's motion.
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "actors/floater.h"
#include "actors/weapon.h"
#include "core/character.h"
#include "core/factory.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/campaign/melka.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace training_runs_test {

using test_support::SceneHarness;

using test_support::loaded;
using test_support::players_free;
using test_support::record;
using test_support::seconds_since;

namespace {

using test_support::fly_to;

constexpr const char* ARENA = "MELKA_fight1.seria";
constexpr const char* HUB = "MELKA_training.seria";
constexpr int HUB_SCENE = 200, TRAINING_SCENE = 201;
constexpr int HALL_BIT = 4, ARENA_BIT = 8, GIFT_WEAPON = 240;

// The first slot's profile: the shipped default profile of a player whose campaign stands at the level.
void set_up_player(SceneHarness& game, const std::string& level) {
    std::string p = game.dir().read("Saves/default_profile.seria");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"m_active", "true"}, {"m_name", "Ilmar"}, {"m_level_file", level}})
        p = std::regex_replace(p, std::regex("\n" + key + "=[^\r\n]*"), "\n" + key + "=" + value);
    game.dir().write("Saves/profile_01.seria", p);
}

// The first slot's profile: one of the tests' saved games the profile tool writes.
void set_up_saved_game(SceneHarness& game, const std::string& fixture) {
    game.dir().write("Saves/profile_01.seria", test_support::TempGameDir::file_text(
                                                   std::filesystem::path(ZARVOLETH_FIXTURES) / fixture));
}

Vec2 position_of(int64_t id) {
    const Body* b = g_sg ? as_body(g_sg->find(id)) : nullptr;
    return b ? b->position() : Vec2(0, 0);
}

// Whether the player's machine holds a weapon of the item code.
bool holds_weapon(int code) {
    const Floater* machine = as_floater(player_creature());
    if (!machine) return false;
    for (const Link& l : machine->m_weapons)
        if (const Weapon* w = as_weapon(l.get()); w && w->m_itemcode == code) return true;
    return false;
}

struct Seen {
    test_support::MenuStart menu{0, 0};
    std::vector<std::pair<int, int>> hub_steps; // the hub's (part, step) as they came
    std::vector<std::pair<int, int>> steps;     // the arena's (part, step) as they came
    int destroyed = 0;
    bool gift_held = false; // the hub's gift in the machine's grip as the hand roamed
    std::string asked;      // the level the arena's score screen asked for
    size_t loads_then = 0;  // the levels loaded by then
    int frame = 0;
};

void note(std::vector<std::pair<int, int>>& steps, const Script_ID* r) {
    if (!r) return;
    const std::pair<int, int> now{r->m_state, r->m_step};
    if (steps.empty() || steps.back() != now) steps.push_back(now);
}

// The hand: at the hub's roam of the part `hub_part` it flies to the guide and says yes at the exit sign;
// in the arena it destroys the enemies in the steps `fight`; everywhere else it clicks the speech and the
// score screen on. The run stops once the level the arena's score screen asked for has been loaded.
SceneHarness::Frame hand(Seen& seen, int hub_part, std::vector<int> fight) {
    return [&seen, hub_part, fight](SceneHarness& h, int frame) {
        if (!seen.menu.step(frame)) return;
        seen.frame = frame;
        if (!seen.asked.empty()) {
            if (h.loads().size() > seen.loads_then) h.stop();
            if (frame % 25 == 0) h.click();
            return;
        }
        const std::string level = g_current_level;
        if (level == HUB) {
            const Script_ID* hub = record(HUB_SCENE);
            note(seen.hub_steps, hub);
            if (hub && hub->m_state == hub_part && hub->m_step == 3) {
                seen.gift_held = seen.gift_held || holds_weapon(GIFT_WEAPON);
                if (fly_to(position_of(melka_bazaar::GUIDE) + Vec2(0, -40), 40) && frame % 10 == 0)
                    test_support::answer_shown(true);
                return;
            }
        } else if (level == ARENA) {
            if (const Script_ID* r = record(TRAINING_SCENE)) {
                note(seen.steps, r);
                const bool fighting = std::find(fight.begin(), fight.end(), r->m_step) != fight.end();
                if (fighting && players_free() && frame % 30 == 0)
                    seen.destroyed += test_support::win_fight();
            }
            if (!CORE_LOAD_LEVEL.empty() && CORE_LOAD_LEVEL != ARENA) {
                seen.asked = CORE_LOAD_LEVEL;
                seen.loads_then = h.loads().size();
                return;
            }
        }
        if (frame % 25 == 0) h.click();
    };
}

// The profile the game saved as it loaded the next level.
struct Saved {
    int mode_lock = -1;
    std::string level_file;
    std::vector<std::pair<int, int>> notes; // the biography's (type, param1)
};

Saved saved_profile(SceneHarness& game) {
    Saved s;
    Profile p;
    if (!load_object(&p, game.dir().file("Saves/profile_01.seria"))) return s;
    s.mode_lock = p.m_mode_lock;
    s.level_file = p.m_level_file;
    for (const Biography* b : p.m_biography)
        if (b) s.notes.emplace_back(b->m_type, b->m_param1);
    return s;
}

bool noted(const Saved& s, int type, int param1) {
    return std::find(s.notes.begin(), s.notes.end(), std::make_pair(type, param1)) != s.notes.end();
}

// The first bout: the veil, the guide's lesson, the announcer and the booth, one scum pilot destroyed,
// the victory with the guide's praise, the score screen, which asks for the hub's alias; the profile saved
// as it loads has the hall mode opened, with its note in the biography.
TEST(TrainingRuns, TheFirstBoutIsWonAndAsksForTheHub) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 7, .frames = 9000});
    set_up_player(game, ARENA);
    Seen seen;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(hand(seen, -1, {3})), 0);
    std::cout << "[ training bout 0 ] " << seen.frame << " frames in " << seconds_since(began) << " s\n";
    EXPECT_EQ(seen.steps, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}));
    EXPECT_GT(seen.destroyed, 0);
    EXPECT_EQ(seen.asked, HUB);
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", ARENA, HUB}));
    const Saved s = saved_profile(game);
    EXPECT_EQ(s.mode_lock, 2 | HALL_BIT) << "the hall mode opened";
    EXPECT_TRUE(noted(s, 7, 1)) << "the hall's note";
    EXPECT_FALSE(noted(s, 7, 2));
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

// The hub's later visits, each with the bout it leads to, from the profile tool's saved games: the
// caption and the hub's talk clicked on (the third visit's gift in the machine's grip), the guide's exit
// sign answered yes, the arena's bout fought through to its score screen.
struct Visit {
    const char* name;
    const char* fixture;
    int hub_part;
    std::vector<std::pair<int, int>> steps; // the arena's record, part and step
    std::vector<int> fight;                 // the bout's fight steps
    const char* asked;                      // the level asked for (the supply stop's, when it comes first)
    const char* level_file;                 // the score screen's level, the profile's next
    int mode_lock;                          // the saved profile's modes after the bout
    std::pair<int, int> note;               // the bout's biography entry (type, kind); none: {0, 0}
    bool gift;                              // the hub hands over its weapon
};

class TrainingVisits : public ::testing::TestWithParam<Visit> {};

TEST_P(TrainingVisits, TheHubsExitLeadsToTheNextBoutWhichIsWon) {
    const Visit& v = GetParam();
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 7, .frames = 12000});
    set_up_saved_game(game, v.fixture);
    Seen seen;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(hand(seen, v.hub_part, v.fight)), 0);
    std::cout << "[ training, " << v.name << " ] " << seen.frame << " frames in " << seconds_since(began)
              << " s\n";
    const std::vector<std::string> levels = loaded(game);
    ASSERT_GE(levels.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(levels.begin(), levels.begin() + 4),
              (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", HUB, ARENA}));
    EXPECT_EQ(seen.hub_steps.front(), std::make_pair(v.hub_part, 0));
    EXPECT_TRUE(std::find(seen.hub_steps.begin(), seen.hub_steps.end(), std::make_pair(v.hub_part, 5)) !=
                seen.hub_steps.end())
        << "the exit sign answered";
    EXPECT_EQ(seen.gift_held, v.gift);
    EXPECT_EQ(seen.steps, v.steps);
    EXPECT_GT(seen.destroyed, 0);
    EXPECT_EQ(seen.asked, v.asked);
    const Saved s = saved_profile(game);
    EXPECT_EQ(s.mode_lock, v.mode_lock);
    EXPECT_EQ(s.level_file, v.level_file);
    if (v.note.first)
        EXPECT_TRUE(noted(s, v.note.first, v.note.second)) << "the bout's note";
    else
        EXPECT_FALSE(noted(s, 7, 1) || noted(s, 7, 2)) << "a bout that opens no mode notes none";
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

INSTANTIATE_TEST_SUITE_P(
    TrainingRuns, TrainingVisits,
    ::testing::Values(Visit{"SecondBout",
                            "MELKA_SECOND_VISIT_PROFILE.seria",
                            2,
                            {{1, 0}, {1, 1}, {1, 2}, {1, 4}, {1, 5}, {1, 6}, {1, 7}},
                            {2, 5},
                            HUB,
                            HUB,
                            2 | HALL_BIT,
                            {0, 0},
                            false},
                      // The arena's mode opened, the score screen sends the player to the supply stop first.
                      Visit{"ThirdBout",
                            "MELKA_THIRD_VISIT_PROFILE.seria",
                            3,
                            {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}},
                            {2, 4},
                            "supply.seria",
                            HUB,
                            2 | HALL_BIT | ARENA_BIT,
                            {7, 2},
                            true},
                      Visit{"FourthBout",
                            "MELKA_FOURTH_VISIT_PROFILE.seria",
                            4,
                            {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}},
                            {3},
                            "MELKA_training_humid.seria",
                            "MELKA_training_humid.seria",
                            2 | HALL_BIT | ARENA_BIT,
                            {5, 2},
                            false}),
    [](const ::testing::TestParamInfo<Visit>& info) { return std::string(info.param.name); });

// The bout drawn: the arena at the booth, the scum pilot released and the player's machine, some
// seconds into the fight; and the night pit with its tethered machine and the first beast.
TEST(TrainingRuns, TheBoutAndThePitAreDrawn) {
    struct Case {
        const char* level;
        int id;
        int fight_step;
        const char* picture;
        const char* keep_in;
    } cases[] = {
        {"MELKA_fight1.seria", 201, 3, "training.png", "ZARVOLETH_TRAINING_SCREENSHOT"},
        {"MELKA_pit.seria", 218, 3, "night_pit.png", "ZARVOLETH_NIGHT_PIT_SCREENSHOT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SceneHarness game({.level = c.level, .seed = 7, .frames = 3000, .screenshot = c.picture});
        int fight_at = 0;
        const int status = game.run([&](SceneHarness& h, int frame) {
            Script_ID* r = record(c.id);
            if (!r) return;
            if (frame % 25 == 0) h.click();
            if (!fight_at && r->m_step == c.fight_step) fight_at = frame;
            if (fight_at) h.draw_from(fight_at + 200 - SceneHarness::DRAWN_FRAMES);
            if (fight_at && frame > fight_at + 200) h.stop();
        });
        if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
        ASSERT_EQ(status, 0);
        EXPECT_GT(fight_at, 0);
        EXPECT_GT(game.lit_share(c.picture, c.keep_in), 0.1) << "the ground is drawn";
        EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
    }
}

} // namespace

} // namespace training_runs_test
