// The last stand, frame by frame on its own objects: the ways out (the two minutes held, then 5 s of game
// time and 5 s of real time to the score screen; a death, whose continue names no level, retries the
// stand); the enemy cap by the level's hour, bounded by the body table; the blur and the volume ramps; the
// world held still while a menu is up.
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
#include "scene/render_state.h"
#include "scene/sound_levels.h"
#include "scene/screen_effects.h"
#include "scenario/last_stand.h"
#include "core/node.h"
#include "ui/dm.h"
#include "ui/menus.h"
#include "ui/overlays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace last_stand_test {

namespace {

constexpr const char* OWN = "KELETE_clock3.seria";
constexpr const char* NEXT = "KELETE_finitae.seria";

using namespace kelete_end_test;

class LastStandTest : public KeleteEndTest {
  protected:
    LastStandTest() : KeleteEndTest(OWN, 346, 1000, 900, -1000, -900) {}
};

class LastStandExits : public LastStandTest, public ::testing::WithParamInterface<Exit> {};

// The player's machine is held at its post meanwhile, as the player keeps it on the turning ground.
TEST_P(LastStandExits, EachWayOutAsksItsLevel) {
    const Exit& e = GetParam();
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    EXPECT_EQ(NEXT_LEVEL, "");
    if (e.fight == Fight::won) {
        int frames = 0;
        ASSERT_TRUE(until([&] { return ++frames && m_record.m_step == 3; }, 16 * 130));
        EXPECT_NEAR(float(frames) / 16, 120, 0.5f);
        frames = 0;
        ASSERT_TRUE(until([&] { return ++frames && m_record.m_step == 4; }, 16 * 10));
        EXPECT_NEAR(float(frames) / 16, 5, 0.2f);
        EXPECT_FALSE(g_screen_effects.empty()) << "the vortex at the centre";
        EXPECT_EQ(click_score_screen(), e.level);
    } else {
        player()->destroy();
        EXPECT_EQ(after_death(e.fight == Fight::died_paid), e.level);
    }
    EXPECT_EQ(m_record.m_state, 0);
}

const Exit EXITS[] = {
    {"TheTwoMinutesHeld", Fight::won, NEXT},
    {"ADeathWithCoinsRetriesTheStand", Fight::died_paid, OWN},
    {"ADeathWithTheFreeRetry", Fight::died_free, OWN},
};

INSTANTIATE_TEST_SUITE_P(LastStand, LastStandExits, ::testing::ValuesIn(EXITS),
                         [](const ::testing::TestParamInfo<Exit>& info) {
                             return std::string(info.param.name);
                         });

// Three of each kind at hour 0 and three more each hour; a day running fast stops at what the body table
// holds, and a broken hour counts as 0.
TEST(LastStandCap, ThreeAnHourBoundedByTheBodyTable) {
    const struct {
        float hour;
        int cap;
    } cases[] = {{0, 3}, {0.5f, 5}, {1, 6}, {2, 9}, {18.9f, 60}, {23.9f, 60}, {1e9f, 60}, {-2, 3}, {NAN, 3}};
    for (const auto& c : cases) EXPECT_EQ(last_stand_cap(c.hour), c.cap) << c.hour;
    EXPECT_TRUE(room_for_enemy(0));
    EXPECT_TRUE(room_for_enemy(PHYSICS_BUFFER_SIZE - BODIES_PER_ENEMY));
    EXPECT_FALSE(room_for_enemy(PHYSICS_BUFFER_SIZE - BODIES_PER_ENEMY + 1));
}

// In the stand each list stays within the cap of the level's hour as the day runs on.
TEST_F(LastStandTest, TheListsKeepToTheCapOfTheHour) {
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    size_t most = 0;
    for (int i = 0; i < 16 * 100; ++i) {
        DAY_TIME = float(i) / (16 * 50); // two hours over the hundred seconds
        frame();
        EXPECT_LE(LIST10.size(), size_t(last_stand_cap(DAY_TIME)));
        EXPECT_LE(LIST5.size(), size_t(last_stand_cap(DAY_TIME)));
        most = std::max({most, LIST10.size(), LIST5.size()});
    }
    EXPECT_GT(most, 3u) << "the cap grew with the hours";
}

// The blur rises by 0.009 a second to 1 and is the frame's blur level; the wind rises to full over the two
// minutes; a menu holds the blur and the turning bodies; after the clock the volumes fade by 0.25 a second.
TEST_F(LastStandTest, TheBlurAndTheVolumeRamps) {
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    const float blur_at_start = FLOAT4;
    for (int i = 0; i < 16 * 10; ++i) frame();
    EXPECT_NEAR(FLOAT4 - blur_at_start, 0.09f, 0.002f);
    EXPECT_FLOAT_EQ(g_blur_level, FLOAT4);
    EXPECT_NEAR(EXTRA_VOLUME, 10.0f / 120, 0.01f);
    Body* a = as_body(LIST9[2].get());
    ASSERT_TRUE(a);
    const float blur = FLOAT4, turn = a->old_angle();
    g_menu_mode = true;
    for (int i = 0; i < 16; ++i) frame();
    g_menu_mode = false;
    EXPECT_FLOAT_EQ(FLOAT4, blur);
    EXPECT_FLOAT_EQ(a->old_angle(), turn);
    for (int i = 0; i < 16 * 102; ++i) frame();
    EXPECT_FLOAT_EQ(FLOAT4, 1) << "full after about 111 s";
    ASSERT_TRUE(until([&] { return m_record.m_step == 3; }, 16 * 30));
    const float effects = g_effect_volume;
    for (int i = 0; i < 16; ++i) frame();
    EXPECT_NEAR(effects - g_effect_volume, std::min(effects, 0.25f), 0.02f);
}

} // namespace

} // namespace last_stand_test
