// MELKA's quiet scenes on small levels whose dialogs pass at once: the dusk terrace's first visit asks for
// the pit master's bout and moves itself on to the question, whose yes raises the night pit's record and
// asks for the pit and whose no asks for the training ground; the departure asks for KADISH's first
// competition from either part; the supply stop opens the shop and, once the player closes it, asks for
// the profile's level or the menu. A part beyond the scene's does nothing.
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"

#include "../support/answered_question.h"

#include "actors/human.h"
#include "core/character.h"
#include "core/dialog_lines.h"
#include "core/players.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/campaign/melka.h"
#include "scenario/campaign/modes.h"
#include "scenario/stage.h"
#include "scene/camera.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "ui/button.h"
#include "ui/dm.h"
#include "ui/menu_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace melka_interludes_test {

namespace {

// A scene's record on a level with the given objects, run frame by frame.
class QuietSceneTest : public CutSceneTest {
  protected:
    explicit QuietSceneTest(int id) : CutSceneTest(id), m_scene(find_scene(id)) {
        // A store that holds only a line of dialog 0: the scene's dialogs are missing and pass at once.
        auto* d = new Dialog();
        d->m_lines.push_back("x");
        DM::dialogs().push_back(d);
        m_profile = new Profile();
        m_profile->m_name = "Ilmar";
        for (int c : {7, 8, 28}) {
            auto* record = new Character();
            record->m_id = c;
            m_profile->m_characters.push_back(record);
        }
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
    }
    ~QuietSceneTest() override { g_players.clear(); }
    Body* place(int64_t id, float x, float y) {
        Body* b = m_world.add(x, y, 8, 8, 0);
        b->set_id(id);
        return b;
    }
    Human* figure(int64_t id, float x, float y) {
        Human* h = new Human();
        h->set_shape(x, y, 15, 30, 30, 0, -1);
        h->set_id(id);
        sg_add(h, 0);
        return h;
    }
    void add_record(int id, int state) {
        auto* r = new Script_ID();
        r->ID = id;
        r->m_state = state;
        m_profile->m_scripts.push_back(r);
    }
    void frame() {
        m_scene->run(m_record);
        if (!m_captions_run_out) return;
        // The caption boxes of the veils run out as they are drawn, which no frame does here.
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
    }
    // Runs frames until a level is asked for (at most `frames`); the frames run.
    int run_to_request(int frames = 16 * 90) {
        int f = 0;
        for (; f < frames && CORE_LOAD_LEVEL.empty(); ++f) frame();
        return f;
    }
    void renew() {
        test_support::FreshLevel::renew();
        g_players.clear();
        CORE_LOAD_LEVEL.clear();
        m_record.m_step = 0;
    }

    const SceneEntry* m_scene;
    bool m_captions_run_out = true;
    DM m_dm;
    Profile* m_profile = nullptr;
};

class DuskTest : public QuietSceneTest {
  protected:
    DuskTest() : QuietSceneTest(214) { lay_out(); }
    // The terrace: the first speaker already beside the spot it walks to, so that its talk goes on.
    void lay_out() {
        m_world.add(0, 340, 1400, 40, 0);
        figure(melka_dusk::FIRST_SPEAKER, -30, 300);
        figure(melka_dusk::SECOND_SPEAKER, 200, 300);
        place(melka_dusk::CAMERA_SPOT, 0, 300);
    }
};

} // namespace

// The exits of both parts: (part, answer, the pit's record) -> the part saved, the level asked and the
// pit's part.
TEST_F(DuskTest, EachPartLeavesByItsExit) {
    ASSERT_NE(m_scene, nullptr);
    EXPECT_EQ(m_scene->parts, 2);
    test_support::AnsweredQuestion question(35, 29);
    struct Case {
        const char* what;
        int state;
        int answer;
        bool pit_record;
        int state_after;
        const char* asked;
        int pit_after; // -1: no record
    } cases[] = {
        {"first visit", 0, 0, true, 1, "MELKA_pit2.seria", 0},
        {"yes: the night pit, one bout on", 1, 2, true, 1, "MELKA_pit.seria", 1},
        {"yes without the pit's record", 1, 2, false, 1, "MELKA_pit.seria", -1},
        {"no: the training ground", 1, 4, true, 1, "MELKA_training.seria", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renew();
        for (Script_ID* r : m_profile->m_scripts) delete r;
        m_profile->m_scripts.clear();
        if (c.pit_record) add_record(218, 0);
        m_record.m_state = c.state;
        question.answer(c.answer);
        run_to_request();
        EXPECT_EQ(m_record.m_state, c.state_after);
        EXPECT_EQ(CORE_LOAD_LEVEL, c.asked);
        const Script_ID* pit = m_profile->find_script(218);
        EXPECT_EQ(pit ? pit->m_state : -1, c.pit_after);
        // The frames until the level loads ask nothing more and raise nothing more.
        CORE_LOAD_LEVEL.clear();
        for (int f = 0; f < 32; ++f) frame();
        EXPECT_EQ(CORE_LOAD_LEVEL, "");
        EXPECT_EQ(pit ? pit->m_state : -1, c.pit_after);
    }
}

// The later visit's cast: the second speaker dressed as the pit master, the host a figure 150 to the
// left of the first speaker, on layer 17, walked to the spot; the first visit makes no host.
TEST_F(DuskTest, TheLaterVisitMakesTheHostBesideTheFirstSpeaker) {
    m_record.m_state = 1;
    frame();
    ASSERT_EQ(LIST5.size(), 3u);
    const Human* host = dynamic_cast<const Human*>(LIST5[2].get());
    ASSERT_NE(host, nullptr);
    EXPECT_NEAR(host->position().x, -180, 1);
    EXPECT_EQ(host->m_layer, 17);
    EXPECT_EQ(m_profile->m_episode, dialog_text(dialog_lines::MELKA_EPISODE, 0));
    EXPECT_FLOAT_EQ(DAY_TIME, 17);

    renew();
    m_record.m_state = 0;
    frame();
    EXPECT_EQ(LIST5.size(), 2u);
}

// The first visit's music fades in over five seconds under the titles and out within half a second once
// the talk begins; at the end the view rises ever faster, its speed growing by 100 each second, until the
// five seconds of fade are over.
TEST_F(DuskTest, TheMusicFadesWithTheTitlesAndTheViewRisesEverFaster) {
    // The talk with its lines, so that it plays until clicked through.
    while (DM::dialogs().size() <= 34) DM::dialogs().push_back(new Dialog());
    DM::dialogs()[34]->m_lines.assign(17, "line");
    frame();
    EXPECT_NEAR(FLOAT1, 0.01f + 0.2f / 16, 1e-4);
    int title_frames = 0;
    for (; m_record.m_step < 2 && title_frames < 16 * 30; ++title_frames) frame();
    ASSERT_EQ(m_record.m_step, 2);
    EXPECT_FLOAT_EQ(FLOAT1, std::min(1.0f, 0.01f + 0.2f / 16 * float(title_frames + 1)));
    for (int f = 0; f < 8; ++f) frame(); // half a second
    EXPECT_FLOAT_EQ(FLOAT1, 0);

    for (int f = 0; f < 16 * 60 && m_record.m_step != 3; ++f) {
        frame();
        click_through();
    }
    ASSERT_EQ(m_record.m_step, 3);
    // The titles' veil has faded away while the talk played.
    if (Body* veil = as_body(g_glass_overlay[0].get())) veil->m_opacity = 0;
    EXPECT_FLOAT_EQ(CAMERA_LIFT, 0);
    std::vector<float> heights = {g_camera.y};
    while (CORE_LOAD_LEVEL.empty() && heights.size() < 16 * 10) {
        frame();
        heights.push_back(g_camera.y);
    }
    ASSERT_EQ(CORE_LOAD_LEVEL, "MELKA_pit2.seria");
    EXPECT_NEAR(float(heights.size() - 1) / 16, 5.0f, 0.2f) << "the fade's five seconds";
    // Frame k rises by 100 k / 16 / 16: the rise of each frame grows by the same step.
    for (size_t k = 1; k + 2 < heights.size(); ++k)
        EXPECT_NEAR((heights[k] - heights[k + 1]) - (heights[k - 1] - heights[k]), 100.0f / 256, 1e-3) << k;
}

// Without the first speaker its lines pass at once: the first visit still ends at the bout.
TEST_F(DuskTest, WithoutTheFirstSpeakerTheTalkGoesOn) {
    sg_kill(g_sg->find(melka_dusk::FIRST_SPEAKER));
    renew();
    run_to_request();
    EXPECT_EQ(CORE_LOAD_LEVEL, "MELKA_pit2.seria");
}

// A part beyond the scene's builds the terrace and then does nothing.
TEST_F(DuskTest, APartBeyondTheScenesDoesNothing) {
    m_record.m_state = 2;
    EXPECT_EQ(run_to_request(16 * 30), 16 * 30);
    EXPECT_TRUE(LEVEL_INIT);
    EXPECT_EQ(m_record.m_step, 0);
    EXPECT_TRUE(g_glass_overlay[0].is_null()) << "no veil";
}

namespace {

class DepartureTest : public QuietSceneTest {
  protected:
    DepartureTest() : QuietSceneTest(219) { lay_out(); }
    void lay_out() {
        m_world.add(0, 380, 3000, 40, 0);
        place(melka_departure::CAMERA_SPOT, -300, 300);
        figure(melka_departure::GUIDE, -500, 345);
    }
};

} // namespace

// Either part ends at KADISH's first competition and keeps its part; the part from the AZID road shows
// three titles, the one from the siege one; another part shows nothing and asks for nothing.
TEST_F(DepartureTest, EitherPartAsksForKadishAndAnotherDoesNothing) {
    ASSERT_NE(m_scene, nullptr);
    EXPECT_EQ(m_scene->parts, 2);
    struct Case {
        int state;
        const char* asked;
        int titles;
    } cases[] = {{0, "KADISH_comp1.seria", 1}, {1, "KADISH_comp1.seria", 3}, {2, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        renew();
        m_record.m_state = c.state;
        int titles = 0;
        for (int f = 0; f < 16 * 60 && CORE_LOAD_LEVEL.empty(); ++f) {
            const int step = m_record.m_step;
            frame();
            if (m_record.m_step != step && step < (c.state == 1 ? 3 : 1)) ++titles;
        }
        EXPECT_EQ(CORE_LOAD_LEVEL, c.asked);
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(m_record.m_state, c.state);
        EXPECT_FLOAT_EQ(DAY_TIME, 0);
        ASSERT_FALSE(LIST5.empty());
        EXPECT_NE(LIST5[0].get(), nullptr) << "the guide";
        EXPECT_FLOAT_EQ(g_camera.x, -300);
    }
}

namespace {

class SupplyTest : public QuietSceneTest {
  protected:
    SupplyTest() : QuietSceneTest(400) {
        // The shop's own veil runs as it would.
        m_captions_run_out = false;
        g_effect_volume = 1;
        place(supply_stop::SHOP_SPOT, 40, 200);
    }
    ~SupplyTest() override { g_effect_volume = m_effects; }
    float m_effects = g_effect_volume;
};

} // namespace

// The shop opens by itself, in silence; the player's click on its exit closes it, and the profile's level
// is asked for, or the menu when the profile keeps none.
TEST_F(SupplyTest, TheShopOpensAndItsExitLeadsToTheProfilesLevelOrTheMenu) {
    ASSERT_NE(m_scene, nullptr);
    for (const auto& [kept, asked] :
         {std::pair<std::string, std::string>{"MELKA_pit.seria", "MELKA_pit.seria"}, {"", "MENUE.seria"}}) {
        SCOPED_TRACE(kept);
        renew();
        g_effect_volume = 1;
        m_profile->m_level_file = kept;
        frame();
        EXPECT_EQ(g_effect_volume, 0);
        EXPECT_FLOAT_EQ(g_camera.x, 40);
        EXPECT_FLOAT_EQ(g_camera.y, 200);
        for (int f = 0; f < 16 * 10 && STATE != 3; ++f) frame();
        ASSERT_EQ(STATE, 3) << "the shop stands open";
        EXPECT_EQ(CORE_LOAD_LEVEL, "");
        Button* exit = nullptr;
        for (const Link& l : LIST13)
            if (auto* b = dynamic_cast<Button*>(l.get()); b && b->m_name == "MINI_EXIT") exit = b;
        ASSERT_NE(exit, nullptr);
        menu_click(exit, nullptr);
        run_to_request(16 * 10);
        EXPECT_EQ(CORE_LOAD_LEVEL, asked);
        CORE_LOAD_LEVEL.clear();
        for (int f = 0; f < 16; ++f) frame();
        EXPECT_EQ(CORE_LOAD_LEVEL, "") << "asked once";
    }
}

} // namespace melka_interludes_test
