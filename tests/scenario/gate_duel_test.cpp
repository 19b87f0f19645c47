// The duel at the mill's gate, frame by frame on its own objects: the ways out (the robot beaten and the
// score screen clicked on, a death with the paid continue, a death with the free retry), each leaving the
// record at its part; the launcher noted once in the frame the robot is beaten, its item gone; the
// portrait of the boxes by the road out of KADISH.
#include "scenario/scene_table.h"

#include "kelete_end_fixture.h"

#include "../content/content_world.h"
#include "../support/answered_question.h"
#include "../support/fresh_level.h"

#include "actors/bonus.h"
#include "actors/creature.h"
#include "actors/npc.h"
#include "core/character.h"
#include "core/config.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/players.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/campaign/kelete.h"
#include "scenario/campaign_table.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/scenario_script.h"
#include "scene/level_keys.h"
#include "scene/render_state.h"
#include "scene/sg.h"
#include "ui/dm.h"
#include "ui/menus.h"
#include "ui/overlays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gate_duel_test {

namespace {

constexpr const char* OWN = "KELETE_mill.seria";
constexpr const char* GATE = "KELETE_gate.seria";

using namespace kelete_end_test;

class GateDuelTest : public KeleteEndTest {
  protected:
    GateDuelTest() : KeleteEndTest(OWN, 315, 1200, 400, -1200, -900) {}
    Body* robot() { return LIST6.empty() ? nullptr : as_body(LIST6[0].get()); }
};

class GateDuelExits : public GateDuelTest, public ::testing::WithParamInterface<Exit> {};

TEST_P(GateDuelExits, EachWayOutAsksItsLevel) {
    const Exit& e = GetParam();
    road(Road::alone);
    ASSERT_TRUE(at(0, 1));
    EXPECT_EQ(NEXT_LEVEL, GATE);
    ASSERT_TRUE(robot());
    if (e.fight == Fight::won) {
        robot()->destroy();
        EXPECT_EQ(click_score_screen(), e.level);
    } else {
        player()->destroy();
        EXPECT_EQ(after_death(e.fight == Fight::died_paid), e.level);
    }
    EXPECT_EQ(m_record.m_state, 0);
}

const Exit EXITS[] = {
    {"TheRobotBeaten", Fight::won, GATE},
    {"ADeathWithThePaidContinue", Fight::died_paid, GATE},
    {"ADeathWithTheFreeRetry", Fight::died_free, OWN},
};

INSTANTIATE_TEST_SUITE_P(GateDuel, GateDuelExits, ::testing::ValuesIn(EXITS),
                         [](const ::testing::TestParamInfo<Exit>& info) {
                             return std::string(info.param.name);
                         });

// The launcher is met once, in the frame the robot is beaten, and its item does not stay in the level.
TEST_F(GateDuelTest, TheLauncherIsNotedOnceAndItsItemGoes) {
    road(Road::companion);
    ASSERT_TRUE(at(0, 1));
    EXPECT_EQ(INT4, 21) << "the companion's portrait on his road";
    auto launchers = [&] {
        int n = 0;
        for (const Biography* b : m_profile->m_biography) n += b->m_type == 8 && b->m_param1 == 243;
        return n;
    };
    EXPECT_EQ(launchers(), 0);
    robot()->destroy();
    ASSERT_TRUE(at(0, 2));
    EXPECT_EQ(launchers(), 1);
    for (int i = 0; i < 16; ++i) frame();
    EXPECT_EQ(launchers(), 1);
    world()->purge_dead();
    for (Node* n : world()->m_children)
        if (const Bonus* item = as_bonus(n)) {
            EXPECT_NE(item->m_itemcode, 243) << "the launcher stays in the level";
        }
}

// Without the senehirim's record the boxes show the narrator.
TEST_F(GateDuelTest, WithoutTheRecordTheNarratorSpeaks) {
    road(Road::no_record);
    ASSERT_TRUE(at(0, 0));
    frame();
    EXPECT_EQ(INT4, 10);
}

} // namespace

} // namespace gate_duel_test
