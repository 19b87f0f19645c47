// The end titles, frame by frame with the shipped dialogs clicked through: both end at the main menu with
// their record unchanged; the march starts at 0.1 and is full 1.8 s later; the logo fades in to 0.5 (the
// won fight's titles) or 0.3 (the peaceful ones) and out at the end; the peaceful titles' three machines;
// and the hover force, which a zero direction leaves out.
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"

#include "core/config.h"
#include "core/factory.h"
#include "core/pm.h"
#include "core/players.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/campaign/kelete.h"
#include "scenario/campaign_table.h"
#include "scenario/create_player.h"
#include "scenario/end_titles.h"
#include "scenario/fighter_hooks.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "ui/dm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace titles_test {

namespace {

Node* fresh_machine(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int number) {
    return Create_player(at, profile, 200, 0, 0, sibling, 0, 0, number);
}

class TitlesTest : public CutSceneTest, public ::testing::WithParamInterface<int> {
  protected:
    TitlesTest() : CutSceneTest(GetParam()) {
        use_shipped_dialogs(m_dm);
        g_fighter_hooks.load_player = fresh_machine;
        m_profile = new Profile();
        m_profile->m_level_file = GetParam() == 360 ? "TITRI1.seria" : "TITRI2.seria";
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        if (const CampaignLevel* level = find_campaign_level(m_profile->m_level_file.c_str()))
            for (const CampaignObject& o : level->objects) {
                Body* b = dynamic_cast<Body*>(create_object(o.class_code));
                b->set_shape(o.x, o.y, o.width, o.height, 0, 0, -1);
                b->m_layer = 0;
                b->set_id(o.id);
                sg_add(b, 0);
            }
    }
    void frame() {
        m_scene->run(m_record);
        if (m_click) click_through();
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
        world()->purge_dead();
    }
    bool run_until(const std::function<bool()>& done, int frames = 16 * 120) {
        for (int i = 0; i < frames && !done(); ++i) frame();
        return done();
    }
    Body* logo() { return LIST10.empty() ? nullptr : as_body(LIST10[0].get()); }

    DM m_dm;
    bool m_click = true; // the lines clicked away, or left to run by themselves
    Profile* m_profile = nullptr;
    const SceneEntry* m_scene = find_scene(GetParam());
};

// Both titles run to the black veil and ask for the main menu; the record stays at part 0, and the
// profile's level stays the titles the finale named.
TEST_P(TitlesTest, TheTitlesEndAtTheMainMenu) {
    ASSERT_TRUE(m_scene);
    const bool won = GetParam() == 360;
    const int titles_step = won ? 2 : 3;
    ASSERT_TRUE(run_until([&] { return m_record.m_step == titles_step; }));
    // The caption's veil gone, as the interface takes it away once its text has passed.
    sg_kill(g_glass_overlay[0].get());
    g_glass_overlay[0].set(nullptr);
    // The march has just started at 0.1 and rises to full over 1.8 s of game time; meanwhile the logo
    // fades in at 0.05 a second, up to its height, while the title lines run by themselves.
    EXPECT_NEAR(FLOAT1, 0.1f, 0.05f);
    ASSERT_TRUE(logo());
    EXPECT_TRUE(logo()->m_gui);
    EXPECT_TRUE(logo()->m_superlay);
    m_click = false;
    for (int i = 0; i < 29; ++i) frame();
    EXPECT_NEAR(FLOAT1, 1.0f, 0.04f);
    EXPECT_NEAR(logo()->m_opacity, 0.05f * 29 / 16, 0.01f);
    float most = 0;
    for (int i = 0; i < 16 * 12 && m_record.m_step == titles_step; ++i) {
        frame();
        most = std::max(most, logo()->m_opacity);
    }
    EXPECT_FLOAT_EQ(FLOAT1, 1.0f);
    EXPECT_NEAR(most, won ? 0.5f : 0.3f, 1e-4);
    m_click = true;
    ASSERT_TRUE(run_until([&] { return m_record.m_step == titles_step + 1; }));
    if (!won) {
        EXPECT_EQ(LIST6.size(), 3u) << "three machines fly past";
        EXPECT_FLOAT_EQ(DAY_SPEED, 0.2f);
    }
    ASSERT_TRUE(run_until([] { return !CORE_LOAD_LEVEL.empty(); }, 16 * 5));
    EXPECT_EQ(CORE_LOAD_LEVEL, "MENUE.seria");
    EXPECT_FLOAT_EQ(logo()->m_opacity, 0) << "the logo has faded out under the veil";
    EXPECT_EQ(m_record.m_state, 0);
    EXPECT_EQ(m_profile->m_level_file, won ? "TITRI1.seria" : "TITRI2.seria");
}

INSTANTIATE_TEST_SUITE_P(EndTitles, TitlesTest, ::testing::Values(360, 361));

// The hover: along the direction, plus one up, at the thrust; a zero direction (the machine at x 0 while
// the bob passes its middle) gives no force at all, and nothing is NaN.
TEST(TitlesHover, AZeroDirectionGivesNoForce) {
    const struct {
        Vec2 toward, force;
    } cases[] = {
        {{0, 0}, {0, 0}}, {{3, 0}, {10, 10}}, {{0, -2}, {0, 0}}, {{0, 4}, {0, 20}}, {{-5, 0}, {-10, 10}}};
    for (const auto& c : cases) {
        const Vec2 f = hover_force(c.toward, 10);
        EXPECT_NEAR(f.x, c.force.x, 1e-4) << c.toward.x << "," << c.toward.y;
        EXPECT_NEAR(f.y, c.force.y, 1e-4) << c.toward.x << "," << c.toward.y;
    }
}

} // namespace

} // namespace titles_test
