// The scenes' dialog steps: lines waited on until they have passed, questions answered once, the sign that
// speaks when the player comes near and its fade, the prompt's quiet, and the pain remarks.
#include "scenario/ask_sign.h"
#include "scenario/script_dialogs.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "actors/engine_services.h"
#include "core/input_device.h"
#include "core/kernel.h"
#include "core/stage.h"
#include "scenario/players.h"
#include "scenario/stage.h"
#include "scene/camera.h"
#include "ui/commentator.h"
#include "ui/dm.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

#include <string>

namespace script_dialogs_test {

namespace {

// Each test calls the step functions by hand, once per simulated frame, and plays the part of the
// dialog queue and the player's key presses itself through show_line() and next(). The tests
// differ mainly in what they read back: a play step gives true when the scene may go on, an ask
// step gives 0 while it waits and an answer code once.
class ScriptDialogsTest : public content_test::ContentTest {
  protected:
    ScriptDialogsTest() {
        // Dialogs 0..4 of four lines each, dialog 5 left empty.
        for (int d = 0; d < 6; ++d) {
            auto* dialog = new Dialog();
            if (d < 5)
                for (int l = 0; l < 4; ++l)
                    dialog->m_lines.push_back(std::to_string(d) + ":" + std::to_string(l));
            DM::dialogs().push_back(dialog);
        }
        m_pc = player(0, 0);
        m_pc->m_active = 1;
        g_players.push_back(PlayerRow{});
        g_players.back().m_creature.set(m_pc);
        // A 64th of a second is exact in binary, so whole seconds add up without rounding and the
        // fade test can demand an exact frame count.
        g_game_dt = 1.0f / 64;
    }
    ~ScriptDialogsTest() override {
        g_game_dt = m_game_dt;
        g_speech_bubble.set(nullptr);
    }

    // The dialog's lines run through as the player would accept them, one box after the other.
    static void accept_all(Dialog* d) {
        // The bound of 20 keeps a dialog that refuses to end from hanging the run; the expectation
        // after the call fails instead.
        for (int guard = 0; d->m_play_state == 1 && guard < 20; ++guard) d->next(true);
    }

    // Initialised before the constructor's body sets the test's frame time, so it holds the
    // earlier value for the destructor to put back.
    float m_game_dt = g_game_dt;
    test_support::FreshLevel m_fresh;
    DM m_dm;
    PC* m_pc = nullptr;
};

} // namespace

TEST_F(ScriptDialogsTest, LinesWaitUntilPassedAndTheCameraVisitsTheSpeaker) {
    Body* host = m_world.add(300, 0, 20, 20, 1);
    Dialog* d = DM::dialogs()[1];
    EXPECT_TRUE(play_line_on(d, nullptr, 0, 2, true)) << "no speaker: nothing to wait for";
    EXPECT_TRUE(play_line_on(nullptr, host, 0, 2, true)) << "no dialog: nothing to wait for";

    // The first call starts the dialog and already reports false. Later calls with the same
    // arguments poll it, so a scene can repeat one call every frame.
    EXPECT_FALSE(play_dialog_on(1, host, 0, 2, true));
    EXPECT_EQ(d->m_play_state, 1);
    EXPECT_EQ(g_camera_watch[0].get(), host) << "the camera goes to the speaker";
    EXPECT_FALSE(play_dialog_on(1, host, 0, 2, true)) << "still playing";
    accept_all(d);
    EXPECT_TRUE(play_dialog_on(1, host, 0, 2, true));
    EXPECT_EQ(g_camera_watch[0].get(), m_pc) << "and back to the first player";

    // At a point: no camera move, nothing to wait for without a dialog.
    g_camera_watch[0].set(nullptr);
    EXPECT_TRUE(play_line_at(nullptr, Vec2(5, 5), 0, 1, 0, 0, 0, 0));
    EXPECT_FALSE(play_dialog_at(2, Vec2(5, 5), 0, 1, 0, 0, 0, 0));
    EXPECT_EQ(DM::dialogs()[2]->m_position.x, 5);
    accept_all(DM::dialogs()[2]);
    EXPECT_TRUE(play_dialog_at(2, Vec2(5, 5), 0, 1, 0, 0, 0, 0));
    EXPECT_EQ(g_camera_watch[0].get(), nullptr);
}

// A scene once waited for ever on a dialog the file had lost: the wait ends as for an empty dialog, and
// the index is reported once.
TEST_F(ScriptDialogsTest, AnIndexTheFileLacksEndsTheWaitAndIsReportedOncePerIndex) {
    Body* host = m_world.add(300, 0, 20, 20, 1);
    m_dir.errors();
    // Repeated frames and several entry points ask for the same index, yet the log must hold one
    // line for it: the report is kept per index, not per call or per function.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(play_dialog_on(9999, host, 0, 1, false));
        EXPECT_TRUE(play_dialog_at(9999, Vec2(1, 1), 0, 1, 0, 0, 0, 0));
        EXPECT_TRUE(play_dialog_on(5, host, 0, 1, false)) << "an empty entry plays as empty";
        EXPECT_TRUE(booth_play_dialog(9999, 0, 1));
    }
    const std::string errors = m_dir.errors();
    auto count = [&](const std::string& what) {
        int n = 0;
        for (size_t at = errors.find(what); at != std::string::npos; at = errors.find(what, at + 1)) ++n;
        return n;
    };
    // The comma closes the number in the searched text, so a report on dialog 57 would not be
    // counted as one on dialog 5.
    EXPECT_EQ(count("ERROR: a scene plays dialog 9999,"), 1) << errors;
    EXPECT_EQ(count("ERROR: a scene plays dialog 5,"), 1) << errors;
    // The code 4 is also what a refused question gives, so a scene takes its refusal branch rather
    // than waiting on a question that cannot be shown.
    EXPECT_EQ(ask_dialog_at(9999, Vec2(1, 1), 0, 1), 4) << "a question of no dialog is not answered in time";
    EXPECT_EQ(ask_dialog_on(9999, host, 0, 1, false), 4);
}

TEST_F(ScriptDialogsTest, AQuestionAnswersOnceThenNothing) {
    Dialog* d = DM::dialogs()[3];
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(ask_dialog_at(3, Vec2(0, -40), 1, 3), 0);
    EXPECT_EQ(d->m_play_state, 1);
    d->show_line(); // the queue shows the first line
    d->next(true);
    EXPECT_EQ(ask_dialog_at(3, Vec2(0, -40), 1, 3), 0) << "the question is the last line";
    d->next(false);
    EXPECT_EQ(ask_dialog_at(3, Vec2(0, -40), 1, 3), 4);
    // Reading the answer uses it up: the same call one frame later gives 0 and the stored result
    // is cleared. A scene has to act on the answer in the frame it arrives.
    EXPECT_EQ(ask_dialog_at(3, Vec2(0, -40), 1, 3), 0);
    EXPECT_EQ(d->m_result, 0);
}

TEST_F(ScriptDialogsTest, AQuestionWithoutItsSpeakerIsAskedWhereTheDeathQuestionStands) {
    Dialog* d = DM::dialogs()[4];
    EXPECT_EQ(ask_dialog_on(4, nullptr, 0, 1, true), 0);
    ASSERT_EQ(d->m_play_state, 1) << "asked although the speaker is gone";
    EXPECT_EQ(d->m_position.x, 0);
    EXPECT_EQ(d->m_position.y, -21);
    accept_all(d);
    // Accepting to the end gives 2, where next(false) gave 4 in the test before.
    EXPECT_EQ(ask_dialog_on(4, nullptr, 0, 1, true), 2);

    // With a speaker and the camera flag: the camera goes to it and back once answered.
    Body* host = m_world.add(300, 0, 20, 20, 1);
    Dialog* e = DM::dialogs()[0];
    EXPECT_EQ(ask_dialog_on(0, host, 0, 1, true), 0);
    EXPECT_EQ(g_camera_watch[0].get(), host);
    accept_all(e);
    EXPECT_EQ(ask_dialog_on(0, host, 0, 1, true), 2);
    EXPECT_EQ(g_camera_watch[0].get(), m_pc);
}

TEST_F(ScriptDialogsTest, TheBoothSpeaksOnlyWhileItHangs) {
    EXPECT_TRUE(booth_play_dialog(1, 0, 1)) << "no booth: nothing to wait for";
    Body* booth = m_world.add(0, -200, 40, 40, 0);
    g_commentator_booth.set(booth);
    g_booth_portray = 3;
    g_booth_background = 2;
    Dialog* d = DM::dialogs()[1];
    EXPECT_FALSE(booth_play_dialog(1, 0, 1));
    // The booth step fills in the dialog's speaker and portrait from the booth's globals, so those
    // must be set before the first call.
    EXPECT_EQ(d->m_speaker.get(), booth);
    EXPECT_TRUE(d->m_mono);
    EXPECT_EQ(d->m_portrait, 3);
    accept_all(d);
    // The form taking a dialog pointer sees the same play state as the form taking an index, so it
    // reports the lines just accepted as passed.
    EXPECT_TRUE(booth_play_line(d, 0, 1));
}

TEST_F(ScriptDialogsTest, TheSignSpeaksNearTheSpeakerThenFadesBackInDuringTheTwentiethSecond) {
    Body* post = m_world.add(100, 0, 20, 20, 0);
    Link marker;
    Dialog* d = DM::dialogs()[2];
    EXPECT_TRUE(ask_sign_step(nullptr, 2, 0, 1, marker, 200)) << "no object";
    EXPECT_TRUE(ask_sign_step(post, 77, 0, 1, marker, 200)) << "no dialog";

    // The post is 100 away from the player and the range is 200, so this one call both hangs the
    // sign in the marker link and starts the dialog.
    EXPECT_FALSE(ask_sign_step(post, 2, 0, 1, marker, 200));
    Body* sign = as_body(marker.get());
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->m_animationname, "ask_sign");
    EXPECT_EQ(sign->m_layer, 0);
    EXPECT_FLOAT_EQ(sign->position().y, -(post->mesh_radius() + 20));
    EXPECT_EQ(d->m_play_state, 1) << "the player stands within the range";
    EXPECT_FALSE(ask_sign_step(post, 2, 0, 1, marker, 200));
    EXPECT_EQ(sign->m_opacity, 0) << "hidden while it speaks";
    accept_all(d);
    EXPECT_TRUE(ask_sign_step(post, 2, 0, 1, marker, 200));
    EXPECT_EQ(g_scenario_level.sign_fade, 20);

    // The next lines of the sign: the player is away, so it only fades.
    m_pc->position() = Vec2(2000, 0);
    int frames = 0;
    float seen_at_19 = -1;
    // The limit is one second more than the fade should take, so a fade that does not end fails
    // the frame count below instead of looping on.
    while (g_scenario_level.sign_fade > 0 && frames < 64 * 21) {
        EXPECT_FALSE(ask_sign_step(post, 2, 2, 3, marker, 200));
        ++frames;
        if (frames == 64 * 19) seen_at_19 = sign->m_opacity;
        if (frames < 64 * 19) {
            ASSERT_EQ(sign->m_opacity, 0) << frames;
        }
    }
    // The start value of -1 makes this fail too if the loop ended before frame 1216, when one
    // second of the twenty is left.
    EXPECT_EQ(seen_at_19, 0);
    // 20 s at 64 frames a second is 1280 frames; the opacity climbs from 0 to 1 within the last 64
    // of them.
    EXPECT_EQ(frames, 64 * 20);
    EXPECT_EQ(sign->m_opacity, 1);
    EXPECT_EQ(d->m_play_state, 0) << "out of range nothing is said";

    // Without any player the sign waits.
    g_players.clear();
    g_active_devices.clear();
    EXPECT_FALSE(ask_sign_step(post, 2, 2, 3, marker, 200));
}

TEST_F(ScriptDialogsTest, APromptAsksInRangeAndKeepsQuietAfterAnAnswer) {
    Body* stall = m_world.add(0, 100, 20, 20, 0);
    Link marker;
    Dialog* d = DM::dialogs()[3];
    EXPECT_EQ(prompt_near_object(stall, 3, 2, marker, 150, "ask_shop"), 1);
    Body* sign = as_body(marker.get());
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->m_animationname, "ask_shop");
    EXPECT_EQ(d->m_play_state, 1);
    EXPECT_EQ(prompt_near_object(stall, 3, 2, marker, 150, "ask_shop"), 1) << "being asked";
    d->show_line(); // the queue shows the first line
    d->next(true);
    d->next(false);
    // The prompt passes the refusal on as 4 and starts the quiet, which its own later calls count
    // down.
    EXPECT_EQ(prompt_near_object(stall, 3, 2, marker, 150, "ask_shop"), 4);

    // The quiet after the question: 0 while it runs, the sign fading in during its last second.
    m_pc->position() = Vec2(3000, 0);
    EXPECT_EQ(d->m_pause_timer, 10);
    g_game_dt = 0.03f;
    int frames = 0;
    while (prompt_near_object(stall, 3, 2, marker, 150, "ask_shop") == 0 && frames < 1000) ++frames;
    // At 0.03 s a frame the ten seconds end between frames 333 and 334, so the tolerance has to be
    // wider than one frame.
    EXPECT_NEAR(frames * 0.03f, 10, 0.05f) << "ten seconds of quiet";
    EXPECT_EQ(d->m_line, 0);
    EXPECT_EQ(d->m_play_state, 0) << "out of range: 1 without asking";
    EXPECT_EQ(prompt_near_object(stall, 3, 2, marker, 150, "ask_shop"), 1);
    EXPECT_EQ(prompt_near_object(nullptr, 3, 2, marker, 150, "ask_shop"), 0);
}

TEST_F(ScriptDialogsTest, APainRemarkComesFromAShockedCreatureAtLowHealth) {
    // The pain remarks live in dialog 114.
    while (DM::dialogs().size() < 115) DM::dialogs().push_back(new Dialog());
    // Ten numbered lines let the scripted draw of 7 be recognised in the bubble as "ouch 7".
    for (int l = 0; l < 10; ++l) DM::dialogs()[114]->m_lines.push_back("ouch " + std::to_string(l));
    Body* hurt = m_world.add(0, 0, 20, 20, 1);
    Body* voice = m_world.add(50, 0, 20, 20, 1);
    struct Case {
        const char* what;
        float health;
        float shock;
        bool bubble;
        bool said;
        float factor;
    } cases[] = {
        {"healthy: the factor goes back to 1", 50, 1e6f, false, false, 1.0f},
        {"low but not shocked: the factor decays", 10, 0, false, false, 0.5f * 0.99f},
        {"low and shocked: a remark", 12, 1e6f, false, true, 0.5f * 0.99f},
        {"the speaker already speaks", 5, 1e6f, true, false, 0.5f * 0.99f},
    };
    for (const Case& c : cases) {
        // Set anew for each case, because every call changes it: 0.5 becomes 1 for the healthy
        // creature and 0.5 x 0.99 = 0.495 for the others, whether or not a remark is made.
        REMARK_FACTOR = 0.5f;
        hurt->health = c.health;
        hurt->m_shock = c.shock;
        voice->m_bubble.set(nullptr);
        if (c.bubble) voice->say("busy", 5, true);
        // Taken after the busy bubble is hung, so the silent cases can check that the link is
        // untouched, be it empty or still holding that bubble.
        Node* before = voice->m_bubble.get();
        ScriptedDraws draws;
        draws.push(7);
        EXPECT_EQ(pain_remark(hurt, voice), c.said) << c.what;
        EXPECT_FLOAT_EQ(REMARK_FACTOR, c.factor) << c.what;
        if (c.said) {
            Replica* bubble = dynamic_cast<Replica*>(voice->m_bubble.get());
            ASSERT_NE(bubble, nullptr) << c.what;
            EXPECT_EQ(bubble->m_text, "ouch 7");
        } else {
            EXPECT_EQ(voice->m_bubble.get(), before) << c.what;
        }
    }
    EXPECT_FALSE(pain_remark(nullptr, voice));
    EXPECT_FALSE(pain_remark(hurt, nullptr));
}

} // namespace script_dialogs_test
