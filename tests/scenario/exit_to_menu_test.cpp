// The way back to the menu after a game of several players: the introduction is spoken, the players fight
// until one is left, the fight is announced and the screen fades to the menu.
#include "scenario/exit_to_menu.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "core/config.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "core/script_id.h"
#include "actors/npc.h"
#include "core/stage.h"
#include "scenario/players.h"
#include "ui/dm.h"
#include "ui/menus.h"
#include "ui/overlays.h"

#include <gtest/gtest.h>

#include <string>

namespace exit_to_menu_test {

namespace {

class ExitToMenuTest : public content_test::ContentTest {
  protected:
    ExitToMenuTest() {
        for (int d = 0; d < 94; ++d) {
            auto* dialog = new Dialog();
            dialog->m_lines.push_back("line of " + std::to_string(d));
            DM::dialogs().push_back(dialog);
        }
    }
    ~ExitToMenuTest() override {
        g_real_dt = m_real_dt;
        g_game_dt = m_game_dt;
        leave_menu(nullptr);
        for (Link& l : g_glass_overlay) l.set(nullptr);
    }
    // Every dialog now playing runs through, as the players would click them away.
    static void click_through() {
        std::vector<Dialog*> all = DM::dialogs();
        if (Dialog* stage = stage_dialog()) all.push_back(stage);
        for (Dialog* d : all)
            for (int guard = 0; d->m_play_state == 1 && guard < 20; ++guard) {
                if (d->m_line_timer <= 0 && !d->show_line()) break;
                d->next(true);
            }
    }

    test_support::FreshLevel m_fresh;
    DM m_dm;
    float m_real_dt = g_real_dt;
    float m_game_dt = g_game_dt;
};

} // namespace

TEST_F(ExitToMenuTest, TheIntroductionTheFightTheLastLineAndTheFade) {
    PC* first = player(-100, 0);
    m_profile->m_name = "Ash";
    Body* second = m_world.add(100, 0, 40, 30, 1);
    second->m_owner.set(second); // a machine in play owns itself
    for (Node* p : {static_cast<Node*>(first), static_cast<Node*>(second)}) {
        g_players.push_back(PlayerRow{});
        g_players.back().m_creature.set(p);
    }
    Body* host = m_world.add(0, -150, 30, 30, 0);
    Script_ID record;
    record.m_step = 1;
    STAGE_DIALOG = std::make_unique<Dialog>();
    static_cast<Dialog*>(STAGE_DIALOG.get())->m_lines = {"welcome", "to the arena"};

    exit_to_menu_sequence(record, Link(host));
    EXPECT_EQ(record.m_step, 1) << "the announcer speaks";
    for (int frame = 0; frame < 10 && record.m_step == 1; ++frame) {
        click_through();
        exit_to_menu_sequence(record, Link(host));
    }
    ASSERT_EQ(record.m_step, 2) << "the farewell has passed";
    EXPECT_TRUE(DM::dialogs()[93]->has_passed(-1) || DM::dialogs()[93]->m_line > 0);

    // The fight: both players stand; then the second is beaten and leaves the rows.
    for (int frame = 0; frame < 5; ++frame) exit_to_menu_sequence(record, Link(host));
    EXPECT_EQ(record.m_step, 2);
    second->health = 0;
    for (int frame = 0; frame < 5 && record.m_step == 2; ++frame) exit_to_menu_sequence(record, Link(host));
    ASSERT_EQ(record.m_step, 3);
    ASSERT_EQ(g_players.size(), 1u);
    Dialog* fight = stage_dialog();
    ASSERT_NE(fight, nullptr) << "the fight of the one left is announced";
    EXPECT_NE(fight->m_lines.back().find("Ash"), std::string::npos);

    for (int frame = 0; frame < 10 && record.m_step == 3; ++frame) {
        exit_to_menu_sequence(record, Link(host));
        click_through();
    }
    ASSERT_EQ(record.m_step, 4);
    g_real_dt = 1.0f / 64;
    int frames = 0;
    while (std::string(CORE_LOAD_LEVEL) != "MENUE.seria" && frames < 1000) {
        exit_to_menu_sequence(record, Link(host));
        ++frames;
    }
    EXPECT_EQ(std::string(CORE_LOAD_LEVEL), "MENUE.seria");
    EXPECT_NEAR(frames / 64.0f, 3.0f, 0.05f) << "a fade of three seconds";
}

// While the announcer speaks the fighters walk to the objects their scene laid out for them (the
// champion's ground puts its start and the grunts' spots there), not to the line-up's markers.
TEST_F(ExitToMenuTest, TheFightersWalkToTheStagesObjects) {
    NPC* fighter = new NPC();
    fighter->set_shape(-300, 0, 20, 25, 70, 70, 6);
    sg_add(fighter, 0);
    fighter->m_owner.set(fighter);
    fighter->set_max_health(100);
    fighter->set_health(100);
    Body* object = m_world.add(300, 0, 10, 10, 0);
    Body* marker = m_world.add(0, 300, 10, 10, 0);
    STAGE_FIGHTERS.emplace_back(fighter);
    STAGE_OBJECTS.emplace_back(object);
    STAGE_SPOTS.emplace_back(marker);
    Script_ID record;
    record.m_step = 1;
    exit_to_menu_sequence(record, Link());
    ASSERT_FALSE(fighter->orders.empty());
    EXPECT_EQ(fighter->orders.front().target.get(), object);
}

} // namespace exit_to_menu_test
