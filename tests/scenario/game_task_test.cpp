// The game task's frame: the scene dispatch, the death sequence by STATE, slow motion and its ramp, the
// applause, the excitement, the time-scale report and the phase lines.
#include "app/app.h"
#include "actors/floater.h"
#include "core/config.h"
#include "core/cp1251.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "core/pm.h"
#include "core/script_id.h"
#include "physics/body.h"
#include "scenario/game_task.h"
#include "scenario/scenario_script.h"
#include "scenario/scene_table.h"
#include "scenario/script_dialogs.h"
#include "scenario/stage.h"
#include "scene/level_keys.h"
#include "scene/render_state.h"

#include "../support/answered_question.h"
#include "../support/fresh_level.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game_task_test {

namespace {

class GameFrame : public ::testing::Test {
  protected:
    GameFrame() {
        m_pm = std::make_unique<PM>();
        m_profile = new Profile();
        m_pm->set_slot(0, m_profile);
        m_task = std::make_unique<GameTask>();
        g_current_level = "KADISH_small.seria";
    }
    ~GameFrame() override {
        g_running_scripts.clear();
        m_task.reset();
        m_pm.reset();
        g_current_level.clear();
        g_death_count = 0;
        g_excitement_rise = 0;
        g_editor_on = false;
        config_reset_defaults();
        sg_reset_level_defaults();
    }
    // A running record of the scene, at its part.
    Script_ID& run(int id, int state) {
        auto record = std::make_unique<Script_ID>();
        record->ID = id;
        record->m_level_id = 5;
        record->m_state = state;
        g_running_scripts.push_back(record.get());
        m_records.push_back(std::move(record));
        return *m_records.back();
    }

    test_support::FreshLevel m_level;
    test_support::TempGameDir m_dir;
    std::unique_ptr<PM> m_pm;
    Profile* m_profile = nullptr;
    std::unique_ptr<GameTask> m_task;
    std::vector<std::unique_ptr<Script_ID>> m_records;
};

// An ID without a built scene does nothing; scene 4 sends the game to the splash screen, and the
// campaign's profile remembers it.
TEST_F(GameFrame, TheRecordsIdPicksTheScene) {
    for (int id : {7, 600}) {
        Script_ID& record = run(id, 0);
        scenario_script(&record, nullptr);
        EXPECT_FALSE(LEVEL_INIT) << id;
        EXPECT_EQ(CORE_LOAD_LEVEL, "") << id;
        EXPECT_EQ(record.m_state, 0) << id;
        EXPECT_EQ(find_scene(id), nullptr) << id;
    }
    ASSERT_NE(find_scene(4), nullptr);
    EXPECT_EQ(find_scene(4)->parts, 1);
    Script_ID& start = run(4, 0);
    scenario_script(&start, nullptr);
    EXPECT_EQ(CORE_LOAD_LEVEL, "PRESCREEN.seria");
    EXPECT_EQ(m_profile->m_level_file, "PRESCREEN.seria");
}

// A record of level 0 never runs; a saved part comes back with the record, its step at 0, and the scene
// builds its level again.
TEST_F(GameFrame, ARecordRunsInItsLevelFromItsSavedPart) {
    Script_ID none;
    none.ID = 900;
    none.activate(0);
    EXPECT_TRUE(g_running_scripts.empty());
    Script_ID saved;
    saved.ID = 900;
    saved.m_level_id = 5;
    saved.m_state = 2;
    saved.m_step = 4;
    Script_ID loaded;
    ASSERT_TRUE(test_support::from_text(loaded, test_support::to_text(saved)));
    EXPECT_EQ(loaded.m_state, 2);
    EXPECT_EQ(loaded.m_step, 0);
    loaded.activate(6);
    EXPECT_TRUE(g_running_scripts.empty());
    loaded.activate(5);
    ASSERT_EQ(g_running_scripts.size(), 1u);
    m_task->update();
    EXPECT_TRUE(LEVEL_INIT);
    EXPECT_EQ(loaded.m_state, 2);
    g_running_scripts.clear();
}

// While the death sequence runs the scripts do not: the splash scene asks for nothing.
TEST_F(GameFrame, TheDeathSequenceRunsInPlaceOfTheScripts) {
    run(4, 0);
    PLAYER_DEATH = true;
    m_task->update();
    EXPECT_EQ(CORE_LOAD_LEVEL, "");
    EXPECT_EQ(STATE, 1);
    EXPECT_FLOAT_EQ(CORE_TIMEWRAP, 0.3f);
    EXPECT_NEAR(g_slowmo_timer, 10, 0.1f); // and the frame's slow-motion step ran after it
}

// A lost machine or a failed stage starts the death sequence only while the stage is not yet scored:
// once the score screen has credited it, the scripts (and the score screen with them) go on.
TEST_F(GameFrame, AStageOnceScoredIsNotLostAfterwards) {
    struct Case {
        bool scored, player_death, stage_failed, death;
    } cases[] = {
        {false, true, false, true}, {false, false, true, true}, {false, false, false, false},
        {true, true, false, false}, {true, false, true, false}, {true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scored) + " " + std::to_string(c.player_death) + " " +
                     std::to_string(c.stage_failed));
        test_support::FreshLevel::renew(); // a level load between the cases
        g_running_scripts.clear();
        CORE_LOAD_LEVEL = "";
        run(4, 0);
        g_scenario_level.score.credited = c.scored;
        PLAYER_DEATH = c.player_death;
        STAGE_FAILED = c.stage_failed;
        m_task->update();
        // The splash scene asks for its screen when the scripts run.
        EXPECT_EQ(CORE_LOAD_LEVEL, c.death ? "" : "PRESCREEN.seria");
        EXPECT_EQ(STATE, c.death ? 1 : 0);
    }
}

// The first frames of a death by the retry target, the deaths so far and the purse: only more than ten
// coins after two deaths in a row ask the question; the menu never counts.
TEST_F(GameFrame, ADeathCountsAndAsksByTheRetryTargetAndThePurse) {
    struct Case {
        const char* next;
        int deaths;
        int coins;
        int state;
        int deaths_after;
    } cases[] = {
        {"KADISH_small.seria", 0, 0, 1, 1},
        {"KADISH_small.seria", 2, 10, 1, 3},
        {"KADISH_small.seria", 2, 11, 2, 2},
        {"MENUE.seria", 2, 11, 1, 2},
        {"", 5, 20, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.next) + " " + std::to_string(c.deaths) + " " + std::to_string(c.coins));
        STAGE::clear();
        NEXT_LEVEL = c.next;
        g_death_count = c.deaths;
        m_profile->m_coins = std::string(size_t(c.coins), 'A');
        g_slowmo_from = 0.5f;
        m_task->player_death();
        EXPECT_EQ(STATE, c.state);
        EXPECT_EQ(g_death_count, c.deaths_after);
        EXPECT_FLOAT_EQ(CORE_TIMEWRAP, 0.3f);
        EXPECT_EQ(g_slowmo_from, 0);
    }
}

// The question after the third death: an answer shows the death text again; without one, Enter held
// continues.
TEST_F(GameFrame, TheQuestionIsAnsweredOrEnterContinues) {
    struct Case {
        int answer;
        bool enter;
        int state;
    } cases[] = {{2, false, 1}, {4, true, 1}, {0, false, 2}, {0, true, 3}};
    test_support::AnsweredQuestion question(0, 124); // lines 122 and 123 of dialog 0
    for (const Case& c : cases) {
        STATE = 2;
        question.answer(c.answer);
        g_key_enter = c.enter;
        m_task->player_death();
        EXPECT_EQ(STATE, c.state) << c.answer << " " << c.enter;
    }
    g_key_enter = false;
}

// The continue: the purse and fame are lost and the retry target loads, the first record moved on once
// per continue however late the load comes, never past its scene's last part; a retry target that is
// not a bare level name is refused.
TEST_F(GameFrame, TheContinueMovesTheFirstRecordOnOnce) {
    struct Case {
        int id;
        int state;
        int skip;
        const char* next;
        int state_after;
        const char* load;
    } cases[] = {
        {240, 0, 2, "KADISH_rotor.seria", 2, "KADISH_rotor.seria"}, // the scene's skip
        {240, 1, 2, "KADISH_rotor.seria", 2, "KADISH_rotor.seria"}, // not past its last part (2)
        {240, 1, 0, "KADISH_small.seria", 2, "KADISH_small.seria"}, // a retry of this level
        {240, 1, 0, "ARIA.seria", 1, "ARIA.seria"},                 // another level: no raise
        {900, 0, 0, "KADISH_small.seria", 0, "KADISH_small.seria"}, // one part only
        {900, 0, 3, "KADISH_small.seria", 0, "KADISH_small.seria"},
        {240, 1, 0, "../Saves/player_01.seria", 1, "MENUE.seria"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.next);
        test_support::FreshLevel::renew(); // a level load between the cases
        g_running_scripts.clear();
        CORE_LOAD_LEVEL = "";
        m_profile->m_level_file = "GAIAR_post.seria";
        m_profile->m_scores = 40;
        m_profile->m_coins = "ABC";
        g_death_count = 3;
        g_engine_sound_level = 0.1f;
        Script_ID& record = run(c.id, c.state);
        NEXT_LEVEL = c.next;
        STATE_SKIP = c.skip;
        STATE = 3;
        for (int frame = 0; frame < 3; ++frame) m_task->player_death(); // the load is late
        EXPECT_EQ(record.m_state, c.state_after);
        EXPECT_EQ(CORE_LOAD_LEVEL, c.load);
        EXPECT_EQ(STATE_SKIP, 0);
        EXPECT_EQ(m_profile->m_level_file,
                  c.load == std::string("MENUE.seria") ? "GAIAR_post.seria" : c.next);
        EXPECT_EQ(m_profile->m_scores, 0);
        EXPECT_EQ(m_profile->m_coins, "");
        EXPECT_EQ(g_death_count, 0);
        EXPECT_EQ(g_engine_sound_level, 1) << "the machines are heard again";
    }
    EXPECT_NE(
        m_dir.errors().find("ERROR: GameTask::player_death: the retry target \"../Saves/player_01.seria\""),
        std::string::npos);
}

// The way back after the death text: the profile's level, or the menu when it has none (an empty name
// would end the game) and outside the campaign; the hall on Enter.
TEST_F(GameFrame, TheWayBackLoadsTheProfilesLevelOrTheMenu) {
    struct Case {
        int state;
        int mode;
        const char* level_file;
        const char* load;
    } cases[] = {
        {99, 0, "ARIA.seria", "ARIA.seria"},
        {99, 0, "", "MENUE.seria"},
        {99, 1, "ARIA.seria", "MENUE.seria"},
        {101, 0, "ARIA.seria", "HALL.seria"},
    };
    for (const Case& c : cases) {
        STATE = c.state;
        GAME_MODE = c.mode;
        m_profile->m_level_file = c.level_file;
        CORE_LOAD_LEVEL = "";
        m_task->player_death();
        EXPECT_EQ(CORE_LOAD_LEVEL, c.load) << c.state << " " << c.mode << " " << c.level_file;
    }
}

// A slot change that rebuilds the running records in the middle of the walk (freeing the ones it named)
// ends the walk: the new records run from the next frame.
TEST_F(GameFrame, ARebuildOfTheRecordsEndsTheWalk) {
    Script_ID& first = run(900, 0);
    run(900, 0);
    run(900, 0);
    std::vector<Script_ID*> ran;
    auto rebuild = [&](Script_ID* record) {
        ran.push_back(record);
        if (ran.size() == 1) {
            g_running_scripts.clear();
            m_records.erase(m_records.begin() + 1, m_records.end()); // the others are freed
            run(900, 1);
        }
    };
    run_level_scripts(rebuild);
    EXPECT_EQ(ran, std::vector<Script_ID*>{&first});
    ran.clear();
    run_level_scripts([&](Script_ID* record) { ran.push_back(record); });
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0]->m_state, 1);
}

// A slow motion at 0.3 runs down in real time, then the scale returns to 1 over 2 s: 0.65 after 1 s.
TEST_F(GameFrame, SlowMotionRampsBackToNormalSpeedOverTwoSeconds) {
    const float real_dt = 0.02f;
    CORE_TIMEWRAP = 0.3f;
    g_slowmo_timer = 3;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) slowmo_step(real_dt * CORE_TIMEWRAP);
    };
    int plain = 0;
    while (g_slowmo_from == 0 && plain < 1000) {
        EXPECT_FLOAT_EQ(CORE_TIMEWRAP, 0.3f);
        frames(1);
        ++plain;
    }
    EXPECT_NEAR(plain, 150, 1) << "3 s of real time";
    EXPECT_NEAR(g_slowmo_from, 0.3f, 1e-6f);
    frames(50);
    EXPECT_NEAR(CORE_TIMEWRAP, 0.65f, 0.01f);
    int ramp = 0;
    while (g_slowmo_timer != 0 && ramp < 1000) {
        frames(1);
        ++ramp;
    }
    EXPECT_NEAR(ramp, 50, 1);
    EXPECT_EQ(g_slowmo_from, 0);
    frames(1);
    EXPECT_FLOAT_EQ(CORE_TIMEWRAP, 1);
    // A level load in the middle of a ramp leaves no trace.
    g_slowmo_timer = 1;
    g_slowmo_from = 0.5f;
    test_support::FreshLevel::renew();
    EXPECT_EQ(g_slowmo_from, 0);
    EXPECT_EQ(g_slowmo_timer, 0);
}

// The applause: a cheer and the big applause at three times it, boos at five times it.
TEST_F(GameFrame, ApplauseBecomesCheersOrBoos) {
    auto sounds = applause_sounds(40, "crowd", 3);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].name, "crowd_win_03");
    EXPECT_EQ(sounds[1].name, "aplause_01");
    EXPECT_EQ(sounds[0].volume, 120);
    EXPECT_EQ(sounds[1].volume, 120);
    sounds = applause_sounds(-25, "crowd", 3);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].name, "crowd_loose");
    EXPECT_EQ(sounds[1].name, "aplause_02");
    EXPECT_EQ(sounds[0].volume, 125);
    EXPECT_EQ(applause_sounds(30, "crowd", 1).size(), 1u);
    EXPECT_EQ(applause_sounds(-20, "crowd", 1).size(), 1u);
    EXPECT_TRUE(applause_sounds(0, "crowd", 1).empty());
    // Without a crowd the applause waits; with one it is spent.
    APPLAUSE = 12;
    play_applause();
    EXPECT_EQ(APPLAUSE, 12);
    CROWD_SOUND = "crowd";
    play_applause();
    EXPECT_EQ(APPLAUSE, 0);
}

// The excitement sinks by dt a frame, stops at 0 and below 100; the rise fades by 2% a frame.
TEST_F(GameFrame, ExcitementFollowsItsRise) {
    const float dt = 0.02f;
    g_excitement = 50;
    excitement_step(dt);
    EXPECT_FLOAT_EQ(g_excitement, 50 - dt);
    g_excitement = 0.01f;
    excitement_step(dt);
    EXPECT_LT(g_excitement, 0);
    excitement_step(dt);
    EXPECT_EQ(g_excitement, 0);
    g_excitement_rise = 1e6f;
    excitement_step(dt);
    EXPECT_FLOAT_EQ(g_excitement, 100 - dt);
    EXPECT_FLOAT_EQ(g_excitement_rise, 0.98e6f);
}

// A time scale above 1 is reported once for each value it takes, not every frame.
TEST_F(GameFrame, ATooHighTimeScaleIsReportedOncePerValue) {
    m_dir.errors();
    CORE_TIMEWRAP = 2;
    for (int i = 0; i < 3; ++i) m_task->update();
    CORE_TIMEWRAP = 3;
    m_task->update();
    const std::string errors = m_dir.errors();
    size_t count = 0;
    for (size_t at = errors.find("ERROR: core timewrap"); at != std::string::npos;
         at = errors.find("ERROR: core timewrap", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << errors;
    EXPECT_NE(errors.find("ERROR: core timewrap = 2.00"), std::string::npos);
    EXPECT_NE(errors.find("ERROR: core timewrap = 3.00"), std::string::npos);
}

// At depth 3 the frame writes its phase lines, the Russian ones in the game's code page; with the
// editor on none of them.
TEST_F(GameFrame, ThePhasesWriteTheirLinesAtDepthThree) {
    DBG_LOG_DEPTH = 3;
    g_editor_on = true;
    m_task->update();
    EXPECT_EQ(m_dir.read("client.log").find("PLAYER DEATH"), std::string::npos);
    g_editor_on = false;
    m_task->update();
    const std::string log = test_support::strip_stamps(m_dir.read("client.log"));
    const std::string lines = "\t1." + utf8_to_cp1251("ПРОИГРЫШЬ АКТИВНЫХ ДИАЛОГОВ") +
                              "\n\t2.PLAYER DEATH\n\t3." + utf8_to_cp1251("УРОВНЕВЫЕ СКРИПТЫ") +
                              "\n\t4.CROWD SOUNDS\n\t5." + utf8_to_cp1251("ОБРАБОТКА HILABLE") +
                              "\n\t6.UPDATE_BURN\n\t7.TIMEWRAP\n\t8.DEBLACK\n\t9.UPDATE DECOR\n";
    EXPECT_NE(log.find(lines), std::string::npos) << log;
}

} // namespace

} // namespace game_task_test
