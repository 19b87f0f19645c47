// The stand among the gears, frame by frame on its own objects: the ways out (the 80 s held and the score
// screen clicked on, a death with the paid continue, a death with the free retry), each leaving the record
// at its part; never more than four vehicles, the vehicles left when the clock runs out destroyed at
// once; the companion on his road; the gears' plates and first turn.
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

namespace gears_test {

namespace {

constexpr const char* OWN = "KELETE_clock2.seria";
constexpr const char* NEXT = "KELETE_clock3.seria";

using namespace kelete_end_test;

class GearsTest : public KeleteEndTest {
  protected:
    GearsTest() : KeleteEndTest(OWN, 345, 1000, 400, -1000, -800) {}
};

class GearsExits : public GearsTest, public ::testing::WithParamInterface<Exit> {};

// The player's machine held at its post, as the player keeps it out of the gears.
TEST_P(GearsExits, EachWayOutAsksItsLevel) {
    const Exit& e = GetParam();
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    EXPECT_EQ(NEXT_LEVEL, NEXT);
    if (e.fight == Fight::won) {
        ASSERT_TRUE(until([&] { return m_record.m_step == 3; }, 16 * 90));
        EXPECT_EQ(click_score_screen(), e.level);
    } else {
        player()->destroy();
        EXPECT_EQ(after_death(e.fight == Fight::died_paid), e.level);
    }
    EXPECT_EQ(m_record.m_state, 0);
}

const Exit EXITS[] = {
    {"TheEightySecondsHeld", Fight::won, NEXT},
    {"ADeathWithThePaidContinue", Fight::died_paid, NEXT},
    {"ADeathWithTheFreeRetry", Fight::died_free, OWN},
};

INSTANTIATE_TEST_SUITE_P(Gears, GearsExits, ::testing::ValuesIn(EXITS),
                         [](const ::testing::TestParamInfo<Exit>& info) {
                             return std::string(info.param.name);
                         });

// The stand lasts 80 s of game time whatever is left: never more than four vehicles meanwhile, the next
// 3 s after a spawn or 10 s once three are up; when the clock runs out every vehicle is destroyed at once.
TEST_F(GearsTest, TheStandLastsEightySecondsWithAtMostFourVehicles) {
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    int frames = 0;
    size_t most = 0;
    ASSERT_TRUE(until(
        [&] {
            most = std::max(most, LIST5.size());
            ++frames;
            return m_record.m_step == 3;
        },
        16 * 90));
    EXPECT_NEAR(float(frames) / 16, 80, 0.5f);
    EXPECT_EQ(most, 4u);
    for (const Link& l : LIST5)
        if (const Body* b = as_body(l.get())) {
            EXPECT_LE(b->health, 0) << "a vehicle outlived the clock";
        }
}

// On the companion's road he stands at his post and becomes the vehicles' draw-order neighbour; the first
// two gears carry ten plates each and every gear has had its first turn.
TEST_F(GearsTest, TheCompanionAndTheGears) {
    road(Road::companion);
    ASSERT_TRUE(at(0, 1));
    EXPECT_EQ(INT4, 1);
    ASSERT_EQ(LIST6.size(), 2u);
    EXPECT_EQ(LINK12.get(), LIST6[1].get());
    EXPECT_FLOAT_EQ(as_body(LIST6[1].get())->health, 350);
    for (size_t gear : {1u, 2u, 3u}) {
        Body* b = as_body(LIST9[gear].get());
        ASSERT_TRUE(b);
        EXPECT_NEAR(b->angle() - b->old_angle(), 0.001f, 1e-5) << gear;
    }
}

} // namespace

} // namespace gears_test
