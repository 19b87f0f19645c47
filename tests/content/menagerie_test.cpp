// The menagerie: sophits of two sizes and one of every other creature, robot and plant prefab, a garland
// of each kind between two posts, all beside the player's machine on the fixture level's slab, run seeded
// and headless with the game's media for 600 frames, and drawn through the offscreen driver (kept at
// $ZARVOLETH_MENAGERIE_SCREENSHOT when that is set).
#include "../physics/physics_world.h"
#include "../support/drawn_fixture.h"
#include "../support/hook_tables.h"
#include "../support/offscreen_engine.h"
#include "../support/temp_game_dir.h"
#include "../support/text_fonts.h"

#include "actors/human.h"
#include "actors/pc.h"
#include "actors/polypod.h"
#include "content/creatures.h"
#include "core/config.h"
#include "core/pm.h"
#include "core/profile.h"
#include "engine/engine_backend.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scene/fx.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace menagerie_test {

namespace {

constexpr int FRAMES = 600;

// The menagerie level in a game folder with the shipped media and weapon files.
class Menagerie {
  public:
    Menagerie() : m_saved(g_resources) {
        const std::filesystem::path data(ZARVOLETH_DATA);
        std::filesystem::copy_file(data / "media.script", "media.script");
        std::filesystem::copy(data / "Media", "Media", std::filesystem::copy_options::recursive);
        std::filesystem::copy(data / "Objects", "Objects", std::filesystem::copy_options::recursive);
        std::filesystem::create_directories("Data/Levels");
        std::filesystem::copy_file(std::filesystem::path(ZARVOLETH_FIXTURES) / "MENAGERIE.seria",
                                   "Data/Levels/MENAGERIE.seria");
        g_resources = new ResourceManager("media.script");
        precached = g_resources->precache(3) && g_resources->precache(1);
        m_fonts = std::make_unique<test_support::TextFonts>(); // the bodies' debug texts are drawn
    }
    ~Menagerie() {
        m_fonts.reset();
        if (PC* pc = dynamic_cast<PC*>(m_pc.get())) pc->m_profile = nullptr;
        delete g_resources;
        g_resources = m_saved;
        config_reset_defaults();
        sg_reset_level_defaults();
    }

    // Reads the level, puts the player's machine on the slab's left and builds the creatures beside it.
    bool build() {
        if (!sg_read_level("MENAGERIE.seria") || !g_sg->load()) return false;
        PC* pc = new PC();
        pc->set_shape(-390, 60, 40, 30, 1, 0, -1);
        if (!sg_add(pc, 0)) return false;
        m_pc.set(pc);
        pc->m_owner.set(pc);
        m_profile = new Profile();
        m_pm.set_slot(0, m_profile);
        m_profile->m_pilot.set(pc);
        pc->m_profile = m_profile;

        auto keep = [&](Body* b) {
            if (b) cores.emplace_back(b);
            return b != nullptr;
        };
        bool ok = keep(make_sophit({-340, 140}, 0.3f, 1, 1, 1, 1)) &&
                  keep(make_sophit({-270, 110}, 0.7f, 1, 1, 1, 1)) &&
                  keep(make_rag_doll({-200, 150}, int(0xFFC04040u), {0, 0}, 1)) &&
                  keep(make_red_robot({-120, 30}, 2, 1, 1, 1)) && keep(make_cyclon_robot({0, 30}, 2, 1, 1)) &&
                  keep(make_fury({60, 40}, 1)) && keep(make_fury2({100, 40}, 1)) &&
                  keep(make_fury3({140, 40}, 1)) && keep(make_worm({190, 150}, 0.5f, 1, 1, nullptr)) &&
                  keep(make_armored_worm({250, 150}, 0.5f, 1, 1)) && keep(make_weed_fern(290, 178, 3)) &&
                  keep(make_weed_green(320, 178, 2)) && keep(make_weed_elfwood(350, 178, 3)) &&
                  keep(make_human_figure({380, 150}, 0, 0)) &&
                  keep(make_copter_saw({30, -60}, 2, 1, 1, 1, 1, nullptr));
        for (int kind = 0; ok && kind < 7; ++kind) {
            Body* left = as_body(g_sg->find(2000 + kind * 2));
            Body* right = as_body(g_sg->find(2000 + kind * 2 + 1));
            ok = make_garland(left, {0, 15}, right, {0, 15}, kind);
        }
        return ok;
    }

    // Every body of the level has a pose that is a number.
    static bool all_finite() {
        for (Node* n : g_sg->world()->m_children)
            if (Body* b = as_body(n))
                if (!std::isfinite(b->position().x) || !std::isfinite(b->position().y) ||
                    !std::isfinite(b->angle()))
                    return false;
        return true;
    }

    std::vector<Link> cores;
    bool precached = false;

  private:
    test_support::HookTablesScope m_hooks;
    ResourceManager* m_saved;
    std::unique_ptr<test_support::TextFonts> m_fonts;
    PM m_pm;
    Profile* m_profile = nullptr;
    Link m_pc; // the scene deletes the machine
};

} // namespace

TEST(Menagerie, EveryPrefabRunsSixHundredFramesWithoutAnErrorOrANaNAndTheCreaturesMove) {
    test_support::TempGameDir dir;
    Menagerie menagerie;
    ASSERT_TRUE(menagerie.precached);
    physics_test::World world(7);
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    ASSERT_TRUE(menagerie.build());
    std::vector<Vec2> start;
    for (const Link& l : menagerie.cores) start.push_back(as_body(l.get())->position());
    for (int frame = 0; frame < FRAMES; ++frame) {
        world.step();
        g_sg->render();
    }
    EXPECT_TRUE(Menagerie::all_finite());
    // The creatures and robots that are left (the creatures fight and fall) have moved.
    int moved = 0, creatures = 0;
    for (size_t i = 0; i < menagerie.cores.size(); ++i) {
        Polypod* core = as_polypod(menagerie.cores[i].get());
        if (!core) continue;
        ++creatures;
        moved += (core->position() - start[i]).length() > 1;
    }
    EXPECT_GE(creatures, 7);
    EXPECT_EQ(moved, creatures);
    const std::string errors = dir.errors();
    EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
}

TEST(Menagerie, TheCreaturesAreDrawnThroughTheOffscreenDriver) {
    test_support::TempGameDir dir{test_support::TempGameDir::without_game_log};
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    Engine* e = offscreen.engine;
    Menagerie menagerie;
    EXPECT_TRUE(menagerie.precached);
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    const test_support::KeptView view;
    {
        physics_test::World world(7);
        ASSERT_TRUE(menagerie.build());
        g_camera = Vec2(0, 20);
        g_view_center = Vec2(400, 300);
        for (int frame = 0; frame < 60; ++frame) {
            world.step();
            ASSERT_TRUE(test_support::draw_scene(e));
        }
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(engine_read_pixels(0, px, w, h));
        if (const char* keep = std::getenv("ZARVOLETH_MENAGERIE_SCREENSHOT")) engine_write_screenshot(keep);
        // Each creature is drawn where it is: pixels that are not the background around its place.
        int drawn = 0, looked = 0;
        for (const Link& l : menagerie.cores) {
            Body* b = as_body(l.get());
            if (!b || !as_polypod(b)) continue;
            Vec2 p = b->position();
            // A core that is not drawn has its first part hanging beside it.
            const int cx = int(p.x - g_camera.x + g_view_center.x);
            const int cy = int(p.y - g_camera.y + g_view_center.y);
            const int lit = test_support::lit_around(px, w, h, p, 25);
            if (cx < 0 || cy < 0 || cx >= w || cy >= h) continue; // flown off the screen
            ++looked;
            drawn += lit > 40;
        }
        EXPECT_EQ(drawn, looked);
        EXPECT_GE(looked, 7);
        EXPECT_TRUE(Menagerie::all_finite());
    }
}

TEST(Menagerie, ACopterSawSparklesAlwaysAndSmokesOnlyWhenAskedTo) {
    test_support::TempGameDir dir;
    Menagerie menagerie;
    ASSERT_TRUE(menagerie.precached);
    physics_test::World world(3);
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = DBG_RENDER_BODY_FX = true;
    for (float smoke : {0.0f, 1.0f}) {
        SCOPED_TRACE(smoke);
        Polypod* saw = make_copter_saw({0, 0}, 2, 0.5f, 1, smoke, 1, nullptr);
        ASSERT_TRUE(saw);
        Body* twin = saw->get_twin(nullptr, false);
        ASSERT_TRUE(twin);
        std::vector<std::string> paths;
        for (const FXEmitter* e : twin->m_fx) paths.emplace_back(e->m_path);
        const std::vector<std::string> sparkle = {"Media/Particles/sparcles.psi"};
        const std::vector<std::string> both = {"Media/Particles/smoke.psi", "Media/Particles/sparcles.psi"};
        EXPECT_EQ(paths, smoke > 0 ? both : sparkle);
    }
}

} // namespace menagerie_test
