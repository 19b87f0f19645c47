// The shipped duel arena, run with its media, a fixed seed and pushed mouse motion: what the computer
// pilots say and the player's pilot's coin bubble are rich-text boxes, compiled with the game's fonts, and
// the run logs no error. Once headless, once drawn by the sdl-gl backend on SDL's offscreen driver, whose
// picture is kept at $ZARVOLETH_DUEL_SCREENSHOT when that is set.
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
#include "core/link.h"
#include "core/pm.h"
#include "core/profile.h"
#include "engine/engine_backend.h"
#include "scene/font_table.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sx.h"
#include "ui/barks.h"
#include "ui/dm.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <list>
#include <set>
#include <vector>

namespace duel_bubbles_test {

namespace {
constexpr int64_t DUEL_PLAYER_ID = 200;
constexpr int64_t DUEL_PLAYER_BLADE_ID = 201;
constexpr int64_t DUEL_NPC_ID = 300; // and 310

// A box made by the game for a speaker, or free: compiled rich text with a line header and a size.
void expect_rich_text(const Replica* box, const char* what) {
    ASSERT_NE(box, nullptr) << what;
    EXPECT_GE(box->m_str.size(), size_t(10)) << what;
    EXPECT_EQ(box->m_str.substr(0, 2), std::string("~\x01")) << what;
    EXPECT_GT(box->m_text_width, 0) << what;
    EXPECT_GT(box->m_text_height, 0) << what;
}
// Runs the duel for 400 frames; with `picture`, every frame is drawn by it with the camera on the
// player's machine, and the pixels of the frame that shows both bubbles are returned through `pixels`.
void run_duel(Engine* picture, std::vector<uint32_t>* pixels, int* width, int* height) {
    test_support::TempGameDir dir;
    const std::filesystem::path data(ZARVOLETH_DATA);
    std::filesystem::copy_file(data / "media.script", "media.script");
    std::filesystem::copy(data / "Media", "Media", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories("Data/Levels");
    std::filesystem::copy_file(data / "Data/Levels/DUEL.seria", "Data/Levels/DUEL.seria");
    std::filesystem::create_directories("Data/Dialogs");
    std::filesystem::copy_file(data / "Data/Dialogs/russian.seria", "Data/Dialogs/russian.seria");

    actors_test::CreatureWorld world;
    g_engine->random_seed(7);
    ResourceManager resources("media.script");
    ResourceManager* saved = g_resources;
    g_resources = &resources;
    const std::vector<Font*> saved_fonts = CORE_FONTS;
    CORE_FONTS.clear();
    for (const char* name : {"font_text4", "font_text4_blur", "font_small4", "font_small4_blur"})
        CORE_FONTS.push_back(resources.get_font(name));
    const float saved_dt = g_real_dt;
    g_real_dt = 0.02f;
    // The status of a body (and so the pilot's bubble) runs in its drawing.
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    {
        SX sx;
        PM pm;
        DM dm; // the bark lines and the emoticons come from the shipped dialog file
        ASSERT_TRUE(dm.load());
        ASSERT_TRUE(sg_read_level("DUEL.seria"));
        ASSERT_TRUE(g_sg->load());
        PC* pc = dynamic_cast<PC*>(g_sg->find(DUEL_PLAYER_ID));
        Weapon* blade = as_weapon(g_sg->find(DUEL_PLAYER_BLADE_ID));
        ASSERT_TRUE(pc && blade);
        Profile* profile = new Profile();
        profile->m_relations[7][7] = profile->m_relations[1][1] = 100;
        profile->m_relations[7][1] = profile->m_relations[1][7] = -100;
        pm.set_slot(0, profile);
        pm.activate_slot(0, nullptr);
        profile->m_pilot.set(pc);
        pc->m_profile = profile;
        pc->m_owner.set(pc);
        pc->m_weapons.emplace_back(blade);
        pc->m_ai = false;
        std::vector<NPC*> pilots;
        for (int64_t id : {DUEL_NPC_ID, DUEL_NPC_ID + 10}) {
            NPC* npc = dynamic_cast<NPC*>(g_sg->find(id));
            ASSERT_NE(npc, nullptr);
            npc->m_weapons.emplace_back(g_sg->find(id + 1));
            pilots.push_back(npc);
        }
        InputDevice mouse(1, "test mouse", InputDevice::MOUSE);
        mouse.m_slot = 0;
        mouse.m_absolute = false;

        // The boxes met so far, held by links: a box that is gone leaves an empty link, so a new box that
        // the allocator puts at a gone one's address is met as new.
        std::list<Link> seen;
        auto first_sight = [&](const Replica* box) {
            for (const Link& l : seen)
                if (l.get() == box) return false;
            seen.emplace_back(const_cast<Replica*>(box));
            return true;
        };
        int pilot_boxes = 0, coin_boxes = 0;
        auto look = [&](const char* what) {
            for (NPC* npc : pilots)
                if (const Replica* box = dynamic_cast<const Replica*>(npc->m_bubble.get());
                    box && first_sight(box)) {
                    expect_rich_text(box, what);
                    EXPECT_EQ(box->m_owner.get(), npc) << what;
                    ++pilot_boxes;
                }
            for (Node* n : g_sg->world()->m_children)
                if (const Replica* box = dynamic_cast<const Replica*>(n);
                    box && box->m_owner.is_null() && first_sight(box)) {
                    expect_rich_text(box, "the coin bubble");
                    EXPECT_EQ(box->m_align, 2) << "the coin bubble's lines are centred";
                    ++coin_boxes;
                }
        };
        for (int frame = 0; frame < 400; ++frame) {
            mouse.m_motion = frame < 50 ? Vec2(6, -8) : Vec2((frame / 15) % 2 ? 14.0f : -14.0f, -3);
            mouse.move();
            if (frame == 100) {
                pc->add_money(12); // coins picked up: the bubble shows them after a fifth of a second
                pc->push_emoticon(8);
            }
            if (frame == 200) { // a bark that says its line: the draws that decide it are scripted
                ScriptedDraws draws;
                draws.push(0.1);
                draws.push(3);
                bark_creature(pilots[0], BARK_HEY, 100);
                const Replica* bark = dynamic_cast<const Replica*>(pilots[0]->m_bubble.get());
                ASSERT_NE(bark, nullptr);
                EXPECT_EQ(bark->m_text, utf8_to_cp1251("Куда?"));
            }
            if (picture && frame == 215) { // a second coin bubble for the picture
                pc->add_money(30);
                pc->push_emoticon(8);
            }
            world.think();
            world.step();
            if (picture) {
                g_camera = pc->position();
                g_camera_translation = g_view_center - g_camera;
                ASSERT_TRUE(picture->gfx_begin_scene(0));
                picture->gfx_clear(0xFF9CB8D0); // a light sky, for the dark brown text without a box
            }
            g_sg->render();
            g_sg->render_gui();
            if (picture) picture->gfx_end_scene();
            // The picture: both bubbles on screen.
            if (picture && frame == 240) {
                ASSERT_TRUE(engine_read_pixels(0, *pixels, *width, *height));
                if (const char* keep = std::getenv("ZARVOLETH_DUEL_SCREENSHOT"))
                    engine_write_screenshot(keep);
            }
            sx.update();
            look("a pilot's bubble");
        }
        EXPECT_GE(pilot_boxes, 1);
        EXPECT_GE(coin_boxes, 1);
        const std::string errors = dir.errors();
        EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
    }
    CORE_FONTS = saved_fonts;
    g_real_dt = saved_dt;
    g_resources = saved;
    config_reset_defaults();
    sg_reset_level_defaults();
}
} // namespace

TEST(DuelBubbles, PilotsAndTheCoinBubbleAreRichTextBoxes) {
    run_duel(nullptr, nullptr, nullptr, nullptr);
}

TEST(DuelBubbles, DrawnOffscreen) {
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    const Vec2 old_camera = g_camera, old_translation = g_camera_translation, old_centre = g_screen_center,
               old_view = g_view_center;
    g_screen_center = g_view_center = Vec2(400, 300);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    run_duel(offscreen.engine, &px, &w, &h);
    g_camera = old_camera;
    g_camera_translation = old_translation;
    g_screen_center = old_centre;
    g_view_center = old_view;
    ASSERT_EQ(size_t(w) * size_t(h), px.size());
    std::set<uint32_t> colours;
    for (size_t i = 0; i < px.size(); i += 37) colours.insert(px[i] & 0xFFFFFF);
    EXPECT_GT(colours.size(), 20u) << "a flat picture";
}

} // namespace duel_bubbles_test
