// The main road's first fight: the build puts the player on the start spot, and the clock's end pays the
// gold blade the first time and a grade-3 reward after that.
#include "scenario/scene_table.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "actors/weapon.h"
#include "core/character.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/stage.h"
#include "ui/menus.h"

#include <gtest/gtest.h>

namespace champion_test {

namespace {
Node* fresh_machine(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int number) {
    return Create_player(at, profile, 199, 0, 0, sibling, 0, 0, number);
}
constexpr uint64_t GOLD_BLADE_BIT = uint64_t(1) << 40;
} // namespace

class ChampionTest : public content_test::ContentTest {
  protected:
    ChampionTest() {
        g_real_dt = g_game_dt = 1.0f / 16;
        g_fighter_hooks.load_player = fresh_machine;
        m_profile = new Profile();
        m_profile->m_name = "Ragnar";
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        m_record.ID = 113;
        m_record.m_state = 1;
    }
    ~ChampionTest() override {
        g_real_dt = m_real_dt;
        g_game_dt = m_game_dt;
        leave_menu(nullptr);
    }
    // Runs the clock step until the stage is scored; false when it never ends.
    bool run_clock() {
        m_record.m_step = 3;
        for (int frame = 0; frame < 16 * 30; ++frame) {
            m_scene->run(m_record);
            if (m_record.m_step == 4) return true;
        }
        return false;
    }
    float m_real_dt = g_real_dt, m_game_dt = g_game_dt;
    Script_ID m_record;
    const SceneEntry* m_scene = find_scene(113);
    test_support::FreshLevel m_fresh;
};

TEST_F(ChampionTest, TheFirstWinUnlocksTheGoldBladeAndLaterWinsPayAGradeThreeReward) {
    ASSERT_TRUE(m_scene);
    m_scene->run(m_record);
    ASSERT_TRUE(LEVEL_INIT);
    ASSERT_EQ(g_players.size(), 1u);
    PC* pc = dynamic_cast<PC*>(g_players[0].m_creature.get());
    ASSERT_TRUE(pc);
    EXPECT_EQ(m_profile->m_pilot.get(), pc);

    m_profile->m_stage_count = 5;
    const size_t entries = m_profile->m_biography.size();
    ASSERT_TRUE(run_clock());
    EXPECT_TRUE(m_profile->m_weapon_lock & GOLD_BLADE_BIT);
    EXPECT_EQ(m_profile->m_biography.size(), entries + 1);
    EXPECT_EQ(m_profile->m_stage_count, 23);

    // A later win: no new entry, a gem for the machine.
    const std::vector<Node*> before = layer();
    const size_t items = pc->m_items.size();
    m_profile->m_stage_count = 40;
    ASSERT_TRUE(run_clock());
    EXPECT_EQ(m_profile->m_biography.size(), entries + 1);
    EXPECT_EQ(m_profile->m_stage_count, 40);
    EXPECT_TRUE(pc->m_items.size() > items || !new_bodies(before).empty()) << "a grade-3 reward is paid";
}

TEST_F(ChampionTest, StateZeroWithOnePlayerOnlyLinesUp) {
    ASSERT_TRUE(m_scene);
    m_record.m_state = 0;
    for (int frame = 0; frame < 32; ++frame) m_scene->run(m_record);
    EXPECT_EQ(m_record.m_step, 0);
    EXPECT_EQ(g_players.size(), 1u);
    EXPECT_TRUE(CORE_LOAD_LEVEL.empty());
}

TEST_F(ChampionTest, TheChampionsLastWeaponCarriesItsStone) {
    ASSERT_TRUE(m_scene);
    Character* champion = new Character();
    champion->m_id = 20;
    champion->m_weap1 = 215; // a mace with a medium socket, which takes the medium ruby
    m_profile->m_characters.push_back(champion);
    m_scene->run(m_record);
    ASSERT_TRUE(LEVEL_INIT);
    INT2 = 1;
    m_record.m_step = 2;
    INT1 = 0;
    m_scene->run(m_record);
    ASSERT_EQ(INT1, 1) << "the champion is made";
    Weapon* weapon = as_weapon(LINK12.get());
    ASSERT_NE(weapon, nullptr);
    std::vector<int> stones;
    for (Node* child : weapon->m_children)
        if (Bonus* b = as_bonus(child); b && (b->m_type & ITEM_GEM)) stones.push_back(b->m_itemcode);
    EXPECT_EQ(stones, std::vector<int>{29});
}

// The champion down, a machine lost under the twenty seconds' clock loses the stage: the death text, and
// its click plays the ground again. Lost once the score screen has scored the stage (a wreck's fire, a
// late blow), it leaves the screen be: no death text, the time at its own speed, and the screen's click
// goes on to the menu.
TEST_F(ChampionTest, AMachineLostAfterTheScoreLeavesTheScoreScreen) {
    ASSERT_TRUE(m_scene);
    struct Case {
        const char* when;
        bool scored;
        const char* load;
    } cases[] = {{"under the clock", false, "CHAMPION.seria"},
                 {"under the score screen", true, "MENUE.seria"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        test_support::FreshLevel::renew(); // the ground loaded again
        world()->purge_dead();
        g_players.clear();
        CORE_LOAD_LEVEL.clear();
        m_profile->m_level_file = "CHAMPION.seria";
        m_record.m_step = 3;
        g_running_scripts.assign(1, &m_record);
        GameTask task;
        task.update(); // the build
        ASSERT_EQ(g_players.size(), 1u);
        PC* pc = dynamic_cast<PC*>(g_players[0].m_creature.get());
        ASSERT_TRUE(pc);
        if (c.scored) {
            // The clock runs out and the score screen fades in and shows its board.
            for (int frame = 0; frame < 16 * 40 && !(STATE >= 2 && STATE <= 9); ++frame) task.update();
            ASSERT_EQ(m_record.m_step, 4);
            ASSERT_TRUE(STATE >= 2 && STATE <= 9) << STATE;
        }
        pc->destroy();
        world()->purge_dead();
        ASSERT_TRUE(PLAYER_DEATH);
        bool death_text = false, slowed = false;
        for (int frame = 0; frame < 16 * 10 && CORE_LOAD_LEVEL.empty(); ++frame) {
            task.update();
            death_text |= !g_death_text.is_null();
            slowed |= CORE_TIMEWRAP < 1; // the death sequence's slow motion
            // The player's click: on the death text, or on the score screen's board.
            if (!g_death_text.is_null() || (c.scored && STATE >= 1 && STATE <= 9)) STATE = 99;
        }
        EXPECT_EQ(death_text, !c.scored);
        EXPECT_EQ(slowed, !c.scored);
        EXPECT_EQ(CORE_LOAD_LEVEL, c.load);
        g_running_scripts.clear();
    }
}

} // namespace champion_test
