// The Polypod fixture level read back with the shipped media and run with thinking and physics: the
// Polypod notices the enemy post, walks to it, charges and bites, backs away and comes again.
#include "../physics/physics_world.h"
#include "../support/polypod_level.h"
#include "../support/temp_game_dir.h"
#include "../support/text_fonts.h"

#include "actors/ai_task.h"
#include "core/config.h"
#include "physics/faction.h"
#include "scene/resource_manager.h"
#include "scene/sx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace polypod_level_test {

// Each stage of the fight is a flag that latches once seen in the frame loop, and the expectations
// are checked after it. The loop ends as soon as a second charge is seen, so 1500 frames is only
// the upper limit for the whole cycle.
TEST(PolypodLevel, ThePolypodWalksChargesStrikesAndRetreats) {
    test_support::TempGameDir dir;
    ASSERT_TRUE(dir.copy_shipped_media());
    std::filesystem::create_directories("Data/Levels");
    ASSERT_TRUE(test_support::write_polypod_level("Data/Levels/POLYPOD.seria"));

    // The shipped relations: the Polypod's faction 1 and the post's faction 7 are enemies.
    float relations[8][8] = {};
    relations[1][7] = relations[7][1] = -100;
    // The global points at a local array, so it must be cleared before this function returns;
    // Restore does that on every exit, including a failed ASSERT.
    g_faction_table = relations;

    physics_test::World world;
    AITask ai;
    ResourceManager resources("media.script");
    // Whatever way the test ends, the game's tables and settings are put back.
    struct Restore {
        // This initializer runs when restore is constructed, before g_resources is pointed at the
        // local manager below, so it keeps the earlier value. As restore is declared after
        // resources, it is destroyed first and the global never outlasts the manager it points to.
        ResourceManager* resources = g_resources;
        ~Restore() {
            g_faction_table = nullptr;
            g_resources = resources;
            config_reset_defaults();
            sg_reset_level_defaults();
        }
    } restore;
    g_resources = &resources;
    test_support::TextFonts fonts; // the bodies' debug texts are drawn
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    {
        SX sx;
        ASSERT_TRUE(sg_read_level("POLYPOD.seria"));
        ASSERT_TRUE(g_sg->load());
        Polypod* pod = as_polypod(g_sg->find(test_support::POLYPOD_ID));
        Body* post = as_body(g_sg->find(test_support::POLYPOD_POST_ID));
        Body* jaw = as_body(g_sg->find(test_support::POLYPOD_JAW_ID));
        ASSERT_TRUE(pod && post && jaw);
        Body* shell = as_body(g_sg->find(test_support::POLYPOD_SHELL_ID));
        ASSERT_TRUE(shell);
        EXPECT_EQ(pod->m_joints.size(), 1u);
        EXPECT_EQ(shell->m_joints.size(), 5u);
        EXPECT_NE(shell->m_sprite, nullptr);

        const float start_x = pod->position().x;
        float nearest = 1e9f;
        float walked = 0;
        bool charged = false, struck = false, retreated = false, charged_again = false;
        for (int frame = 0; frame < 1500 && !charged_again; ++frame) {
            ai.update();
            world.step();
            g_sg->render();
            sx.update();
            if (g_sg->find(test_support::POLYPOD_ID) != pod) {
                ADD_FAILURE() << "the Polypod is gone at frame " << frame;
                break;
            }
            const float d = std::fabs(post->position().x - pod->position().x);
            nearest = std::min(nearest, d);
            // The sign matters here: only movement toward +x counts, and stepping back later does
            // not lower the maximum.
            walked = std::max(walked, pod->position().x - start_x);
            const bool attacking = pod->current_order.type == ORDER_ATTACK;
            if (attacking && pod->attack_phase == Polypod::CHARGING) {
                // The retreat flag can only come from an earlier frame, so this needs the full
                // order of charge, retreat, charge.
                if (retreated) charged_again = true;
                charged = true;
            }
            // Requiring an earlier charge keeps a retreat phase seen before the first one from
            // counting.
            if (charged && attacking && pod->attack_phase == Polypod::RETREATING) retreated = true;
            // The timer alone does not tell what the jaw touched, so the jaw must also be within
            // 60 of the post, measured in both axes.
            if (jaw->m_contact_timer > 0 && (jaw->position() - post->position()).length() < 60) struck = true;
        }
        EXPECT_GT(walked, 200) << "it walks toward the post";
        EXPECT_TRUE(charged);
        // This distance is horizontal only, between the centres of the core and the post.
        EXPECT_LT(nearest, 80) << "it comes up to the post";
        EXPECT_TRUE(struck) << "the jaw meets the post";
        EXPECT_TRUE(retreated);
        EXPECT_TRUE(charged_again);
        EXPECT_GT(pod->health, 0);
        const std::string errors = dir.errors();
        EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
    }
}

} // namespace polypod_level_test
