// The first road of the game, whole, seeded and headless, from the language screen with pushed input
// only: the splash runs out, the menu's title plays; a click joins the mouse (which the game does not
// know yet: strokes and a right click calibrate it, and a click joins it again); the pointer goes to the
// first slot's "new game", a name is typed and Enter taken, the pointer goes to the card's continue in
// mode 0 and CHAMPION loads (the profile this run starts from stands there; a new campaign as shipped
// starts with the intro). There the harness wins the grunts and the champion, the clock runs out, the
// score screen leads back to MENUE; no "ERROR" line. The menu and the fight are drawn through the
// offscreen driver too (kept at $ZARVOLETH_MENU_SCREENSHOT and $ZARVOLETH_CHAMPION_SCREENSHOT when set).
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/pushed_input.h"
#include "../support/read_png.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "core/calibration.h"
#include "core/config.h"
#include "core/input_device.h"
#include "core/kernel.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/quit_request.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "engine/engine.h"
#include "engine/engine_backend.h"
#include "actors/pc.h"
#include "physics/body.h"
#include "ui/button.h"
#include "ui/menus.h"
#include "core/players.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace start_to_champion_run_test {

using test_support::SceneHarness;

using test_support::record;

namespace {

constexpr int VK_ENTER = 0x0D;

// The mouse moved by (x, y) counts.
void push_motion(float x, float y) {
    test_support::push_mouse_counts(x, y);
}

// The hand moves the mouse toward the widget, at most 200 counts a frame; true once the pointer is over
// it.
bool point_at(Node* widget) {
    Body* target = as_body(widget);
    if (g_input_devices.empty() || !target) return false;
    InputDevice& d = g_input_devices.front();
    if (d.m_hover.get() == widget) return true;
    // A pointer shown moves at 0.3 of the motion.
    const float scale = CORE_MOUSE_OVERALL * d.m_speed * (d.m_cursor.is_null() ? 1.0f : 0.3f);
    Vec2 counts = (target->position() - d.m_pos) * (1.0f / scale);
    if (counts.length() > 200) counts = counts * (200 / counts.length());
    push_motion(counts.x, counts.y);
    return false;
}

// What the road showed.
struct RoadSeen {
    int joined = 0;          // the frame of the first join
    bool calibrated = false; // the calibration ran and ended
    int cursor = 0;          // the frame the pointer came (the second join)
    std::string name;        // the first profile's name when the card came
    int mode = -1;           // GAME_MODE at the continue click
    std::vector<int> steps;  // scene 113's steps
    int grunts = 0, champions = 0;
    int score_screen = 0; // the frame the score screen's board had counted (or was clicked on)
    int back_in_menu = 0; // the frame the menu loaded again
};

// The hand, phase by phase, from the splash to the champion's ground and back.
class Hand {
  public:
    // With `at_card` the hand stops with the pointer on the card's continue.
    // Without `wins` the fighters are left standing.
    explicit Hand(RoadSeen& seen, bool at_card = false, bool wins = true, int card_frames = 10)
        : m_seen(seen), m_at_card(at_card), m_wins(wins), m_card_frames(card_frames) {}
    int phase() const { return m_phase; }
    void operator()(SceneHarness& h, int frame) {
        const std::string& level = g_current_level;
        switch (m_phase) {
        case 0: // the splash and the title run out; the first click joins the mouse
            if (level == "MENUE.seria" && ++m_wait > 40) next(frame), h.click();
            break;
        case 1: // the unknown mouse is calibrated: broad strokes, then a right click ends it
            if (!m_seen.joined && !g_active_devices.empty()) m_seen.joined = frame;
            if (g_calibration) push_motion(frame % 2 ? 300.0f : -300.0f, 0);
            if (frame - m_at == 60) {
                test_support::push_click(2);
                next(frame);
            }
            break;
        case 2: // a click joins it again, now known: the pointer comes
            m_seen.calibrated = !g_calibration && g_active_devices.empty();
            if (frame - m_at == 20) next(frame), h.click();
            break;
        case 3: // the menu opens; the pointer goes to the first slot's new game
            if (!m_seen.cursor && !g_input_devices.empty() && !g_input_devices.front().m_cursor.is_null())
                m_seen.cursor = frame;
            if (INT1 == 4 && point_at(g_slot_links[0][3].get())) next(frame), h.click();
            break;
        case 4: // the name
            if (frame - m_at == 30) {
                test_support::type_text("Ragnar");
                test_support::press_key(VK_ENTER);
                next(frame);
            }
            break;
        case 5: // the card: continue in mode 0
            if (point_at(g_slot_links[0][0].get()) && frame - m_at > m_card_frames && !m_at_card) {
                if (PM* pm = PM::instance(); pm && pm->get_profile(0))
                    m_seen.name = pm->get_profile(0)->m_name;
                m_seen.mode = GAME_MODE;
                h.click();
                next(frame);
            }
            break;
        case 6: // the champion's ground
            champion(h, frame);
            break;
        default:
            break;
        }
    }

  private:
    void next(int frame) {
        ++m_phase;
        m_at = frame;
    }
    void champion(SceneHarness& h, int frame) {
        // The menu again, after the champion's ground.
        if (g_current_level == "MENUE.seria") {
            if (!m_seen.back_in_menu && !m_seen.steps.empty()) m_seen.back_in_menu = frame;
            return;
        }
        Script_ID* r = record(113);
        if (g_current_level != "CHAMPION.seria" || !r) return;
        if (m_seen.steps.empty() || m_seen.steps.back() != r->m_step) m_seen.steps.push_back(r->m_step);
        if (frame % 25 == 0) h.click(); // the speech boxes
        // The fighters fall once their dialog has passed.
        if (m_wins && frame % 30 == 0 && INT1 == 1) {
            if (r->m_step == 1) m_seen.grunts += test_support::win_fight();
            if (r->m_step == 2) m_seen.champions += test_support::win_fight();
        }
        // The score screen's board has counted and waits: the clicks move it on.
        if (r->m_step == 4 && (STATE == 9 || STATE == 99) && !m_seen.score_screen)
            m_seen.score_screen = frame;
    }

    RoadSeen& m_seen;
    bool m_at_card = false, m_wins = true;
    int m_card_frames = 10;
    int m_phase = 0, m_at = 0, m_wait = 0;
};

TEST(StartToChampionRun, FromTheStartScreensThroughTheFirstFightBackToTheMenu) {
    SceneHarness game(
        {.level = "LANGSELECT.seria", .seed = 5, .frames = 5000, .level_file = "CHAMPION.seria"});
    RoadSeen seen;
    Hand hand(seen);
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        hand(h, frame);
        if (seen.back_in_menu && frame > seen.back_in_menu + 5) h.stop();
    }),
              0);
    std::vector<std::string> levels;
    for (const auto& l : game.loads()) levels.push_back(l.level);
    EXPECT_EQ(levels, (std::vector<std::string>{"LANGSELECT.seria", "PRESCREEN.seria", "MENUE.seria",
                                                "CHAMPION.seria", "MENUE.seria"}));
    EXPECT_NE(seen.joined, 0);
    EXPECT_TRUE(seen.calibrated);
    EXPECT_NE(seen.cursor, 0);
    EXPECT_EQ(seen.name, "Ragnar");
    EXPECT_EQ(seen.mode, 0);
    EXPECT_EQ(seen.steps, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(seen.grunts, 2);
    EXPECT_EQ(seen.champions, 1);
    EXPECT_NE(seen.score_screen, 0);
    EXPECT_NE(seen.back_in_menu, 0);
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

// A profile made in the menu is the player's before any game of it starts: the name typed for the empty
// slot and Enter, then Escape in the menu, which ends the game saving the profiles, leave the slot's file
// with the name.
TEST(StartToChampionRun, ANewProfileIsKeptWhenEscapeEndsTheGameInTheMenu) {
    SceneHarness game(
        {.level = "LANGSELECT.seria", .seed = 5, .frames = 3000, .level_file = "CHAMPION.seria"});
    RoadSeen seen;
    Hand hand(seen, true);
    int escape = 0;
    const int status = game.run([&](SceneHarness& h, int frame) {
        hand(h, frame);
        const InputDevice* mouse = g_input_devices.empty() ? nullptr : &g_input_devices.front();
        if (!escape && hand.phase() == 5 && mouse && !g_slot_links[0][0].is_null() &&
            mouse->m_hover.get() == g_slot_links[0][0].get()) {
            escape = frame;
            test_support::press_key(0x1B);
        }
    });
    ASSERT_EQ(status, 0);
    ASSERT_NE(escape, 0) << "the card came";
    EXPECT_NE(game.client_log().find("APP::exit_game finished successful."), std::string::npos);
    const std::string profile = game.dir().read("Saves/profile_01.seria");
    EXPECT_NE(profile.find("Ragnar"), std::string::npos) << "the new profile is written";
    EXPECT_NE(profile.find("m_active=true"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(game.dir().file("Saves/player_01.seria"))) << "with its machine";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

// The picture read back, and kept where the environment variable names a file.
void keep_picture(SceneHarness& game, const std::string& file, const char* variable) {
    const std::string picture = game.dir().file(file);
    if (const char* keep = std::getenv(variable))
        std::filesystem::copy_file(picture, keep, std::filesystem::copy_options::overwrite_existing);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(test_support::read_png(picture, w, h, rgba));
    EXPECT_GT(w, 0);
}

// The menu drawn with the new profile's card, the pointer resting on its continue for ten frames (the run
// ends by what it shows, or after a minute of game time).
TEST(StartToChampionRun, TheMenuWithTheNewCardIsDrawn) {
    SceneHarness game({.level = "LANGSELECT.seria",
                       .seed = 5,
                       .frames = 20000,
                       .level_file = "CHAMPION.seria",
                       .screenshot = "menu.png"});
    RoadSeen seen;
    Hand hand(seen, true);
    int resting = 0;
    float clock = 0;
    const int status = game.run([&](SceneHarness& h, int frame) {
        hand(h, frame);
        clock += g_real_dt;
        if (clock > 60) h.stop();
        const InputDevice* mouse = g_input_devices.empty() ? nullptr : &g_input_devices.front();
        if (hand.phase() == 5) h.draw_from(frame);
        if (hand.phase() == 5 && mouse && !g_slot_links[0][0].is_null() &&
            mouse->m_hover.get() == g_slot_links[0][0].get() && ++resting == 10)
            h.stop();
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_EQ(resting, 10) << "the card is up";
    keep_picture(game, "menu.png", "ZARVOLETH_MENU_SCREENSHOT");
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

// The first fight drawn: the player's new machine and a grunt close to it on the champion's ground, or
// the grunts' fight four seconds on if none came close (the run ends by what it shows, or after a minute
// of game time).
TEST(StartToChampionRun, TheFirstFightIsDrawn) {
    SceneHarness game({.level = "LANGSELECT.seria",
                       .seed = 5,
                       .frames = 20000,
                       .level_file = "CHAMPION.seria",
                       .screenshot = "fight.png"});
    RoadSeen seen;
    Hand hand(seen, false, false);
    float clock = 0, fight_clock = 0;
    size_t grunts = 0;
    const int status = game.run([&](SceneHarness& h, int frame) {
        hand(h, frame);
        clock += g_real_dt;
        if (clock > 60) h.stop();
        Body* player = as_body(player_creature());
        if (!player || seen.steps.empty() || seen.steps.back() != 1 || LIST5.empty()) return;
        fight_clock += g_real_dt;
        h.draw_from(frame);
        bool close = false;
        for (const Link& l : LIST5)
            if (Body* grunt = as_body(l.get()))
                close = close || (grunt->position() - player->position()).length() < 200;
        if (close || fight_clock > 4) {
            grunts = LIST5.size();
            h.stop();
        }
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    EXPECT_GT(grunts, 0u) << "the grunts' fight";
    keep_picture(game, "fight.png", "ZARVOLETH_CHAMPION_SCREENSHOT");
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace

namespace {

// The player steers the machine on the champion's ground: the mouse joined in the menu drives the new
// profile's machine once the grunts' dialog has passed and the players are let go. Strokes to the right
// and then to the left move it right and then left.
TEST(StartToChampionRun, TheMouseSteersThePlayersMachineInTheFirstFight) {
    SceneHarness game(
        {.level = "LANGSELECT.seria", .seed = 5, .frames = 4000, .level_file = "CHAMPION.seria"});
    RoadSeen seen;
    Hand hand(seen, false, false);
    int released = 0;
    float start_x = 0, right_x = 0, left_x = 0;
    bool bound = false;
    game.run([&](SceneHarness& h, int frame) {
        hand(h, frame);
        Body* player = as_body(player_creature());
        Script_ID* r = record(113);
        if (g_current_level != "CHAMPION.seria" || !player || !r || r->m_step != 1 || INT1 != 1) return;
        const PC* pc = dynamic_cast<const PC*>(player);
        if (!released) {
            if (!pc || pc->m_ai) return; // still held for the dialog
            released = frame;
            start_x = player->position().x;
            bound = !g_input_devices.empty() && g_input_devices.front().m_slot >= 0;
        }
        const int t = frame - released;
        if (t < 60)
            test_support::push_mouse_counts(40, 0);
        else if (t == 60)
            right_x = player->position().x;
        else if (t < 150)
            test_support::push_mouse_counts(-40, 0);
        else {
            left_x = player->position().x;
            h.stop();
        }
    });
    ASSERT_NE(released, 0) << "the players were let go for the grunts";
    EXPECT_TRUE(bound) << "the mouse drives a profile";
    EXPECT_GT(right_x, start_x + 50) << "strokes to the right";
    EXPECT_LT(left_x, right_x - 50) << "strokes to the left";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace

namespace {

// The first fight drawn once the player has steered for a second: the player's panel in the bottom left
// (its dial and coin wheels) is drawn, not a black disk (kept at $ZARVOLETH_PANEL_SCREENSHOT when set).
TEST(StartToChampionRun, ThePlayersPanelIsDrawnInTheFirstFight) {
    SceneHarness game({.level = "LANGSELECT.seria",
                       .seed = 5,
                       .frames = 20000,
                       .level_file = "CHAMPION.seria",
                       .screenshot = "panel.png"});
    RoadSeen seen;
    Hand hand(seen, false, false);
    int released = 0;
    float clock = 0;
    const int status = game.run([&](SceneHarness& h, int frame) {
        hand(h, frame);
        clock += g_real_dt;
        if (clock > 90) h.stop();
        Script_ID* r = record(113);
        const PC* pc = dynamic_cast<const PC*>(player_creature());
        if (g_current_level != "CHAMPION.seria" || !pc || !r || r->m_step != 1 || INT1 != 1 || pc->m_ai)
            return;
        if (!released) released = frame;
        h.draw_from(released);
        test_support::push_mouse_counts(20, -10);
        if (frame - released == 60) h.stop();
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    ASSERT_NE(released, 0);
    const std::string picture = game.dir().file("panel.png");
    if (const char* keep = std::getenv("ZARVOLETH_PANEL_SCREENSHOT"))
        std::filesystem::copy_file(picture, keep, std::filesystem::copy_options::overwrite_existing);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(test_support::read_png(picture, w, h, rgba));
    // The panel's square in the bottom left: most of it is lit.
    int lit = 0, all = 0;
    for (int y = h - 170; y < h - 20; ++y)
        for (int x = 20; x < 170; ++x, ++all) {
            const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            lit += p[0] + p[1] + p[2] > 60;
        }
    EXPECT_GT(double(lit) / all, 0.6) << "the player's panel is not a black disk";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace

namespace {

// The round clock after the champion's fall, drawn before any pause: its bar, rings and hands hang from
// the top edge, in the middle, and are lit in the champion's ground, which has no ambient light (kept at
// $ZARVOLETH_CLOCK_SCREENSHOT when set).
TEST(StartToChampionRun, TheRoundClockIsDrawnBeforeAnyPause) {
    SceneHarness game({.level = "LANGSELECT.seria",
                       .seed = 5,
                       .frames = 20000,
                       .level_file = "CHAMPION.seria",
                       .screenshot = "clock.png"});
    RoadSeen seen;
    Hand hand(seen);
    int clock_at = 0;
    float clock = 0;
    const int status = game.run([&](SceneHarness& h, int frame) {
        hand(h, frame);
        clock += g_real_dt;
        if (clock > 120) h.stop();
        Script_ID* r = record(113);
        if (g_current_level != "CHAMPION.seria" || !r || r->m_step != 3) return;
        if (!clock_at) clock_at = frame;
        h.draw_from(clock_at + 90 - SceneHarness::DRAWN_FRAMES);
        if (frame - clock_at == 90) h.stop();
    });
    if (!game.screenshot_written()) GTEST_SKIP() << "no OpenGL context through the offscreen driver here";
    ASSERT_EQ(status, 0);
    ASSERT_NE(clock_at, 0) << "the clock's step came";
    const std::string picture = game.dir().file("clock.png");
    if (const char* keep = std::getenv("ZARVOLETH_CLOCK_SCREENSHOT"))
        std::filesystem::copy_file(picture, keep, std::filesystem::copy_options::overwrite_existing);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(test_support::read_png(picture, w, h, rgba));
    // The clock's bar across the top middle, under its caption: lit brass, not a black strip.
    double sum = 0;
    int all = 0;
    for (int y = 0; y < 14 * h / 600; ++y)
        for (int x = 280 * w / 800; x < 520 * w / 800; ++x, ++all) {
            const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            sum += (p[0] + p[1] + p[2]) / 3.0;
        }
    EXPECT_GT(sum / all, 45) << "the round clock's bar is dark";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace

namespace {

// Escape in the first fight raises the quit menu over the held game; its pointer is shown (a living body
// drawn over the scene), the hand takes it to "Выход" and clicks, and the game ends by its own way out,
// the new profile saved.
TEST(StartToChampionRun, TheQuitMenuInTheFirstFightShowsAPointerAndItsExitEndsTheGame) {
    SceneHarness game(
        {.level = "LANGSELECT.seria", .seed = 5, .frames = 4000, .level_file = "CHAMPION.seria"});
    RoadSeen seen;
    Hand hand(seen, false, false);
    int released = 0, escape = 0, pointer_seen = 0, clicked = 0;
    std::string missing;
    const int status = game.run([&](SceneHarness& h, int frame) {
        if (!escape) hand(h, frame);
        Script_ID* r = record(113);
        const PC* pc = dynamic_cast<const PC*>(player_creature());
        if (!released) {
            if (g_current_level != "CHAMPION.seria" || !pc || !r || r->m_step != 1 || INT1 != 1 || pc->m_ai)
                return;
            released = frame;
        }
        if (!escape) {
            test_support::push_mouse_counts(30, -10); // the player steers a while first
            if (frame - released == 60) {
                escape = frame;
                test_support::press_key(0x1B);
            }
            return;
        }
        if (clicked || frame - escape < 3) return;
        const InputDevice* mouse = test_support::hand_mouse();
        Node* cursor = mouse ? mouse->m_cursor.get() : nullptr;
        const bool active = mouse && std::find(g_active_devices.begin(), g_active_devices.end(), mouse) !=
                                         g_active_devices.end();
        if (!g_quit_menu_up || !cursor || cursor->m_active == -1 || !active) {
            if (missing.empty())
                missing = std::string("menu up ") + (g_quit_menu_up ? "yes" : "no") + ", pointer " +
                          (cursor ? (cursor->m_active == -1 ? "dead" : "alive") : "none") + ", device " +
                          (active ? "active" : "not active");
            if (frame - escape > 200) h.stop();
            return;
        }
        if (!pointer_seen) pointer_seen = frame;
        if (test_support::click_widget("QUIT_WINDOWS")) clicked = frame;
        if (frame - escape > 600) h.stop();
    });
    ASSERT_EQ(status, 0);
    ASSERT_NE(released, 0) << "the players were let go for the grunts";
    EXPECT_EQ(missing, "") << "the quit menu's pointer";
    EXPECT_NE(pointer_seen, 0);
    ASSERT_NE(clicked, 0) << "the hand reached the quit button";
    EXPECT_NE(game.client_log().find("APP::exit_game finished successful."), std::string::npos);
    const std::string profile = game.dir().read("Saves/profile_01.seria");
    EXPECT_NE(profile.find("Ragnar"), std::string::npos) << "the profile is saved";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace

namespace {

// The first fight at the frame times of a slow real window (a sanitized build under a software renderer
// draws about ten frames a second), where the first frame after the round's tip ends at once. The new
// machine waited in the menu long enough for its blade to hang straight down, so it comes into the
// ground with the blade in the floor. When the fighters are let go the machine and its blade move at
// the speeds of a fight, never flung; the machine stays over the ground, and strokes of the mouse move
// it right and then left.
TEST(StartToChampionRun, TheMachineStandsAndIsSteeredAtTheFrameTimesOfARealWindow) {
    SceneHarness game(
        {.level = "LANGSELECT.seria", .seed = 5, .frames = 6000, .level_file = "CHAMPION.seria"});
    RoadSeen seen;
    Hand hand(seen, false, false, 300);
    int released = 0, running = 0, resumes = 0;
    Vec2 start;
    bool placed = false;
    float lowest = -1e9f, fastest = 0, start_x = 0, right_x = 0, left_x = 0;
    game.run([&](SceneHarness& h, int frame) {
        // The frame in which the tip's pause ends ran with the game stopped: the next one ends at once.
        const bool resumed =
            g_game_dt == 0 && g_application_hooks.physics_running && g_application_hooks.physics_running();
        engine_set_fixed_step(g_current_level == "CHAMPION.seria" && resumed ? 0.0028f : 0.1f);
        resumes += g_current_level == "CHAMPION.seria" && resumed;
        hand(h, frame);
        Body* player = as_body(player_creature());
        Script_ID* r = record(113);
        if (g_current_level != "CHAMPION.seria" || !player || !r) return;
        if (!placed) start = player->position(), placed = true;
        lowest = std::max(lowest, player->position().y);
        // The first second of the fight.
        if (g_game_dt > 0 && ++running < 30) {
            fastest = std::max(fastest, player->velocity().length());
            if (const Floater* machine = dynamic_cast<const Floater*>(player))
                for (const Link& l : machine->m_weapons)
                    if (Body* blade = as_body(l.get()))
                        fastest = std::max(fastest, blade->velocity().length());
        }
        const PC* pc = dynamic_cast<const PC*>(player);
        if (!released) {
            if (r->m_step != 1 || INT1 != 1 || !pc || pc->m_ai) return; // still held for the dialog
            released = frame;
            start_x = player->position().x;
        }
        const int t = frame - released;
        if (t < 60)
            test_support::push_mouse_counts(40, 0);
        else if (t == 60)
            right_x = player->position().x;
        else if (t < 150)
            test_support::push_mouse_counts(-40, 0);
        else {
            left_x = player->position().x;
            h.stop();
        }
    });
    engine_set_fixed_step(1.0f / 60);
    EXPECT_GT(resumes, 0) << "a short frame after the pause";
    ASSERT_NE(released, 0) << "the players were let go for the grunts";
    ASSERT_NE(left_x, 0) << "the strokes ended";
    EXPECT_LT(fastest, 800) << "the machine or its blade was flung";
    // The floor stands some 40 units below the start.
    EXPECT_LT(lowest, start.y + 100) << "the machine fell through the ground";
    EXPECT_GT(right_x, start_x + 50) << "strokes to the right";
    EXPECT_LT(left_x, right_x - 50) << "strokes to the left";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace

} // namespace start_to_champion_run_test
