// The clockwork, frame by frame on its own objects with a key body: the ways out (the steps 0 to 6 through
// the eight machines, the gate, the key at rest and the vortex power, then the score screen; a death with
// the paid continue; a death with the free retry); the machines, at most two at a time, alternating
// between the spawn points; the gate rising 20 in 4 s while the clock brightens, only after the eighth
// machine; the clock set fast two places on and its mass tested, not its place; and the key drive, which
// gives a key at the world's origin no force.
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

namespace clockwork_test {

namespace {

constexpr const char* OWN = "KELETE_gate.seria";
constexpr const char* NEXT = "KELETE_clock2.seria";

using namespace kelete_end_test;

class ClockworkTest : public KeleteEndTest {
  protected:
    ClockworkTest() : KeleteEndTest(OWN, 320, 1200, 400, -1200, -900, kelete_gate::KEY) {}
    Body* key() { return as_body(m_world.world()->find(kelete_gate::KEY)); }
    Body* clock() { return as_body(LINK12.get()); }
    Body* gate() { return as_body(m_world.world()->find(kelete_gate::GATE)); }
    // Every machine out of the clockwork beaten as it comes, until none is to come; the frames it took.
    int beat_the_machines() {
        int frames = 0;
        until(
            [&] {
                ++frames;
                for (Link& l : LIST5)
                    if (Body* b = as_body(l.get())) b->destroy();
                return m_record.m_step != 2;
            },
            16 * 120);
        return frames;
    }
    // The key comes to rest as a body asleep does: without its mass.
    void key_rests() {
        if (Body* k = key()) k->set_density(0);
    }
};

class ClockworkExits : public ClockworkTest, public ::testing::WithParamInterface<Exit> {};

TEST_P(ClockworkExits, EachWayOutAsksItsLevel) {
    const Exit& e = GetParam();
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    EXPECT_EQ(NEXT_LEVEL, NEXT);
    if (e.fight == Fight::won) {
        beat_the_machines();
        ASSERT_TRUE(at(0, 5));
        key_rests();
        for (int i = 0; i < 16; ++i) frame();
        EXPECT_EQ(m_record.m_step, 5) << "the vortex waits for the stone's power";
        INT5 = 1; // as the key-stone's power sets it when it fires
        ASSERT_TRUE(at(0, 6));
        EXPECT_FALSE(g_screen_effects.empty()) << "the vortex at the key";
        EXPECT_EQ(click_score_screen(), e.level);
    } else {
        player()->destroy();
        EXPECT_EQ(after_death(e.fight == Fight::died_paid), e.level);
    }
    EXPECT_EQ(m_record.m_state, 0);
}

const Exit EXITS[] = {
    {"TheClockworkThroughTheVortex", Fight::won, NEXT},
    {"ADeathWithThePaidContinue", Fight::died_paid, NEXT},
    {"ADeathWithTheFreeRetry", Fight::died_free, OWN},
};

INSTANTIATE_TEST_SUITE_P(Clockwork, ClockworkExits, ::testing::ValuesIn(EXITS),
                         [](const ::testing::TestParamInfo<Exit>& info) {
                             return std::string(info.param.name);
                         });

// Eight machines come, never more than two at a time, from A, B, A, B ...; the gate stays down until the
// eighth is beaten, then rises 20 in 4 s of game time while the clock's shading goes from 0.5 to 1.
TEST_F(ClockworkTest, EightMachinesThenTheGateRises) {
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    ASSERT_TRUE(gate());
    const float lowered = gate()->position().y;
    std::vector<float> spawn_x;
    size_t most = 0;
    std::vector<Node*> seen;
    ASSERT_TRUE(until(
        [&] {
            most = std::max(most, LIST5.size());
            for (Link& l : LIST5)
                if (Body* b = as_body(l.get()); b && std::find(seen.begin(), seen.end(), b) == seen.end()) {
                    seen.push_back(b);
                    spawn_x.push_back(b->position().x);
                }
            EXPECT_FLOAT_EQ(gate()->position().y, lowered) << "the gate waits for the eighth machine";
            // Each machine is beaten a while after it came.
            if (!LIST5.empty() && int(seen.size()) % 2 == 0)
                for (Link& l : LIST5)
                    if (Body* b = as_body(l.get())) b->destroy();
            return m_record.m_step == 3;
        },
        16 * 200));
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_LE(most, 2u);
    for (size_t i = 0; i < spawn_x.size(); ++i)
        EXPECT_EQ(spawn_x[i] < 0, i % 2 == 0) << "machine " << i << " from " << (i % 2 ? "B" : "A");
    EXPECT_FLOAT_EQ(clock()->m_shading, 0.5f);
    int frames = 0;
    ASSERT_TRUE(until(
        [&] {
            ++frames;
            return m_record.m_step == 4;
        },
        16 * 10));
    EXPECT_NEAR(float(frames) / 16, 4, 0.2f);
    // The gate's travel loses the one step of the frame the fight ended in.
    EXPECT_NEAR(gate()->position().y, lowered - 20, 1.0f / 16 + 1e-3);
    EXPECT_FLOAT_EQ(clock()->m_shading, 1);
    EXPECT_TRUE(clock()->is_static()) << "the clock is set fast";
}

// The clock set fast moves two places on in the world layer; the ending tests only whether the clock is
// static: while it is, the second wheel stays on its axle; once something gives the clock its mass back,
// the wheel is freed and the big letters come.
TEST_F(ClockworkTest, TheClockIsReinsertedAndTestedByItsMassOnly) {
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    const auto& layer = world()->m_children;
    const auto place = [&](Node* n) {
        return long(std::distance(layer.begin(), std::find(layer.begin(), layer.end(), n)));
    };
    beat_the_machines();
    ASSERT_TRUE(at(0, 3));
    const long before = place(clock()), size = long(layer.size());
    ASSERT_LT(before + 2, size) << "two objects follow the clock in this level";
    ASSERT_TRUE(at(0, 4));
    EXPECT_EQ(place(clock()), before + 2);
    EXPECT_EQ(long(layer.size()), size);
    EXPECT_TRUE(clock()->is_static());
    EXPECT_EQ(clock()->m_layer, 11);
    ASSERT_TRUE(at(0, 5));
    for (int i = 0; i < 8; ++i) frame();
    Body* wheel = as_body(LINK9.get());
    ASSERT_TRUE(wheel);
    EXPECT_EQ(INT1, 0) << "a static clock frees nothing";
    EXPECT_TRUE(wheel->m_stuck || wheel->m_layer != 11);
    clock()->set_density(5);
    frame();
    EXPECT_EQ(INT1, 1);
    EXPECT_FALSE(wheel->m_stuck);
    EXPECT_EQ(wheel->m_layer, 11);
}

// A key knocked out of its keyhole and out of the world in the fight can never come to rest, and the
// stone it holds never fires: the ending goes on without them, through its closing lines.
TEST_F(ClockworkTest, AKeyGoneFromTheWorldDoesNotHoldTheEndingForEver) {
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    beat_the_machines();
    ASSERT_TRUE(at(0, 5));
    ASSERT_TRUE(key());
    g_sg->kill(key());
    world()->purge_dead();
    ASSERT_FALSE(key());
    ASSERT_TRUE(at(0, 6));
    EXPECT_EQ(INT5, 0) << "no stone fired";
    EXPECT_EQ(click_score_screen(), NEXT);
}

// The key drive pushes the key round the world's origin: along its place turned by -0.3 rad, 8e7 strong;
// a key at the origin has no direction and gets no force (nothing NaN).
TEST_F(ClockworkTest, TheKeyDriveGivesAKeyAtTheOriginNoForce) {
    road(Road::alone);
    ASSERT_TRUE(at(0, 1));
    const struct { Vec2 at; } cases[] = {{{-250, 370}}, {{0, 0}}, {{300, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        Body* k = key();
        ASSERT_TRUE(k);
        k->position() = k->old_position() = c.at;
        k->m_force = Vec2();
        frame();
        ASSERT_LE(m_record.m_step, 2) << "the drive runs in the briefing and the fight";
        EXPECT_FALSE(std::isnan(k->m_force.x) || std::isnan(k->m_force.y));
        if (c.at.x == 0 && c.at.y == 0) {
            EXPECT_EQ(k->m_force, Vec2());
        } else {
            Vec2 d = c.at.unit();
            d.rotate(-0.3f);
            EXPECT_NEAR(k->m_force.x, d.x * 8e7f, 1e3);
            EXPECT_NEAR(k->m_force.y, d.y * 8e7f, 1e3);
        }
    }
}

} // namespace

} // namespace clockwork_test
