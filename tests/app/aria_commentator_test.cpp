// The arena with its commentator: in the shipped ARIA level, run by the game's own tasks, the booth of
// portrait 11 hangs from its anchor on two garlands, and the log stays free of errors. Drawn through the
// offscreen driver: the hanging booth with a line of the commentator, the letterbox opening, the title
// card and the victory letters in Cyrillic (the pictures are kept in $ZARVOLETH_SCREENSHOT_DIR when set).
#include "actors/ai_task.h"
#include "app/app.h"
#include "app/pre_task.h"
#include "core/config.h"
#include "core/dialog_lines.h"
#include "core/kernel.h"
#include "core/pm.h"
#include "core/script_id.h"
#include "engine/engine_backend.h"
#include "physics/body.h"
#include "physics/physic_task.h"
#include "scenario/game_task.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "ui/commentator.h"
#include "ui/dialog_panel.h"
#include "ui/dm.h"
#include "ui/menus.h"
#include "ui/overlays.h"
#include "ui/reactions.h"
#include "../support/no_errors.h"
#include "../support/text_fonts.h"
#include "../support/fresh_level.h"
#include "../support/offscreen_engine.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace aria_commentator_test {

using test_support::TempGameDir;

namespace {

// The shipped arena with the booth of portrait 11, run by the game's own tasks.
class Arena {
  public:
    explicit Arena(bool drawn) {
        EXPECT_TRUE(dir.copy_shipped({"Data/Levels", "Data/Dialogs", "Saves/default_profile.seria"}));
        EXPECT_TRUE(dir.copy_shipped_media());
        saved_resources = g_resources;
        saved_menu_mode = g_menu_mode;
        resources = std::make_unique<ResourceManager>("media.script");
        g_resources = resources.get();
        fonts = std::make_unique<test_support::TextFonts>();
        if (drawn) {
            EXPECT_TRUE(resources->precache(3) && resources->precache(1));
        }
        config_reset_defaults();
        app = std::make_unique<APP>();
        pm = std::make_unique<PM>();
        dm = std::make_unique<DM>();
        sg = std::make_unique<SG>();
        EXPECT_TRUE(pm->load());
        EXPECT_TRUE(dm->load());
        EXPECT_TRUE(APP::reload_sg("ARIA.seria"));
        g_game_clock = 0;
        before_booth = int(g_sg->world()->m_children.size());
        show_commentator_booth("korona_back_06", 11, 4);
    }
    ~Arena() {
        sg.reset();
        sg_reset_level_defaults();
        g_current_level.clear();
        dm.reset();
        pm.reset();
        app.reset();
        fonts.reset();
        g_resources = saved_resources;
        resources.reset();
        g_running_scripts.clear();
        reset_reaction_cooldowns();
        config_reset_defaults();
        // The arena's scene opens with its caption under the glass overlay, which holds the menu mode
        // until the caption is done; a test that ends the level before that must not hand the mode on
        // (later runs would start with the machines' barks silenced).
        g_menu_mode = saved_menu_mode;
    }

    void frame() {
        g_real_dt = 0.02f;
        g_prev_game_dt = g_game_dt;
        g_game_dt = compute_game_dt(0.02f, true, g_prev_game_dt);
        g_game_clock += g_game_dt;
        pre.update();
        game.update();
        ai.update();
        physics.update();
    }

    TempGameDir dir;
    test_support::FreshLevel level;
    std::unique_ptr<ResourceManager> resources;
    ResourceManager* saved_resources = nullptr;
    bool saved_menu_mode = false;
    std::unique_ptr<test_support::TextFonts> fonts;
    std::unique_ptr<APP> app;
    std::unique_ptr<PM> pm;
    std::unique_ptr<DM> dm;
    std::unique_ptr<SG> sg;
    int before_booth = 0;
    PreTask pre;
    GameTask game;
    AITask ai;
    PhysicTask physics;
};

// Draws a frame of the scene and keeps it as `name` when pictures are asked for; the share of lit pixels
// in the rectangle (screen pixels).
float draw(Engine* e, const char* name, int x0, int y0, int x1, int y1) {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(e->gfx_begin_scene(0));
    e->gfx_clear(0xFF000000);
    // The world, then the screen pieces it gathered, then what lies over the screen effects.
    g_sg->render();
    g_sg->render_gui();
    g_sg->render_superlay();
    e->gfx_end_scene();
    EXPECT_TRUE(engine_read_pixels(0, px, w, h));
    if (const char* keep = std::getenv("ZARVOLETH_SCREENSHOT_DIR"))
        engine_write_screenshot((std::filesystem::path(keep) / name).string().c_str());
    int lit = 0, all = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x, ++all)
            lit += (px[size_t(y * w + x)] & 0xffffff) != 0;
    return all ? float(lit) / float(all) : 0.0f;
}

// The booth of the running arena hangs below its anchor and the commentator speaks from it.
void booth_hangs(Arena& arena) {
    Body* booth = as_body(g_commentator_booth.get());
    Body* anchor = as_body(g_booth_anchor.get());
    ASSERT_NE(booth, nullptr);
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(as_body(g_booth_backdrop.get())->m_spritename, "korona_back_06");
    EXPECT_EQ(g_booth_portray, 11);
    EXPECT_FALSE(anchor->m_joints.empty()) << "the booth hangs from the anchor";
    // Booth, anchor, backdrop and doors, and the links of the two garlands.
    EXPECT_GT(int(g_sg->world()->m_children.size()), arena.before_booth + 4);

    for (int f = 0; f < 300; ++f) arena.frame();
    booth = as_body(g_commentator_booth.get());
    ASSERT_NE(booth, nullptr) << "the booth is still there";
    EXPECT_GT(booth->position().y, anchor->position().y) << "it hangs below its anchor";
    EXPECT_LT((booth->position() - anchor->position()).length(), 400) << "within its joint's reach";
    commentator_say(190);
    EXPECT_NE(g_commentator_line.get(), nullptr) << "the commentator speaks from it";
    const std::string errors = arena.dir.errors();
    EXPECT_TRUE(test_support::no_error_line(errors));
}

} // namespace

TEST(AriaCommentator, TheBoothHangsOnItsGarlandsInTheArena) {
    HeadlessEngineScope engine(11);
    const bool menu_mode_before = g_menu_mode;
    {
        Arena arena(false);
        booth_hangs(arena);
    }
    EXPECT_EQ(g_menu_mode, menu_mode_before) << "the arena's caption leaves no menu mode behind";
}

TEST(AriaCommentator, TheBoothTheLetterboxTheTitleAndTheVictoryAreDrawn) {
    TempGameDir runtime{TempGameDir::without_game_log};
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    Engine* e = offscreen.engine;
    Arena arena(true);
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    // The booth-follow step brings the anchor down over the arena; here the test holds it there.
    Body* anchor = as_body(g_booth_anchor.get());
    ASSERT_NE(anchor, nullptr);
    for (int f = 0; f < 200; ++f) {
        anchor->position() = anchor->old_position() = Vec2(250, -440);
        arena.frame();
    }
    commentator_say(190);
    for (int f = 0; f < 5; ++f) arena.frame();
    // The booth hangs in the upper right quarter of the 800 x 600 picture.
    EXPECT_GT(draw(e, "booth.png", 400, 0, 800, 300), 0.02f);

    // The letterbox opening: the bars close in from the edges.
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    for (int f = 0; f < 30; ++f) arena.frame();
    EXPECT_GT(draw(e, "letterbox.png", 0, 0, 800, 20), 0.9f) << "the top bar";
    kill_dialog_panel();

    // The title card of the arena, unrolled.
    const std::string title = dialog_text(dialog_lines::ARENA_TITLE, 0);
    for (int f = 0; f < 60; ++f) {
        show_title_card(title, Vec2(0, -180), 1.7f);
        arena.frame();
    }
    EXPECT_GT(draw(e, "title.png", 200, 90, 600, 150), 0.2f) << "the scroll and its letters";
    close_title_card();

    // The victory letters with their rays.
    const std::string victory = dialog_text(dialog_lines::VICTORY_LETTERS, 0);
    for (int f = 0; f < 120; ++f) {
        show_big_letters(victory, Vec2(0, 0), 4.5f, true);
        arena.frame();
    }
    EXPECT_GT(draw(e, "victory.png", 200, 260, 600, 340), 0.1f) << "the letters across the middle";
    clear_big_letters();
}

} // namespace aria_commentator_test
