// The main menu drawn for real with the shipped media and dialog texts, on the shipped menu level's
// places, with one pilot's card: every text box of the screen lies whole inside the 800 x 600 view, the
// five slots' cards lie whole in the view about the origin, and the option buttons' letters are white.
// The pictures are kept at $ZARVOLETH_MENU_TEXTS_SCREENSHOT (the slots) and
// $ZARVOLETH_MENU_OPTIONS_SCREENSHOT (the options panel, the view moved left) when those are set.
// Skipped where no offscreen OpenGL context can be made.
#include "scenario/scene_table.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"
#include "../support/drawn_level_frame.h"
#include "../support/offscreen_engine.h"
#include "../support/shipped_media_screen.h"

#include "core/input_device.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "engine/engine_backend.h"
#include "physics/physics_world.h"
#include "scenario/campaign/chapters.h"
#include "scenario/campaign_table.h"
#include "scenario/profile_slots.h"
#include "scene/sg.h"
#include "ui/button.h"
#include "ui/dm.h"
#include "ui/menus.h"
#include "ui/replica.h"
#include "ui/slider.h"
#include "scene/sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace menu_texts_test {

namespace {

class MenuTextsTest : public content_test::ContentTest {
  protected:
    MenuTextsTest() {
        m_dialogs_loaded = use_shipped_dialogs(m_dm);
        g_real_dt = g_game_dt = 1.0f / 64;
        m_record.ID = 3;
        for (int i = 0; i < 5; ++i) m_pm.set_slot(i, new Profile());
        m_pm.profiles()[0]->m_active = true;
        m_pm.profiles()[0]->m_name = "Ragnar";
        m_saved_devices = g_active_devices;
        g_active_devices.clear();
        g_menu_return_page = 0;
    }
    ~MenuTextsTest() override {
        g_active_devices = m_saved_devices;
        g_menu_return_page = 0;
        leave_menu(nullptr);
        clear_cursor(nullptr);
        for (auto& row : g_slot_links)
            for (Link& l : row) l.set(nullptr);
        for (Link& l : g_menu_links) l.set(nullptr);
        g_physics_body_count = 0;
    }
    // The shipped menu level's objects, as its level file places them.
    static void menu_level() {
        for (const CampaignLevel& level : menus_levels()) {
            if (std::string(level.file) != "MENUE.seria") continue;
            for (const CampaignObject& o : level.objects) {
                Body* b = new Body();
                b->set_shape(o.x, o.y, o.width, o.height, 0, 0, -1);
                b->m_layer = 0;
                b->m_opacity = o.opacity;
                b->m_spritename = o.sprite;
                b->set_id(o.id);
                sg_add(b, 0);
                b->load();
            }
        }
    }
    void draw(Engine* e, const Vec2& camera) {
        SG* sg = SG::instance();
        g_camera = camera;
        g_camera_translation = g_view_center - camera;
        test_support::draw_level_frame(sg, e, 0xFF203040);
    }
    static void keep(const char* variable) {
        if (const char* to = std::getenv(variable)) engine_write_screenshot(to);
    }

    test_support::OffscreenEngine m_offscreen;
    test_support::FreshLevel m_level;
    DM m_dm;
    bool m_dialogs_loaded = false;
    std::vector<InputDevice*> m_saved_devices;
    Script_ID m_record;
};

} // namespace

TEST_F(MenuTextsTest, EveryTextOfTheMenuLiesWholeInTheView) {
    if (!m_offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    ASSERT_TRUE(m_dialogs_loaded);
    Engine* e = m_offscreen.engine;
    test_support::ShippedMediaScreen media;
    menu_level();
    // The title's pages run out, and the menu waits for a mouse with its texts faded in.
    for (int f = 0; f < 64 * 20 && !(INT1 == 4 && f > 64 * 16); ++f) {
        find_scene(3)->run(m_record);
        if (f % 16 == 0) draw(e, Vec2(0, 0));
    }
    ASSERT_EQ(INT1, 4);
    draw(e, Vec2(0, 0));

    int gui_boxes = 0;
    for (Node* n : SG::instance()->world()->m_children) {
        Replica* r = dynamic_cast<Replica*>(n);
        if (!r || r->m_str.empty() || !r->m_gui) continue;
        ++gui_boxes;
        const float half = float(r->m_text_width) / 2;
        EXPECT_LE(std::fabs(r->position().x) + half, 400.0f) << r->m_text;
        EXPECT_GE(r->position().y, -300.0f) << r->m_text;
        EXPECT_LE(r->position().y + float(r->m_text_height), 300.0f) << r->m_text;
    }
    EXPECT_GE(gui_boxes, 3) << "the exit, the mice's line and its hint, the prompt";
    // The calibration page's text, over the menu.
    ASSERT_TRUE(show_calibration_page());
    Replica* calibration = dynamic_cast<Replica*>(g_calibration_page[0].get());
    ASSERT_NE(calibration, nullptr);
    EXPECT_LE(std::fabs(calibration->position().x) + float(calibration->m_text_width) / 2, 400.0f);
    EXPECT_GE(calibration->position().y, -300.0f);
    EXPECT_LE(calibration->position().y + float(calibration->m_text_height), 300.0f);
    // The instructions' box (hanging down from its place, framed 12 pixels about the text) ends above
    // the bar: neither covers the other.
    ASSERT_GT(calibration->m_text_height, 0);
    Slider* bar = dynamic_cast<Slider*>(g_calibration_page[1].get());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(calibration->m_centered, 0);
    const float frame = calibration->m_back_mesh ? 12.0f : 0.0f;
    const float box_bottom = calibration->position().y + float(calibration->m_text_height) + 2 * frame;
    const float bar_height = bar->m_sprite ? bar->m_sprite->height() : 15.0f;
    EXPECT_LT(box_bottom, bar->position().y - bar_height / 2) << calibration->m_text;
    for (Link& l : g_calibration_page) {
        if (Node* n = l.get()) sg_kill(n);
        l.set(nullptr);
    }

    // The pilot's card, and a card for every other slot: each whole in the view about the origin.
    Replica* card = dynamic_cast<Replica*>(g_slot_links[0][2].get());
    ASSERT_NE(card, nullptr);
    EXPECT_GT(card->m_text_width, 100);
    for (size_t slot = 0; slot < LIST15.size(); ++slot) {
        Body* place = as_body(LIST15[slot].get());
        ASSERT_NE(place, nullptr);
        EXPECT_LE(std::fabs(place->position().x) + float(card->m_text_width) / 2, 400.0f) << "slot " << slot;
    }
    keep("ZARVOLETH_MENU_TEXTS_SCREENSHOT");

    // The options panel: white letters on its buttons.
    for (int slot : {1, 2, 27}) {
        Button* b = dynamic_cast<Button*>(g_menu_links[slot].get());
        ASSERT_NE(b, nullptr) << slot;
        EXPECT_EQ(b->m_color, 0xFFFFFFu) << b->m_text;
    }
    draw(e, Vec2(-640, 0));
    keep("ZARVOLETH_MENU_OPTIONS_SCREENSHOT");
    g_camera = Vec2(0, 0);
}

} // namespace menu_texts_test
