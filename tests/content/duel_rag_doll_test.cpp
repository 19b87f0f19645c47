// The shipped duel arena: its crate, given the rag-doll bit 0x20 of its meta and destroyed, leaves one rag
// doll in its place that falls onto the slab below.
#include "../physics/physics_world.h"
#include "../support/temp_game_dir.h"

#include "core/config.h"
#include "physics/body.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace duel_rag_doll_test {

namespace {
constexpr int64_t DUEL_CRATE_ID = 100;
constexpr int64_t DUEL_SLAB_ID = 101;

struct DuelScope {
    ResourceManager* saved = g_resources;
    ~DuelScope() {
        g_resources = saved;
        config_reset_defaults();
        sg_reset_level_defaults();
    }
};
} // namespace

TEST(DuelRagDoll, ADestroyedCrateWithTheRagDollBitLeavesADollThatFallsToTheSlab) {
    test_support::TempGameDir dir;
    const std::filesystem::path data(ZARVOLETH_DATA);
    std::filesystem::copy_file(data / "media.script", "media.script");
    std::filesystem::copy(data / "Media", "Media", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories("Data/Levels");
    std::filesystem::copy_file(data / "Data/Levels/DUEL.seria", "Data/Levels/DUEL.seria");
    DuelScope scope;
    ResourceManager resources("media.script");
    g_resources = &resources;
    ASSERT_TRUE(resources.precache(3) && resources.precache(1));
    physics_test::World world(5);
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    ASSERT_TRUE(sg_read_level("DUEL.seria"));
    ASSERT_TRUE(g_sg->load());
    Body* crate = as_body(g_sg->find(DUEL_CRATE_ID));
    Body* slab = as_body(g_sg->find(DUEL_SLAB_ID));
    ASSERT_TRUE(crate && slab);
    const Vec2 place = crate->position();
    const float slab_top = slab->position().y - slab->m_mesh->m_height * 0.5f;

    crate->m_meta = 0x20;
    crate->destroy();
    Link torso;
    for (Node* n : g_sg->world()->m_children)
        if (Body* b = as_body(n); b && b->m_spritename == "rag_torso") {
            EXPECT_FALSE(torso.get()) << "one rag doll";
            torso.set(b);
        }
    ASSERT_TRUE(torso.get());
    EXPECT_NEAR(as_body(torso.get())->position().x, place.x, 1e-3f);
    EXPECT_NEAR(as_body(torso.get())->position().y, place.y, 1e-3f);

    // It falls onto the slab and lies there, until its ten contacts are spent and it sinks through the
    // floor as debris does: frames with its lowest point at the slab's top.
    int on_slab = 0;
    for (int frame = 0; frame < 300; ++frame) {
        world.step();
        g_sg->render();
        Body* doll = as_body(torso.get());
        if (!doll) break;
        const float bottom = doll->position().y + doll->m_mesh->m_height * 0.5f;
        on_slab += std::fabs(bottom - slab_top) < 6;
    }
    EXPECT_GE(on_slab, 8);
    const std::string errors = dir.errors();
    EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
}

} // namespace duel_rag_doll_test
