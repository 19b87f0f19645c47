// The banner and crowd fixture level read back with the shipped media: the banner's knots are found
// again and its cloth waves in the wind under the machine; the people stand, walk home, stop at the
// stand's edges and greet the friendly machine above them; no error line.
#include "../physics/physics_world.h"
#include "../support/parade_level.h"
#include "../support/temp_game_dir.h"

#include "actors/ai_task.h"
#include "core/config.h"
#include "physics/faction.h"
#include "scene/resource_manager.h"
#include "scene/sky.h"
#include "scene/sx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace parade_level_test {

TEST(ParadeLevel, TheBannerWavesAndTheCrowdStandsWalksStopsAtTheEdgesAndGreets) {
    test_support::TempGameDir dir;
    ASSERT_TRUE(dir.copy_shipped_media());
    std::filesystem::create_directories("Data/Levels");
    ASSERT_TRUE(test_support::write_parade_level("Data/Levels/PARADE.seria"));

    physics_test::World world;
    float table[8][8];
    std::memset(table, 0, sizeof(table));
    table[0][0] = 100; // the crowd likes the machine
    g_faction_table = table;
    ResourceManager resources("media.script");
    ResourceManager* saved = g_resources;
    g_resources = &resources;
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    const Vec2 sim_centre = g_sim_centre;
    const float real_dt = g_real_dt;
    // The world's fresh level shows the stand near the screen's middle.
    {
        SX sx;
        AITask ai;
        ASSERT_TRUE(sg_read_level("PARADE.seria"));
        ASSERT_TRUE(g_sg->load());
        Flag* flag = as_flag(g_sg->find(test_support::PARADE_FLAG_ID));
        ASSERT_TRUE(flag);
        ASSERT_EQ(flag->m_knots.size(), 25u);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) ASSERT_NE(flag->knot(c, r), nullptr) << c << "," << r;
        EXPECT_NE(flag->m_cloth, nullptr);
        EXPECT_NE(flag->m_sprite, nullptr);
        std::vector<Human*> crowd;
        for (int i = 0; i < test_support::PARADE_CROWD; ++i) {
            crowd.push_back(as_human(g_sg->find(test_support::PARADE_CROWD_ID + i)));
            ASSERT_TRUE(crowd.back());
        }
        const float start_x[2] = {crowd[1]->position().x, crowd[7]->position().x};

        float lowest_tail = -1e9f, swing_lo = 1e9f, swing_hi = -1e9f;
        bool greeted = false;
        for (int i = 0; i < 900; ++i) {
            g_wind = 800 * std::sin(float(i) * 0.05f);
            g_sim_centre = Vec2(0, 0);
            g_real_dt = 0.02f; // the animations run on real time
            ai.update();
            world.step();
            g_sg->render();
            for (Human* h : crowd)
                greeted |= h->m_pending_animation.find("greet") != std::string::npos ||
                           h->m_animationname.find("greet") != std::string::npos;
            if (i > 300) {
                const float x = flag->knot(2, 4)->position().x;
                swing_lo = std::min(swing_lo, x);
                swing_hi = std::max(swing_hi, x);
            }
            lowest_tail = std::max(lowest_tail, flag->knot(2, 4)->position().y);
        }
        // The cloth unfolded below the pole and swings in the wind.
        EXPECT_GT(lowest_tail, flag->position().y + 30);
        EXPECT_GT(swing_hi - swing_lo, 5) << "the banner waves";
        // Figures stand on the stand, upright; those with a home to their right walked to it.
        for (Human* h : crowd) {
            EXPECT_NEAR(h->position().y, test_support::PARADE_STAND_TOP - 14, 4) << h->m_iId;
            EXPECT_TRUE(h->is_standing()) << h->m_iId;
            EXPECT_NEAR(h->angle(), 0, 1e-4);
        }
        EXPECT_GT(crowd[1]->position().x, start_x[0] + 40);
        EXPECT_GT(crowd[7]->position().x, start_x[1] + 40);
        // The wanderers went to the right edge and stopped there.
        for (int i = test_support::PARADE_CROWD - 2; i < test_support::PARADE_CROWD; ++i) {
            EXPECT_GT(crowd[size_t(i)]->position().x, test_support::PARADE_STAND_HALF - 120) << i;
            EXPECT_LT(crowd[size_t(i)]->position().x, test_support::PARADE_STAND_HALF + 10) << i;
        }
        EXPECT_TRUE(greeted) << "figures under the friendly machine greet it";
        const std::string errors = dir.errors();
        EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
    }
    g_resources = saved;
    g_faction_table = nullptr;
    config_reset_defaults();
    g_sim_centre = sim_centre;
    g_real_dt = real_dt;
    sg_reset_level_defaults();
}

} // namespace parade_level_test
