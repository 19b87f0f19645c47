// Whole seeded runs of MELKA's bazaar and of the merchants' yard on their shipped levels with the shipped
// dialog file, played by the hand alone. The bazaar's run starts from the tests' campaign profile standing
// at the bazaar (tests/fixtures/BAZAAR_PROFILE.seria, made by the profile tool), continued in the menu:
// the title and the host's welcome are clicked through, the hand flies the machine to the merchant, holds
// it there while the offer panel slides in, presses Enter and clicks the BUY box's OK (the weapon of the
// day is bought); then it flies to the guide and says yes at the exit sign; the training ground is asked
// for. Its picture, with the offer panel beside the merchant, is drawn through
// the offscreen driver. The yard is reached from the menu in the hall mode and left by its exit sign for
// the menu. No run writes a stage value, a record's part or a body's motion; the offer's date is fixed.
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/pushed_input.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "actors/floater.h"
#include "actors/pc.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/campaign/melka.h"
#include "scenario/shop.h"
#include "scenario/stage.h"
#include "scenario/weapon_of_the_day.h"
#include "scene/sg.h"
#include "ui/dialog_panel.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace melka_runs_test {

using test_support::SceneHarness;

using test_support::loaded;
using test_support::players_free;

namespace {

using test_support::fly_to;

// A day whose offer a rank-0 player with 30 coins can buy.
OfferDate fixed_day() {
    return {.day = 1, .month = 1};
}

Profile* first_profile() {
    PM* pm = PM::instance();
    return pm ? pm->get_profile(0) : nullptr;
}

Script_ID* record(int id) {
    Profile* p = first_profile();
    return p ? p->find_script(id) : nullptr;
}

Vec2 position_of(int64_t id) {
    const Body* b = g_sg ? as_body(g_sg->find(id)) : nullptr;
    return b ? b->position() : Vec2(0, 0);
}

// The profile file a slot starts from: the tests' campaign at the bazaar; with the hall mode opened, as
// the hunt's win opens it.
void set_up_bazaar_player(SceneHarness& game, bool hall_open = false) {
    const std::filesystem::path fixture = std::filesystem::path(ZARVOLETH_FIXTURES) / "BAZAAR_PROFILE.seria";
    std::string p = test_support::TempGameDir::file_text(fixture);
    if (hall_open) p = std::regex_replace(p, std::regex("\nm_mode_lock=[^\r\n]*"), "\nm_mode_lock=6");
    game.dir().write("Saves/profile_01.seria", p);
}

// What the bazaar's run saw.
struct BazaarSeen {
    test_support::MenuStart menu{0, 0};
    int phase = 0; // 0 to the merchant, 1 Enter, 2 the BUY box's OK, 3 to the guide, 4 the exit answered
    bool panel_in = false;
    int enter_at = 0;                // the frame Enter went down beside the merchant
    bool box_shown = false;          // the BUY box came up
    bool ok_clicked = false;         // its OK was clicked
    uint64_t weapon_lock_before = 0; // the profile's weapon bits as the hand reached the merchant
    uint64_t weapon_lock_after = 0;  // and once the box had closed
    float purse_before = -1, purse_after = -1;
    std::string asked;
    int part_after = -1;    // the bazaar's part when the next level is asked
    std::string level_file; // the profile's level then
};

SceneHarness::Frame bazaar_hand(BazaarSeen& seen, bool stop_in_panel = false) {
    return [&seen, stop_in_panel](SceneHarness& h, int frame) {
        if (!seen.menu.step(frame)) return;
        const Script_ID* r = record(200);
        const bool roaming =
            r && g_current_level == "MELKA_bazaar.seria" && r->m_state == 1 && r->m_step == 3;
        if (!roaming) {
            if (frame % 25 == 0) h.click();
        } else {
            if (stop_in_panel) h.draw_from(frame);
            switch (seen.phase) {
            case 0:
                if (fly_to(position_of(melka_bazaar::MERCHANT) + Vec2(-150, 80), 60)) {
                    const Body* panel = as_body(g_framed_panel[0].get());
                    seen.panel_in = panel && panel->position().x < 0.5f * 800;
                    if (seen.panel_in && stop_in_panel) h.stop();
                    if (seen.panel_in) {
                        if (const Profile* p = first_profile()) {
                            seen.weapon_lock_before = p->m_weapon_lock;
                            seen.purse_before = purse_value(p->m_coins);
                        }
                        seen.phase = 1;
                    }
                }
                break;
            case 1: // Enter, held for a few frames as a finger presses it
                if (!seen.enter_at) {
                    seen.enter_at = frame;
                    SceneHarness::key_down(test_support::Joiner::VK_RETURN);
                } else if (frame == seen.enter_at + 4) {
                    SceneHarness::key_up(test_support::Joiner::VK_RETURN);
                } else if (const Replica* box = test_support::shown_bubble();
                           box && box->m_name == "MENUE_BUYWEAPON") {
                    seen.box_shown = true;
                    seen.phase = 2;
                } else if (frame > seen.enter_at + 200) {
                    seen.phase = 3; // no box: the checks below tell
                }
                break;
            case 2: // the box's OK, pointed at and clicked
                if (!seen.ok_clicked)
                    seen.ok_clicked = test_support::click_widget("MENUE_DIALOG", [](const Button& b) {
                        return b.m_action == 1 && is_a(b.m_master.get(), REPLICA_CODE);
                    });
                if (seen.ok_clicked && g_speech_bubble.is_null()) {
                    if (const Profile* p = first_profile()) {
                        seen.weapon_lock_after = p->m_weapon_lock;
                        seen.purse_after = purse_value(p->m_coins);
                    }
                    seen.phase = 3;
                }
                break;
            case 3:
                if (fly_to(position_of(melka_bazaar::GUIDE) + Vec2(0, -40), 40)) seen.phase = 4;
                break;
            default:
                if (frame % 10 == 0) test_support::answer_shown(true);
                break;
            }
        }
        if (!CORE_LOAD_LEVEL.empty() && CORE_LOAD_LEVEL != "MELKA_bazaar.seria") {
            seen.asked = CORE_LOAD_LEVEL;
            if (r) seen.part_after = r->m_state;
            if (Profile* p = first_profile()) seen.level_file = p->m_level_file;
            h.stop();
        }
    };
}

// The first arrival, the offer beside the merchant bought by Enter and OK, and the exit: the training
// ground is asked for, with the bazaar's part and the profile's level moved on.
TEST(MelkaRuns, TheBazaarsFirstArrivalShowsTheOfferAndLeavesForTheTraining) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 5, .frames = 6000, .day = fixed_day()});
    set_up_bazaar_player(game);
    BazaarSeen seen;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(game.run(bazaar_hand(seen)), 0);
    std::cout << "[ bazaar ] "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count()
              << " s; purse " << seen.purse_before << " -> " << seen.purse_after << "\n";
    EXPECT_EQ(loaded(game),
              (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "MELKA_bazaar.seria"}));
    EXPECT_TRUE(seen.panel_in) << "the offer slid in beside the merchant";
    // The weapon of the day bought by Enter and the BUY box's OK: its weapon bit set and its price paid.
    EXPECT_TRUE(seen.box_shown) << "Enter beside the merchant brings the BUY box";
    EXPECT_TRUE(seen.ok_clicked) << "the pointer went over the box's OK";
    EXPECT_NE(seen.weapon_lock_after & ~seen.weapon_lock_before, 0u) << "the offered weapon is the player's";
    EXPECT_GT(seen.purse_before, 0);
    EXPECT_LT(seen.purse_after, seen.purse_before) << "its price was paid";
    EXPECT_GE(seen.purse_after, 0);
    EXPECT_EQ(seen.phase, 4) << "the hand's last step";
    EXPECT_EQ(seen.asked, "MELKA_fight1.seria");
    EXPECT_EQ(seen.part_after, 2);
    EXPECT_EQ(seen.level_file, "MELKA_fight1.seria");
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

// The bazaar beside the merchant through the offscreen driver: the offer panel in view, the scene moved
// aside for it, the purse shown.
TEST(MelkaRuns, TheBazaarsPictureShowsTheOfferPanel) {
    const char* picture = "bazaar.png";
    SceneHarness game(
        {.level = "PRESCREEN.seria", .seed = 5, .frames = 6000, .screenshot = picture, .day = fixed_day()});
    set_up_bazaar_player(game);
    BazaarSeen seen;
    ASSERT_EQ(game.run(bazaar_hand(seen, true)), 0);
    EXPECT_TRUE(seen.panel_in);
    ASSERT_TRUE(game.screenshot_written());
    EXPECT_GT(game.lit_share(picture, "ZARVOLETH_KEEP_BAZAAR_PICTURE"), 0.3);
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

// The hall mode from the menu: the merchants' yard, its exit sign answered yes, and the menu again.
TEST(MelkaRuns, TheHallModeGoesThroughTheMerchantsYardBackToTheMenu) {
    SceneHarness game({.level = "PRESCREEN.seria", .seed = 9, .frames = 4000});
    set_up_bazaar_player(game, true);
    test_support::MenuStart menu{1, 0};
    bool answered = false;
    std::string asked;
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        if (!menu.step(frame)) return;
        const Script_ID* r = record(111);
        if (r && g_current_level == "HALL.seria" && r->m_step == 1 && players_free()) {
            if (fly_to(position_of(melka_bazaar::GUIDE) + Vec2(0, -40), 40) && frame % 10 == 0)
                answered = test_support::answer_shown(true) || answered;
        } else if (frame % 25 == 0) {
            h.click();
        }
        if (g_current_level == "HALL.seria" && !CORE_LOAD_LEVEL.empty()) {
            asked = CORE_LOAD_LEVEL;
            h.stop();
        }
    }),
              0);
    EXPECT_EQ(loaded(game), (std::vector<std::string>{"PRESCREEN.seria", "MENUE.seria", "HALL.seria"}));
    EXPECT_TRUE(answered);
    EXPECT_EQ(asked, "MENUE.seria");
    EXPECT_TRUE(test_support::no_error_line(game.error_log())) << game.error_log();
}

} // namespace

} // namespace melka_runs_test
