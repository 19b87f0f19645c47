// The start screens: the language screen sends the game on to the splash; the splash opens joining,
// fades its logos through their steps and asks for the main menu, at once when a key is held.
#include "scenario/scene_table.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "core/config.h"
#include "core/input_device.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/script_id.h"
#include "core/stage.h"

#include <gtest/gtest.h>

namespace start_screens_test {

class StartScreensTest : public content_test::ContentTest {
  protected:
    StartScreensTest() {
        g_real_dt = 1.0f / 64;
        m_record.ID = 5;
    }
    ~StartScreensTest() override {
        g_real_dt = m_real_dt;
        g_key_space = g_key_enter = g_key_escape = false;
        g_join_locked = m_locked;
    }
    // Frames of scene 5 until it asks for a level, at most `limit`; -1 when it never does.
    int frames_to_menu(int limit) {
        const SceneEntry* scene = find_scene(5);
        for (int frame = 0; frame < limit; ++frame) {
            scene->run(m_record);
            if (!CORE_LOAD_LEVEL.empty()) return frame + 1;
        }
        return -1;
    }
    float m_real_dt = g_real_dt;
    bool m_locked = g_join_locked;
    Script_ID m_record;
    test_support::FreshLevel m_fresh;
};

TEST_F(StartScreensTest, WithoutAKeyTheSplashRunsItsStepsAndAsksForTheMenuAfterAboutNineSeconds) {
    g_join_locked = true;
    ASSERT_TRUE(find_scene(5));
    const int frames = frames_to_menu(64 * 20);
    EXPECT_EQ(CORE_LOAD_LEVEL, "MENUE.seria");
    EXPECT_FALSE(g_join_locked) << "the build opens joining";
    // 2.67 s + 1.25 s + 2.33 s + 3 s: the last step finds every piece faded out.
    EXPECT_NEAR(frames / 64.0, 9.25, 0.1);
    EXPECT_EQ(m_record.m_step, 4);
}

TEST_F(StartScreensTest, TheBuildMakesTheVeilTheLogosAndTheCaptionOverEverything) {
    find_scene(5)->run(m_record);
    ASSERT_TRUE(LEVEL_INIT);
    Body* veil = as_body(LINK12.get());
    Body* studio = as_body(LINK7.get());
    Body* partner = as_body(LINK6.get());
    Body* caption = as_body(LINK10.get());
    ASSERT_TRUE(veil && studio && partner && caption);
    EXPECT_EQ(veil->m_spritename, "whiteout");
    EXPECT_FLOAT_EQ(veil->m_scale_x, 12.8125f);
    EXPECT_FLOAT_EQ(veil->m_scale_y, 9.6875f);
    EXPECT_EQ(studio->m_spritename, "logo_studio");
    EXPECT_EQ(partner->m_spritename, "logo_partner");
    for (Body* b : {veil, studio, partner, caption}) {
        EXPECT_TRUE(b->m_superlay && b->m_gui);
        EXPECT_EQ(b->m_layer, 0);
    }
    // Half way through step 0 the studio logo shows and the veil has not begun.
    for (int i = 0; i < 64; ++i) find_scene(5)->run(m_record);
    EXPECT_NEAR(studio->m_opacity, 0.75f * 65 / 64, 1e-3);
    EXPECT_EQ(veil->m_opacity, 0);
}

TEST_F(StartScreensTest, AKeyHeldFromTheFirstFrameAsksForTheMenuInThatFrame) {
    for (bool* key : {&g_key_space, &g_key_enter, &g_key_escape}) {
        test_support::FreshLevel fresh;
        CORE_LOAD_LEVEL.clear();
        m_record.m_step = 0;
        *key = true;
        EXPECT_EQ(frames_to_menu(10), 1);
        *key = false;
    }
}

TEST_F(StartScreensTest, AKeyDuringTheSecondLogoFadesWhatShowsAndThenLoads) {
    const SceneEntry* scene = find_scene(5);
    while (m_record.m_step < 2 || FLOAT1 < 2) scene->run(m_record);
    Body* partner = as_body(LINK6.get());
    ASSERT_TRUE(partner);
    const float shown = partner->m_opacity;
    EXPECT_GT(shown, 0.9f);
    g_key_space = true;
    scene->run(m_record);
    EXPECT_EQ(m_record.m_step, 4);
    EXPECT_NEAR(partner->m_opacity, shown - 1.0f / 64, 1e-4) << "it fades at one per second";
    EXPECT_TRUE(CORE_LOAD_LEVEL.empty());
    g_key_space = false;
    EXPECT_GT(frames_to_menu(64 * 2), 40);
}

TEST_F(StartScreensTest, TheLanguageScreenSendsTheGameToTheSplash) {
    find_scene(4)->run(m_record);
    EXPECT_EQ(CORE_LOAD_LEVEL, "PRESCREEN.seria");
}

} // namespace start_screens_test
