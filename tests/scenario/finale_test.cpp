// The finale, frame by frame on its own hall: the ways out of each road (the companion's road to the won
// fight's titles; on the other road the answer yes to the peaceful titles without a fight and the answer
// no through the fight; a later load straight into the fight; a death in the fight, whose continue loads
// no level of its own and so retries the hall), the slow way to the boss, the boss pinned and asleep for
// its first 40 s, the companion's side and health, the biography entry and the closing slow motion; and
// the question asked without a boss, which still gets its answer.
#include "scenario/scene_table.h"

#include "kelete_end_fixture.h"

#include "../support/answered_question.h"

#include "actors/creature.h"
#include "core/players.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scene/render_state.h"
#include "scene/sg.h"
#include "ui/overlays.h"

#include <gtest/gtest.h>

#include <string>

namespace finale_test {

namespace {

constexpr const char* OWN = "KELETE_finitae.seria";
constexpr int SPEECH = 78, SPEECH_LINES = 62;

using namespace kelete_end_test;

// What the player does: answers the boss's question (yes or no), and skips the fight, wins it or dies in
// it.
enum class Ending { none, yes, no };
enum class FinaleFight { skipped, won, died_paid, died_free };

class FinaleTest : public KeleteEndTest {
  protected:
    FinaleTest() : KeleteEndTest(OWN, 350, 1200, 400, -1200, -900) {}
    Body* boss() { return as_body(LINK7.get()); }
    Body* companion() { return as_body(LINK12.get()); }
    // The player's machine set down beside the boss, as its flight there would bring it.
    void beside_the_boss() {
        if (Body* p = player()) p->position() = p->old_position() = Vec2(0, 250);
    }

    test_support::AnsweredQuestion m_question{SPEECH, SPEECH_LINES};
};

struct FinaleExit {
    const char* name;
    Road road;
    int state;         // the part the load finds
    Ending answer;     // the answer to the boss's question
    FinaleFight fight; // how the fight goes
    int state_after;   // the record's part when the next level is asked for
    const char* level; // the level asked for
};

std::ostream& operator<<(std::ostream& out, const FinaleExit& e) {
    return out << e.name;
}

class FinaleExits : public FinaleTest, public ::testing::WithParamInterface<FinaleExit> {};

TEST_P(FinaleExits, EachRoadAsksItsLevel) {
    const FinaleExit& e = GetParam();
    road(e.road);
    m_record.m_state = e.state;
    if (e.state == 0) {
        ASSERT_TRUE(at(0, 2));
        m_question.answer(e.answer == Ending::yes ? 2 : e.answer == Ending::no ? 4 : 0);
        beside_the_boss();
    }
    if (e.fight != FinaleFight::skipped) {
        ASSERT_TRUE(at(1, 3)) << m_record.m_state << ":" << m_record.m_step;
        EXPECT_EQ(boss()->m_belongs, 1) << "the boss turns on the player";
        if (e.fight == FinaleFight::won) {
            boss()->destroy();
        } else {
            player()->destroy();
            EXPECT_EQ(after_death(e.fight == FinaleFight::died_paid), e.level);
            EXPECT_EQ(m_record.m_state, e.state_after);
            return;
        }
    }
    ASSERT_TRUE(until([] { return !CORE_LOAD_LEVEL.empty(); }, 16 * 60));
    EXPECT_EQ(CORE_LOAD_LEVEL, e.level);
    EXPECT_EQ(m_profile->m_level_file, e.level) << "the titles are the profile's level";
    EXPECT_EQ(m_record.m_state, e.state_after);
}

const FinaleExit EXITS[] = {
    {"TheCompanionsRoadFightsAndWins", Road::companion, 0, Ending::none, FinaleFight::won, 1, "TITRI1.seria"},
    {"TheOtherRoadAnswersYes", Road::alone, 0, Ending::yes, FinaleFight::skipped, 0, "TITRI2.seria"},
    {"TheOtherRoadAnswersNoAndWins", Road::alone, 0, Ending::no, FinaleFight::won, 1, "TITRI1.seria"},
    {"WithoutTheRecordTheOtherRoad", Road::no_record, 0, Ending::yes, FinaleFight::skipped, 0,
     "TITRI2.seria"},
    {"ALaterLoadGoesIntoTheFight", Road::alone, 1, Ending::none, FinaleFight::won, 1, "TITRI1.seria"},
    // The hall names no level for a continue: both the paid continue and the free retry play it again.
    {"ADeathWithThePaidContinueRetriesTheHall", Road::alone, 1, Ending::none, FinaleFight::died_paid, 1, OWN},
    {"ADeathOnTheCompanionsRoadRetriesTheHall", Road::companion, 0, Ending::none, FinaleFight::died_free, 1,
     OWN},
};

INSTANTIATE_TEST_SUITE_P(Finale, FinaleExits, ::testing::ValuesIn(EXITS),
                         [](const ::testing::TestParamInfo<FinaleExit>& info) {
                             return std::string(info.param.name);
                         });

// Far from the boss the way there runs at 0.7 of the time, set again every frame; within 450 the talk
// begins. The boss stays at its post, wherever it is pushed.
TEST_F(FinaleTest, TheWayToThePinnedBossIsSlow) {
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    // The machine far from the boss.
    player()->position() = player()->old_position() = Vec2(-700, 250);
    frame();
    EXPECT_FLOAT_EQ(CORE_TIMEWRAP, 0.7f);
    EXPECT_GT(g_slowmo_timer, 1.8f) << "set to 2 by the scene, run down a little by the game task";
    ASSERT_TRUE(boss());
    const Vec2 post = boss()->position();
    boss()->position() += Vec2(120, -80);
    frame();
    EXPECT_EQ(boss()->position(), post);
    EXPECT_EQ(boss()->old_position(), post);
    EXPECT_EQ(boss()->m_belongs, 5) << "the boss waits on its own side until the fight";
    EXPECT_EQ(as_creature(boss())->input_lock, 1) << "and does not act meanwhile";
    EXPECT_GE(m_profile->m_stage_count, 22);
}

// The companion's road: the companion waits on the players' side with 30 health and stays on it through
// the fight; the boss cannot act for its first 40 s of game time.
TEST_F(FinaleTest, TheFightWakesTheBossAfterFortySeconds) {
    road(Road::companion);
    ASSERT_TRUE(at(0, 2));
    ASSERT_TRUE(companion());
    EXPECT_EQ(companion()->m_belongs, 7);
    EXPECT_FLOAT_EQ(companion()->health, 30);
    beside_the_boss();
    ASSERT_TRUE(at(1, 3));
    EXPECT_EQ(companion()->m_belongs, 7);
    Creature* b = as_creature(boss());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->input_lock, 1);
    for (int i = 0; i < 16 * 39; ++i) frame();
    EXPECT_EQ(b->input_lock, 1) << "asleep at 39 s";
    for (int i = 0; i < 16 * 2; ++i) frame();
    EXPECT_EQ(b->input_lock, 0) << "awake after 40 s";
}

// The won fight: the biography's entry of type 5, value 6; then the time scale falls by 0.5 a second to
// 0.6 and stays there while the closing lines play.
TEST_F(FinaleTest, TheWonFightIsWrittenAndClosesInSlowMotion) {
    road(Road::alone);
    m_record.m_state = 1;
    ASSERT_TRUE(at(1, 3));
    // The caption's veil gone, as the interface takes it away once its text has passed.
    sg_kill(g_glass_overlay[0].get());
    g_glass_overlay[0].set(nullptr);
    boss()->destroy();
    ASSERT_TRUE(at(1, 4));
    ASSERT_FALSE(m_profile->m_biography.empty());
    EXPECT_EQ(m_profile->m_biography.back()->m_type, 5);
    EXPECT_EQ(m_profile->m_biography.back()->m_param1, 6);
    CORE_TIMEWRAP = 1;
    float least = 1;
    for (int i = 0; i < 16 && CORE_LOAD_LEVEL.empty(); ++i) {
        frame();
        least = std::min(least, CORE_TIMEWRAP);
        EXPECT_GE(CORE_TIMEWRAP, 0.6f - 0.5f / 16);
    }
    EXPECT_LT(least, 0.9f) << "the closing lines play in slow motion";
}

// Without a boss (gone before its question) the question is asked at a point and still answered: yes
// leads to the peaceful titles, no into a fight whose empty wave is over at once, then the won titles.
class FinaleWithoutBoss : public FinaleTest, public ::testing::WithParamInterface<int> {};

TEST_P(FinaleWithoutBoss, TheQuestionIsStillAnswered) {
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    ASSERT_TRUE(boss());
    boss()->destroy();
    sg_kill(boss());
    world()->purge_dead();
    frame();
    EXPECT_FALSE(LINK7.get());
    m_question.answer(GetParam());
    ASSERT_TRUE(until([] { return !CORE_LOAD_LEVEL.empty(); }, 16 * 90))
        << m_record.m_state << ":" << m_record.m_step;
    EXPECT_EQ(CORE_LOAD_LEVEL, GetParam() == 2 ? "TITRI2.seria" : "TITRI1.seria");
}

INSTANTIATE_TEST_SUITE_P(Finale, FinaleWithoutBoss, ::testing::Values(2, 4));

} // namespace

} // namespace finale_test
