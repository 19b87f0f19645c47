// The shipped duel arena run with its media and a fixed seed, the camera on the player's machine, the
// machines struck one after another: every blow shows its damage as a number label flying off the struck
// body.
// Drawn by the sdl-gl backend on SDL's offscreen driver; the picture of the first frame with numbers in
// the air is kept at $ZARVOLETH_POPUPS_SCREENSHOT when that is set.
#include "../actors/creature_world.h"
#include "../support/offscreen_engine.h"
#include "../support/temp_game_dir.h"

#include "actors/barks.h"
#include "actors/engine_services.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "core/config.h"
#include "core/cp1251.h"
#include "core/input_device.h"
#include "core/kernel.h"
#include "core/pm.h"
#include "core/profile.h"
#include "engine/engine_backend.h"
#include "scene/font_table.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sx.h"
#include "ui/dm.h"
#include "ui/lable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

namespace damage_popups_test {

namespace {
// Loads the duel level into the current directory's copy of the game data, arms the player's
// machine and two NPCs by hand, then loops: deal a blow, think, step, render, count the labels in
// the world. The loop stops at the first frame that has four labels or more, or after 600 frames.
// The camera, fonts, resource manager and frame time are globals, so their old values are saved
// before the run and written back once it is over.
constexpr int64_t DUEL_PLAYER_ID = 200;
constexpr int64_t DUEL_PLAYER_BLADE_ID = 201;
constexpr int64_t DUEL_NPC_ID = 300; // and 310

TEST(DamagePopups, NumbersFlyOffStruckBodiesDrawnOffscreen) {
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    Engine* picture = offscreen.engine;
    const Vec2 old_camera = g_camera, old_translation = g_camera_translation, old_centre = g_screen_center,
               old_view = g_view_center;
    g_screen_center = g_view_center = Vec2(400, 300);
    test_support::TempGameDir dir;
    const std::filesystem::path data(ZARVOLETH_DATA);
    // The destinations are relative paths, so the copies land in whatever directory is current
    // once dir has been constructed.
    std::filesystem::copy_file(data / "media.script", "media.script");
    std::filesystem::copy(data / "Media", "Media", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories("Data/Levels");
    std::filesystem::copy_file(data / "Data/Levels/DUEL.seria", "Data/Levels/DUEL.seria");

    actors_test::CreatureWorld world;
    g_engine->random_seed(7);
    ResourceManager resources("media.script");
    ResourceManager* saved = g_resources;
    // resources is a local object, so g_resources must be pointed back at the saved manager before
    // the function returns, or it would dangle.
    g_resources = &resources;
    const std::vector<Font*> saved_fonts = CORE_FONTS;
    CORE_FONTS.clear();
    // The position of a name in this list becomes its index in CORE_FONTS, so the order matters.
    for (const char* name : {"font_text4", "font_text4_blur", "font_small4", "font_small4_blur"})
        CORE_FONTS.push_back(resources.get_font(name));
    const float saved_dt = g_real_dt;
    g_real_dt = 0.02f;
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    int most_labels = 0;
    {
        // The inner block destroys pm and sx before the fonts and the resource manager are put
        // back, so their destructors still run against the ones set here.
        SX sx;
        PM pm;
        ASSERT_TRUE(sg_read_level("DUEL.seria"));
        ASSERT_TRUE(g_sg->load());
        PC* pc = dynamic_cast<PC*>(g_sg->find(DUEL_PLAYER_ID));
        Weapon* blade = as_weapon(g_sg->find(DUEL_PLAYER_BLADE_ID));
        ASSERT_TRUE(pc && blade);
        Profile* profile = new Profile();
        // Both directions of the pair are written, so a lookup from either side reads -100.
        profile->m_relations[7][1] = profile->m_relations[1][7] = -100;
        pm.set_slot(0, profile);
        pm.activate_slot(0, nullptr);
        profile->m_pilot.set(pc);
        pc->m_profile = profile;
        pc->m_owner.set(pc);
        pc->m_weapons.emplace_back(blade);
        pc->m_ai = false;
        std::vector<Body*> targets = {pc};
        // A weapon has the ID after its owner's: 301 goes to NPC 300 and 311 to NPC 310, as 201
        // goes to player 200.
        for (int64_t id : {DUEL_NPC_ID, DUEL_NPC_ID + 10}) {
            NPC* npc = dynamic_cast<NPC*>(g_sg->find(id));
            ASSERT_NE(npc, nullptr);
            npc->m_weapons.emplace_back(g_sg->find(id + 1));
            targets.push_back(npc);
        }
        bool kept = false;
        for (int frame = 0; frame < 600 && !kept; ++frame) {
            // A blow on one machine after another, as the physics step deals them (the pilots of the fixture
            // seldom meet within the run): the struck body shows the damage.
            if (frame >= 20 && frame % 12 == 0) {
                // The first blow falls on frame 24: 24 / 12 = 2 picks NPC 310, frame 36 gives 3 %
                // 3 = 0, the player, and frame 48 gives 4 % 3 = 1, NPC 300.
                Body* target = targets[size_t(frame / 12) % targets.size()];
                const Vec2 down(0.3f, 1);
                // The strength varies with the frame from 40 to 280: frame 24 gives 40 + 4 * 60 =
                // 280, frame 36 gives 100 and frame 60 gives 40.
                target->on_hit(40.0f + float(frame % 5) * 60, nullptr, &down, 1.0f);
            }
            world.think();
            world.step();
            g_camera = pc->position();
            // The camera is read after the step, so it matches the position about to be drawn. A
            // machine at (1000, 500) gives a translation of (-600, -200), which brings it to the
            // view centre (400, 300).
            g_camera_translation = g_view_center - g_camera;
            ASSERT_TRUE(picture->gfx_begin_scene(0));
            picture->gfx_clear(0xFF9CB8D0);
            g_sg->render();
            g_sg->render_gui();
            picture->gfx_end_scene();
            int labels = 0;
            // Only direct children of the world node are looked at, and a label whose m_active is
            // -1 is not counted.
            for (Node* n : g_sg->world()->m_children)
                if (const Lable* l = dynamic_cast<const Lable*>(n); l && l->m_active != -1) {
                    ++labels;
                    EXPECT_FALSE(l->m_gui);
                    EXPECT_FALSE(l->m_text.empty());
                }
            most_labels = std::max(most_labels, labels);
            if (labels >= 4) {
                std::vector<uint32_t> px;
                int w = 0, h = 0;
                // The read has to succeed, but the pixel values are not compared with anything.
                ASSERT_TRUE(engine_read_pixels(0, px, w, h));
                if (const char* keep = std::getenv("ZARVOLETH_POPUPS_SCREENSHOT"))
                    engine_write_screenshot(keep);
                // The flag is tested at the head of the loop, so sx.update() still completes this
                // frame.
                kept = true;
            }
            sx.update();
        }
        const std::string errors = dir.errors();
        EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
    }
    // The loop ends as soon as four labels are seen, so this holds exactly when kept was set.
    EXPECT_GE(most_labels, 4) << "no blow landed";
    CORE_FONTS = saved_fonts;
    g_real_dt = saved_dt;
    g_resources = saved;
    config_reset_defaults();
    sg_reset_level_defaults();
    g_camera = old_camera;
    g_camera_translation = old_translation;
    g_screen_center = old_centre;
    g_view_center = old_view;
}
} // namespace

} // namespace damage_popups_test
