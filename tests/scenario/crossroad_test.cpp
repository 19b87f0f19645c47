// The crossroad: after its fade it shows the choice set of the level (pictures and captions of both
// choices), fades them in, and closes once a choice is clicked.
#include "scenario/crossroad.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "core/config.h"
#include "core/hooks.h"
#include "core/input_device.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/stage.h"
#include "scenario/stage.h"
#include "scene/resource_manager.h"
#include "scene/sx.h"
#include "ui/button.h"
#include "ui/overlays.h"
#include "ui/menus.h"

#include <gtest/gtest.h>

#include <string>

namespace crossroad_test {

namespace {
std::string g_level_name;
}

class CrossroadTest : public content_test::ContentTest {
  protected:
    CrossroadTest() {
        g_application_hooks.current_level = [] { return g_level_name.c_str(); };
        g_real_dt = 1.0f / 32;
    }
    ~CrossroadTest() override {
        g_real_dt = m_real_dt;
        leave_menu(nullptr);
        for (Link& l : g_glass_overlay) l.set(nullptr);
        g_help_allowed = true;
    }
    // Runs the step until the screen stands (the fade done); false if it never does.
    bool open(const std::string& level) {
        g_level_name = level;
        for (int frame = 0; frame < 100 && CROSSROAD_STEP == 0; ++frame)
            if (crossroad_step("A.seria", "B.seria")) return false;
        return CROSSROAD_STEP == 1;
    }
    Button* piece(int i) { return dynamic_cast<Button*>(g_scenario_level.crossroad[i].get()); }
    float m_real_dt = g_real_dt;
    test_support::FreshLevel m_fresh;
};

TEST_F(CrossroadTest, TheLevelPicksTheChoiceSet) {
    struct Case {
        const char* level;
        int set;
    };
    for (const Case& c :
         {Case{"GAIAR_training.seria", 0}, Case{"MELKA_training_humid.seria", 1},
          Case{"MELKA_bazaar.seria", 1}, Case{"HAMMERBALL.seria", 2}, Case{"ARIA.seria", 0}, Case{"", 0}})
        EXPECT_EQ(crossroad_set(c.level), c.set) << c.level;
}

TEST_F(CrossroadTest, OnAnotherLevelItShowsBothChoicesOfSetZero) {
    ASSERT_TRUE(open("ARIA.seria"));
    EXPECT_FALSE(g_help_allowed);
    Body* title = as_body(g_scenario_level.crossroad[0].get());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->m_spritename, "what_next");
    Button* b1 = piece(1);
    Button* b2 = piece(2);
    ASSERT_TRUE(b1 && b2);
    EXPECT_EQ(b1->m_spritename, "CROSS_10");
    EXPECT_EQ(b2->m_spritename, "CROSS_20");
    EXPECT_EQ(b1->m_name, "CROSS");
    EXPECT_EQ(b1->m_param3, "A.seria");
    EXPECT_EQ(b2->m_param3, "B.seria");
    Button* c1 = piece(3);
    Button* c2 = piece(4);
    ASSERT_TRUE(c1 && c2);
    EXPECT_EQ(c1->m_text, content_test::text_of(161, 0));
    EXPECT_EQ(c2->m_text, content_test::text_of(161, 1));
    EXPECT_EQ(c2->m_name, "CROSS");
    EXPECT_EQ(c2->m_param3, "B.seria");
    // Everything fades in: the title over 3 s, the buttons over 5 s, the captions over 4 s.
    for (int frame = 0; frame < 32 * 5 + 2; ++frame) EXPECT_FALSE(crossroad_step("A.seria", "B.seria"));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(as_body(g_scenario_level.crossroad[i].get())->m_opacity, 1) << i;
}

TEST_F(CrossroadTest, TheHumidTrainingShowsSetOneAndAChoiceClosesTheScreen) {
    ASSERT_TRUE(open("MELKA_training_humid.seria"));
    EXPECT_EQ(piece(1)->m_spritename, "CROSS_11");
    EXPECT_EQ(piece(3)->m_text, content_test::text_of(161, 2));
    EXPECT_EQ(piece(4)->m_text, content_test::text_of(161, 3));
    // A click on the second choice's caption names its level and moves the counter on; the next step
    // closes the screen.
    piece(4)->click(true, nullptr);
    EXPECT_EQ(CROSSROAD_STEP, 99);
    EXPECT_TRUE(crossroad_step("A.seria", "B.seria"));
    for (const Link& l : g_scenario_level.crossroad) EXPECT_FALSE(l.get());
    EXPECT_EQ(NEXT_LEVEL, "B.seria");
}

// The pointer over a choice plays its note once, until it leaves the choice.
TEST_F(CrossroadTest, APointerOverAChoicePlaysItsNoteOnce) {
    ASSERT_TRUE(m_dir.copy_shipped({"Media/Sounds/note_01.ogg", "Media/Sounds/note_02.ogg"}));
    m_dir.write("notes.script", "Sound \"note_01\" { filename = \"Media/Sounds/note_01.ogg\" }\n"
                                "Sound \"note_02\" { filename = \"Media/Sounds/note_02.ogg\" }\n");
    ResourceManager* saved = g_resources;
    auto resources = std::make_unique<ResourceManager>("notes.script");
    g_resources = resources.get();
    DBG_SOUND = true;
    auto sx = std::make_unique<SX>();
    const std::vector<InputDevice*> devices = g_active_devices;
    InputDevice mouse(1, "mouse", InputDevice::MOUSE);
    g_active_devices = {&mouse};
    ASSERT_TRUE(open("ARIA.seria"));
    const auto notes = [&](const char* name) {
        int n = 0;
        for (int i = 0; i < SX::CATEGORY[8].slots; ++i)
            if (SoundChannel* c = sx->slot(8, i); c && c->m_name == name) ++n;
        return n;
    };
    mouse.m_hover.set(piece(1));
    crossroad_step("A.seria", "B.seria");
    EXPECT_EQ(notes("note_01"), 1);
    crossroad_step("A.seria", "B.seria");
    EXPECT_EQ(notes("note_01"), 1) << "not again while the pointer stays";
    mouse.m_hover.set(piece(2));
    crossroad_step("A.seria", "B.seria");
    EXPECT_EQ(notes("note_02"), 1);
    g_active_devices = devices;
    sx.reset();
    g_resources = saved;
    DBG_SOUND = false;
}

} // namespace crossroad_test
