// The main menu's title: its pages and their times, a join that shortens them, a return that starts at
// the logos, Enter at the click prompt that ends the game, and a level without its curtain.
#include "scenario/scene_table.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "core/config.h"
#include "core/hooks.h"
#include "core/input_device.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/profile_slots.h"
#include "scenario/settings_page.h"
#include "ui/button.h"
#include "ui/menus.h"
#include "ui/replica.h"
#include "ui/slider.h"

#include <gtest/gtest.h>

namespace menu_scene_test {

namespace {
int g_exits = 0;
}

class MenuSceneTest : public content_test::ContentTest {
  protected:
    MenuSceneTest() {
        g_real_dt = g_game_dt = 1.0f / 64;
        m_record.ID = 3;
        for (int i = 0; i < 5; ++i) m_pm.set_slot(i, new Profile());
        m_saved_devices = g_active_devices;
        g_active_devices.clear();
        g_menu_return_page = 0;
        g_application_hooks.exit_game = [] { ++g_exits; };
        g_exits = 0;
    }
    ~MenuSceneTest() override {
        g_real_dt = m_real_dt;
        g_game_dt = m_game_dt;
        g_active_devices = m_saved_devices;
        g_key_enter = false;
        g_menu_return_page = 0;
        leave_menu(nullptr);
        clear_cursor(nullptr);
        for (auto& row : g_slot_links)
            for (Link& l : row) l.set(nullptr);
        for (Link& l : g_menu_links) l.set(nullptr);
        GAME_MODE = 0;
    }
    // The level's objects the scene finds: backdrop, curtain and shade, the slots' spots and places.
    void menu_level(bool with_curtain = true) {
        auto object = [&](int64_t id, float x, float y, float opacity) {
            Body* b = new Body();
            b->set_shape(x, y, 800, 600, 0, 0, -1);
            b->m_layer = 0;
            b->m_opacity = opacity;
            b->set_id(id);
            sg_add(b, 0);
        };
        object(0x1E34C40B, 0, 0, 0);
        if (with_curtain) object(int64_t(0xFFFFFFFFE505A35DULL), 0, 0, 1);
        object(int64_t(0xFFFFFFFFE0276652ULL), 0, 0, 0);
    }
    void frame() { find_scene(3)->run(m_record); }
    // Frames until INT1 leaves the page, at most `limit` seconds; the seconds it took.
    float page_time(int page, float limit = 20) {
        int frames = 0;
        while (INT1 == page && frames < limit * 64) {
            frame();
            ++frames;
        }
        return float(frames) / 64;
    }
    float m_real_dt = g_real_dt, m_game_dt = g_game_dt;
    std::vector<InputDevice*> m_saved_devices;
    Script_ID m_record;
    test_support::FreshLevel m_fresh;
};

TEST_F(MenuSceneTest, TheFirstVisitPlaysEveryPageThenThePromptWaits) {
    menu_level();
    frame();
    ASSERT_TRUE(LEVEL_INIT);
    EXPECT_FLOAT_EQ(g_engine_sound_level, 0.1f) << "the slots' machines hum at a tenth";
    EXPECT_EQ(g_menu_return_page, 2);
    EXPECT_EQ(INT1, 1) << "page 0 goes on at once";
    // The options panel, the mode selector and the free slots' buttons stand under the curtain.
    EXPECT_EQ(dynamic_cast<Button*>(g_menu_links[1].get())->m_name, "MENUE_FULL_SCREEN");
    EXPECT_EQ(dynamic_cast<Slider*>(g_menu_links[26].get())->m_max, 200);
    EXPECT_EQ(dynamic_cast<Button*>(g_menu_links[27].get())->m_name, "MENUE_CALIBRATION");
    EXPECT_EQ(dynamic_cast<Slider*>(g_menu_links[30].get())->m_min, 100);
    EXPECT_FALSE(g_menu_links[16].is_null());
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(dynamic_cast<Button*>(g_slot_links[slot][3].get())->m_name, "MENUE_NEWGAME");

    EXPECT_NEAR(page_time(1), 6.26f, 0.05f);
    EXPECT_EQ(LIST13.size(), 1u) << "the epigraph went at the page's end";
    EXPECT_NEAR(page_time(2), 3.5f, 0.05f);
    EXPECT_FALSE(g_menu_links[10].is_null()) << "the menu opened: the exit box";
    EXPECT_NEAR(page_time(3), 1.0f / 3, 0.05f);
    EXPECT_TRUE(g_menu_links[20].is_null()) << "the curtain is gone";
    Button* prompt = dynamic_cast<Button*>(g_menu_links[25].get());
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->m_text, content_test::text_of(0, CORE_INIT_RI ? 137 : 138));
    EXPECT_EQ(INT1, 4);

    // Enter at the prompt ends the game with the mice no longer read apart.
    CORE_INIT_RI = true;
    g_key_enter = true;
    frame();
    EXPECT_EQ(g_exits, 1);
    EXPECT_FALSE(CORE_INIT_RI);
}

TEST_F(MenuSceneTest, AJoinCutsThePageToTwoSeconds) {
    menu_level();
    for (int i = 0; i < 64; ++i) frame();
    ASSERT_EQ(INT1, 1);
    InputDevice mouse(1, "m", InputDevice::MOUSE);
    g_active_devices = {&mouse};
    frame();
    EXPECT_LE(FLOAT4, 2.0f);
    EXPECT_NEAR(page_time(1), 2.0f, 0.05f);
    EXPECT_EQ(INT1, 2);
    frame();
    EXPECT_EQ(INT1, 3) << "with a mouse joined page 2 ends in the frame it starts";
}

TEST_F(MenuSceneTest, AReturnStartsAtTheLogos) {
    menu_level();
    g_menu_return_page = 2;
    frame();
    EXPECT_EQ(INT1, 2);
    EXPECT_FALSE(LINK7.is_null()) << "the warm decoration";
    EXPECT_EQ(as_body(LIST10[0].get())->m_opacity, 1);
    // The logos keep the timer the build set: no emblem page came before to set 3.5 s.
    EXPECT_NEAR(page_time(2), 6.26f, 0.05f);
    EXPECT_EQ(LIST13.size(), 3u) << "the three logo pieces only";
}

TEST_F(MenuSceneTest, WithoutTheCurtainTheTitleWaitsAndSaysSoOnce) {
    menu_level(false);
    g_menu_return_page = 2;
    for (int i = 0; i < 64 * 5; ++i) frame();
    EXPECT_EQ(INT1, 2) << "the title stays";
    const std::string errors = m_dir.errors();
    size_t lines = 0;
    for (size_t at = errors.find("title stays"); at != std::string::npos;
         at = errors.find("title stays", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << errors;
    EXPECT_NE(dynamic_cast<Button*>(g_menu_links[1].get()), nullptr) << "the widgets are there";
}

// The end of a mouse calibration sets the menu's own settings widgets (button back, count slider
// hidden, dpi slider at the measured value) and closes only the calibration's page.
TEST_F(MenuSceneTest, AFinishedCalibrationSetsTheSettingsWidgetsAndClosesItsOwnPage) {
    menu_level();
    frame();
    Button* button = dynamic_cast<Button*>(g_menu_links[27].get());
    Slider* count = dynamic_cast<Slider*>(g_menu_links[26].get());
    Slider* dpi = dynamic_cast<Slider*>(g_menu_links[30].get());
    ASSERT_TRUE(button && count && dpi);
    EXPECT_EQ(&g_settings_calibration_button, &g_menu_links[27]);
    button->m_opacity = 0;
    count->m_opacity = 1;
    ASSERT_TRUE(show_calibration_page());
    Node* text = g_calibration_page[0].get();
    Node* page_count = g_calibration_page[1].get();
    ASSERT_TRUE(text && page_count);

    calibration_page_finished(800, 2120.0f / 800);
    EXPECT_EQ(button->m_opacity, 1);
    EXPECT_EQ(count->m_opacity, 0);
    EXPECT_FLOAT_EQ(dpi->m_value, 800);
    EXPECT_EQ(text->m_active, -1);
    EXPECT_EQ(page_count->m_active, -1);
    for (Link& l : g_calibration_page) EXPECT_TRUE(l.is_null());
    for (Node* widget : {static_cast<Node*>(button), static_cast<Node*>(count), static_cast<Node*>(dpi)})
        EXPECT_NE(widget->m_active, -1) << "the menu keeps its widgets";
    EXPECT_FALSE(g_speech_bubble.is_null()) << "the measured dpi is shown";
}

} // namespace menu_scene_test
