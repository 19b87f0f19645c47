// The booster stand in a shop corner with the shipped recordings: the stand waits, loads a recording
// through the game's assembly loader, the machine flies its recorded loop with its weapon and is removed,
// the cool-down runs and the next showing begins; the hint box fades as the player comes near the stand.
#include "../physics/physics_world.h"
#include "../support/temp_game_dir.h"

#include "actors/human.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "core/hooks.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "core/stage.h"
#include "physics/scene_access.h"
#include "scenario/hint_stand.h"
#include "scenario/scenario_input.h"
#include "ui/dm.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

namespace booster_stand_test {

namespace {

constexpr float DT = 0.02f;

} // namespace

TEST(BoosterStand, AShowingInTheShopCornerPlaysAShippedRecording) {
    test_support::TempGameDir dir;
    std::filesystem::copy(std::string(ZARVOLETH_DATA) + "/Demo", dir.dir() / "Demo");
    physics_test::World world;
    DM dm;
    for (int i = 0; i <= 51; ++i) {
        auto* d = new Dialog();
        d->m_lines.assign(8, "0000 line");
        DM::dialogs().push_back(d);
    }
    STAGE::clear();
    g_stand_showing = StandShowing{};
    Body* floor = world.add(0, 300, 3000, 40, 0);
    (void)floor;
    Body* stand = world.add(0, 200, 60, 120, 0);
    LINK8.set(stand);
    Human* host = new Human();
    host->set_shape(-80, 230, 15, 30, 30, 0, 8);
    world.adopt(host);
    LIST5.emplace_back(host);
    PC* pc = new PC();
    pc->set_shape(1500, 0, 40, 30, 1, 0, -1);
    pc->m_stuck = true;
    world.adopt(pc);
    g_players.push_back(PlayerRow{});
    g_players.back().m_creature.set(pc);
    g_real_dt = DT;

    auto frame = [&] {
        world.begin_frame(DT);
        hint_stand_step(stand);
        world.run_physics();
    };
    // About three seconds of waiting, then the recording.
    int waited = 0;
    while (HINT_STEP == 0 && waited < 200) {
        frame();
        ++waited;
    }
    EXPECT_NEAR(float(waited) * DT, 3.0f, 0.05f);
    ASSERT_EQ(HINT_STEP, 2);
    Link demo(DEMO_MACHINE.get());
    PC* flyer = dynamic_cast<PC*>(demo.get());
    ASSERT_TRUE(flyer) << g_stand_showing.file;
    EXPECT_TRUE(flyer->is_replaying());
    EXPECT_FLOAT_EQ(flyer->m_z, 1.12f);
    // Its weapon came with it and replays its own part of the flight.
    int weapons = 0;
    for (Node* n : world.world()->m_children)
        if (Weapon* w = as_weapon(n); w && (w->m_itemcode == 210 || w->m_itemcode == 212)) {
            ++weapons;
            EXPECT_TRUE(w->is_replaying());
        }
    EXPECT_EQ(weapons, 1);
    const Vec2 start = flyer->position();
    float travelled = 0;
    int played = 0;
    while (HINT_STEP == 2 && played < 400) {
        const Vec2 before = flyer->position();
        frame();
        if (demo.get()) travelled += (flyer->position() - before).length();
        ++played;
    }
    EXPECT_GT(played, 150); // the recording lasts about four seconds
    EXPECT_GT(travelled, 300.0f);
    EXPECT_TRUE(std::isfinite(start.x));
    EXPECT_EQ(HINT_STEP, 4);
    world.step();
    EXPECT_FALSE(demo.get());
    // The cool-down, then the next wait.
    int cooled = 0;
    while (HINT_STEP == 4 && cooled < 300) {
        frame();
        ++cooled;
    }
    EXPECT_NEAR(float(cooled) * DT, 3.0f, 0.1f);
    EXPECT_EQ(HINT_STEP, 0);

    // The hint box shown with the showing fades out as the player comes to the stand, and back.
    Replica* box = dynamic_cast<Replica*>(g_hint_box.get());
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->m_opacity, 1.0f);
    pc->position() = pc->old_position() = Vec2(100, 150);
    for (int i = 0; i < 25; ++i) frame();
    EXPECT_NEAR(box->m_opacity, 0.5f, 0.03f);
    EXPECT_EQ(HINT_STEP, 0); // near the stand the loop waits
    pc->position() = pc->old_position() = Vec2(1500, 0);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_FLOAT_EQ(box->m_opacity, 1.0f);
    // The test loads no pictures: only their lines may name an error.
    std::istringstream lines(dir.errors());
    for (std::string line; std::getline(lines, line);) {
        if (line.find("ERROR") != std::string::npos) {
            EXPECT_NE(line.find("Graphics::load can't get"), std::string::npos) << line;
        }
    }

    sg_kill(box);
    g_hint_box.set(nullptr);
    g_players.clear();
    STAGE::clear();
}

} // namespace booster_stand_test
