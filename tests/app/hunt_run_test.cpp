// A seeded run of the hunt from the main menu: a player whose profile has the hunt unlocked joins with a
// click of the mouse, turns the menu's mode selector to the hunt and continues the game in its slot;
// three rounds on the hunting ground, each ended by the crowd's reward reaching its quota and answered
// "yes", the way to the keep, the polyp boss beaten, and the hunt day risen, written to the profile's
// file and still risen once the menu has read the profiles anew; no "ERROR" line on the way.
#include "../support/no_errors.h"
#include "../support/pushed_fight.h"
#include "../support/scene_harness.h"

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
#include "ui/replica.h"
#include "engine/engine_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

using test_support::SceneHarness;

namespace {

constexpr int HUNT_MODE = 3;
// The menu's links: the mode selector's right arrow; a slot row's continue button.
constexpr int MODE_RIGHT = 14;
constexpr int SLOT_CONTINUE = 0;
// The platform clock the run is held at from its start: the wind's gusts follow it, so a run on the
// program's own clock would blow differently after other tests.
constexpr double RUN_CLOCK = 100000;

// The profile of slot 1: a player in a game, with the campaign and the hunt unlocked, on hunt day 4.
std::string hunt_player(const std::string& default_profile) {
    std::string p = default_profile;
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"m_active", "true"}, {"m_name", "Hunter"}, {"m_mode_lock", "18"}, {"m_huntday", "4"}})
        p = std::regex_replace(p, std::regex("\n" + key + "=[^\r\n]*"), "\n" + key + "=" + value);
    return p;
}

// The engine mouse moved so that the pointer goes toward the point, at most 40 units a frame.
void push_pointer_toward(const Vec2& at) {
    if (g_input_devices.empty()) return;
    const InputDevice& d = g_input_devices.front();
    Vec2 step = at - d.m_pos;
    if (step.length() > 40) step = step.unit() * 40.0f;
    // The pointer moves by the motion times the mouse's scale and 0.3.
    const float scale = CORE_MOUSE_OVERALL * d.m_speed * 0.3f;
    const Vec2 c = input_screen_center();
    InputEvent e;
    e.type = INPUT_MOUSEMOVE;
    e.x = c.x + step.x / scale;
    e.y = c.y + step.y / scale;
    engine_push_event(e);
}

// The pointer is taken to the widget and clicks it once it is over it; true in the frame of the click.
bool click_widget(Node* widget) {
    if (!widget || g_input_devices.empty()) return false;
    const InputDevice& d = g_input_devices.front();
    if (d.m_hover.get() == widget) {
        SceneHarness::click();
        return true;
    }
    push_pointer_toward(link_position(Link(widget)));
    return false;
}

// The game folder of a hunt run: slot 1 holds the hunter, and the engine's mouse is known to the game (no
// calibration page when it joins).
void set_up_hunter(SceneHarness& game) {
    game.dir().write("Saves/profile_01.seria", hunt_player(game.dir().read("Saves/default_profile.seria")));
    std::string config = game.dir().read("Config.ini");
    config = std::regex_replace(config, std::regex("\nCORE_MOUSE0=[^\r\n]*"), "\nCORE_MOUSE0=Simple");
    config = std::regex_replace(config, std::regex("\nCORE_INIT_RI=[^\r\n]*"), "\nCORE_INIT_RI=false");
    game.dir().write("Config.ini", config);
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
    bool reward_in_keep = false;   // the golden axe lies in the keep once the day is won
    uint64_t menu_weapon_lock = 0; // the profile's weapon lock as the menu read it again
    int menu_mode_lock = 0;
    bool menu_weapon_entry = false; // and its biography's entry of the weapon
    double clock = RUN_CLOCK;       // the held platform clock
};

// The player's hand from the menu, then the harness's help in the hunt: the crowd pays out each quota at
// once, every question is answered "yes", the boss falls as soon as it is up.
SceneHarness::Frame hunt_from_the_menu(HuntSeen& seen) {
    return [&seen](SceneHarness& h, int frame) {
        PM* pm = PM::instance();
        Profile* p = pm ? pm->get_profile(0) : nullptr;
        const bool in_menu = g_current_level == "MENUE.seria";
        // The platform clock moves with the frames only (the wind follows it).
        seen.clock += g_real_dt;
        clock_hold(seen.clock);
        if (frame == 1) {
            // The splash before the menu lets the mice join.
            g_join_locked = false;
            if (p) seen.day_before = p->m_huntday;
        }
        if (in_menu && !seen.continued_at) {
            if (!seen.joined_at) {
                // A click joins the mouse.
                if (!g_active_devices.empty())
                    seen.joined_at = frame;
                else if (frame % 10 == 5)
                    SceneHarness::click();
            } else if (!seen.mode_at) {
                // The mode selector's arrow, until it shows the hunt.
                if (GAME_MODE == HUNT_MODE)
                    seen.mode_at = frame;
                else if (frame % 4 == 0)
                    click_widget(g_menu_links[MODE_RIGHT].get());
            } else if (frame % 4 == 0 && click_widget(g_slot_links[0][SLOT_CONTINUE].get())) {
                // The slot's continue starts the chosen mode.
                seen.continued_at = frame;
            }
            return;
        }
        if (in_menu) {
            // Back in the menu, which has read the profiles anew.
            if (seen.day_won >= 0 && seen.menu_day < 0 && p) {
                seen.menu_day = p->m_huntday;
                seen.menu_weapon_lock = p->m_weapon_lock;
                seen.menu_mode_lock = p->m_mode_lock;
                seen.menu_weapon_entry = p->has_weapon_entry(225);
                SceneHarness::stop();
            }
            return;
        }
        const bool keep = g_current_level == "GRIM_keep.seria";
        if (keep && p && p->m_huntday > seen.day_before) {
            seen.day_won = p->m_huntday;
            seen.reward_in_keep = seen.reward_in_keep || world_has_sprite("axe_gold");
        }
        h.answer(2);
        // The crowd pays out each quota at once; the boss falls as soon as it is up.
        STAGE_REWARD = 1000;
        if (keep)
            for (Link& l : LIST5)
                if (Body* b = as_body(l.get())) sg_kill(b);
        // The player clicks each of the board's new entries away (the weapon's is shown until then).
        if (STATE == 4 && frame % 30 == 0)
            if (auto* entry = dynamic_cast<Replica*>(g_speech_bubble.get())) entry->click(true, nullptr);
        // The score screen's board has counted: the player clicks it on.
        if (seen.day_won >= 0 && STATE == 9 && frame % 30 == 0) h.click();
    };
}

TEST(HuntRun, FromTheMenuThreeRoundsTheKeepAndTheBossRaiseTheHuntDay) {
    SceneHarness game({.level = "MENUE.seria", .seed = 5, .frames = 6000});
    set_up_hunter(game);
    HuntSeen seen;
    clock_hold(RUN_CLOCK);
    const int status = game.run(hunt_from_the_menu(seen));
    clock_release();
    ASSERT_EQ(status, 0);
    GAME_MODE = 0;
    std::vector<std::string> levels;
    for (const auto& l : game.loads()) levels.push_back(l.level);
    EXPECT_EQ(levels,
              (std::vector<std::string>{"MENUE.seria", "GRIM.seria", "GRIM_keep.seria", "MENUE.seria"}));
    EXPECT_GT(seen.joined_at, 0) << "the click joins the mouse";
    EXPECT_GT(seen.mode_at, seen.joined_at) << "the arrow turns the selector to the hunt";
    EXPECT_GT(seen.continued_at, seen.mode_at) << "the slot's continue starts it";
    EXPECT_EQ(seen.day_before, 4);
    EXPECT_EQ(seen.day_won, 5);
    EXPECT_EQ(seen.menu_day, 5) << "the risen day was written to the profile's file";
    EXPECT_NE(game.dir().read("Saves/profile_01.seria").find("\nm_huntday=5"), std::string::npos);
    // Day 5 pays the golden axe (weapon 225) and opens the hall.
    EXPECT_TRUE(seen.reward_in_keep);
    EXPECT_TRUE(seen.menu_weapon_lock & (uint64_t(1) << (225 - 198)));
    EXPECT_TRUE(seen.menu_weapon_entry);
    EXPECT_TRUE(seen.menu_mode_lock & (1 << 4));
    std::cout << "joined at frame " << seen.joined_at << ", the hunt chosen at " << seen.continued_at
              << "; loads:";
    for (const auto& l : game.loads()) std::cout << " " << l.level << "@" << l.frame;
    std::cout << "\n";
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

// The hunting ground drawn in its first round: the fighters on their home places, creatures coming from
// the spawn spots, the crowd meter against the quota. The hunt is started as the menu leaves it (mode 3,
// the mouse on the first slot, the ground loaded); the picture is kept at $ZARVOLETH_HUNT_SCREENSHOT when
// that is set.
TEST(HuntRun, TheHuntingGroundIsDrawn) {
    SceneHarness game({.level = "GRIM.seria", .seed = 5, .frames = 500, .screenshot = "hunt.png"});
    const std::string config = game.dir().read("Config.ini");
    game.dir().write("Config.ini", std::regex_replace(config, std::regex("GAME_MODE=[0-9]+"), "GAME_MODE=3"));
    int round = 0;
    // Drawn frames take the engine's steps from the platform clock: held, and moved a frame's time each
    // frame, the run is the same however long a picture takes to draw.
    double clock = RUN_CLOCK;
    clock_hold(clock);
    const int status = game.run([&round, &clock](SceneHarness&, int frame) {
        clock += 1.0 / 60;
        clock_hold(clock);
        // The line-up takes the players bound at the load: the ground is loaded again once the mouse is.
        if (frame == 1) {
            test_support::mice_drive_first_profile();
            CORE_LOAD_LEVEL = "GRIM.seria";
        }
        round = std::max(round, INT4);
    });
    clock_release();
    GAME_MODE = 0;
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_EQ(round, 1) << "the first round is on";
    EXPECT_GT(game.lit_share("hunt.png", "ZARVOLETH_HUNT_SCREENSHOT"), 0.1) << "the ground is drawn";
    const std::string errors = game.error_log();
    EXPECT_TRUE(test_support::no_error_line(errors)) << errors;
}

} // namespace
