// The fight-list steps: which fighter drop_defeated takes off a list and when, and the healing of
// regen_fighters.
#include "scenario/fight_steps.h"

#include "arena_fighters.h"
#include "../support/fresh_level.h"

#include "actors/npc.h"
#include "core/kernel.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fight_steps_test {

// Finds a fighter by its id in the arena's layer, so a test can ask after one whose object may
// already be freed.
class FightStepsTest : public ArenaFightersTest {
  protected:
    bool still_in_level(int64_t id) {
        for (Node* n : layer())
            if (n->m_iId == id) return true;
        return false;
    }
};

// Each case spoils the middle one of three fighters. The third keeps the list at two after the
// drop, and a list of two or more is what makes the step return true.
TEST_F(FightStepsTest, DropDefeatedTakesOffOneBeatenOrFledFighterACall) {
    struct Case {
        const char* what;
        std::function<void(NPC*)> make;
        bool kill_outside;
        bool dropped_at_once; // else one call later
        bool killed;
    };
    const Case cases[] = {
        {"dead", [](NPC* f) { f->health = 0; }, false, true, false},
        {"without owner", [](NPC* f) { f->m_owner.set(nullptr); }, false, true, false},
        {"fled",
         [](NPC* f) {
             // Phase 7 and the far position are both needed: a fighter that is only outside stays
             // listed when kill_outside is false, as the next test shows.
             f->attack_phase = 7;
             f->position() = f->old_position() = Vec2(900, 0); // beyond the pilots' margin
         },
         false, true, true},
        {"outside, killed first", [](NPC* f) { f->position() = f->old_position() = Vec2(900, 0); }, true,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // STAGE_DROPPED is expected to be exactly 1 in every case, so each one must start from a
        // new level with the count at 0.
        test_support::FreshLevel::renew();
        arena();
        NPC* keep = fighter(-100, 0);
        NPC* beaten = fighter(100, 0);
        // Read now, because purge_dead may free the fighter before the last check.
        const int64_t beaten_id = beaten->m_iId;
        c.make(beaten);
        std::vector<Link> list = {link_to(keep), link_to(beaten), link_to(fighter(0, 100))};
        EXPECT_TRUE(drop_defeated(list, false, c.kill_outside));
        if (c.dropped_at_once) {
            EXPECT_EQ(list.size(), 2u);
            EXPECT_EQ(STAGE_DROPPED, 1);
        } else {
            EXPECT_EQ(list.size(), 3u) << "the killed fighter stays listed this call";
            EXPECT_EQ(STAGE_DROPPED, 0);
            // The outside fighter is only killed by the first call; once the purge has removed it,
            // the second call takes its entry off and counts it.
            world()->purge_dead(); // the frame ends
            EXPECT_TRUE(drop_defeated(list, false, c.kill_outside));
            EXPECT_EQ(list.size(), 2u);
            EXPECT_EQ(STAGE_DROPPED, 1);
        }
        EXPECT_EQ(list[0].get(), keep) << "the others stay in order";
        // A fled fighter leaves the list at once but stays in the level until this purge.
        world()->purge_dead();
        if (c.killed) {
            EXPECT_FALSE(still_in_level(beaten_id)) << "a fled or outside fighter is killed";
        }
    }
}

TEST_F(FightStepsTest, DropDefeatedNeedsTwoFightersAndLeavesHealthyOnesListed) {
    std::vector<Link> none;
    EXPECT_FALSE(drop_defeated(none, true, true));
    std::vector<Link> one = {link_to(fighter(0, 0))};
    EXPECT_FALSE(drop_defeated(one, true, true));
    EXPECT_EQ(one.size(), 1u);
    std::vector<Link> two = {link_to(fighter(0, 0)), link_to(fighter(50, 0))};
    EXPECT_TRUE(drop_defeated(two, true, true));
    EXPECT_EQ(two.size(), 2u);
    EXPECT_EQ(STAGE_DROPPED, 0);
    // Outside the arena but not fleeing, and not asked to kill: it stays.
    static_cast<Body*>(two[1].get())->position() = Vec2(900, 0);
    EXPECT_TRUE(drop_defeated(two, false, false));
    EXPECT_EQ(two.size(), 2u);
    // A dead one of two goes; then one is left and the step says so.
    static_cast<Body*>(two[1].get())->health = 0;
    // True although one fighter is left afterwards: the result tells whether the list held two on
    // entry, so only the next call returns false.
    EXPECT_TRUE(drop_defeated(two, false, false));
    EXPECT_FALSE(drop_defeated(two, false, false));
    EXPECT_EQ(STAGE_DROPPED, 1);
}

TEST_F(FightStepsTest, RegenerationHealsHalfHealthByTheRatePerSecond) {
    NPC* f = fighter(0, 0);
    f->set_health(50);
    // The second link is empty from the start, so the list must shrink from two entries to one.
    std::vector<Link> list = {link_to(f), Link()};
    // The frame time is a global shared with other tests, so it is put back right after the call.
    const float dt_before = g_game_dt;
    g_game_dt = 0.02f;
    regen_fighters(list, 10);
    g_game_dt = dt_before;
    // One frame of 0.02 s at 10 a second adds 0.2, giving 50.2.
    EXPECT_NEAR(f->health, 50 + 10 * 0.02f, 1e-3f);
    EXPECT_EQ(list.size(), 1u) << "empty entries are pruned";
}

} // namespace fight_steps_test
