// The fight's line-up: where the players and the extra fighters stand on the circle, which side and team
// each joins, the lamps of the players' sides, and the stage lists it fills.
#include "scenario/line_up.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "actors/npc.h"
#include "actors/pc.h"
#include "core/players.h"
#include "core/stage.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace line_up_test {

namespace {

// The number the saved-player loader was asked for, per call.
std::vector<int> g_numbers;

// Stands in for the saved-player loader through g_fighter_hooks. It notes the number it was asked
// for, so a test can check which profiles were requested and in what order, then builds a plain
// player at the given place.
Node* load_saved(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int number) {
    g_numbers.push_back(number);
    // No lamp of its own: the tests look at the team lamps.
    return Create_player(at, profile, 200, 0, 0, sibling, 1, 0, 0);
}

// Compares by pointer, so it finds this very node and not merely one of the same kind.
bool holds(const std::vector<Link>& list, Node* node) {
    for (const Link& l : list)
        if (l.get() == node) return true;
    return false;
}

} // namespace

class LineUpTest : public content_test::ContentTest {
  protected:
    // g_numbers belongs to the namespace and outlives a test, so it is emptied here; otherwise the
    // numbers of an earlier test would still stand in it.
    LineUpTest() {
        g_numbers.clear();
        g_fighter_hooks.load_player = load_saved;
    }
    // Makes `count` active profiles.
    void profiles(int count) {
        // Fills slots 0 to count - 1. The loader is later asked for one-based numbers, so slots 0
        // and 1 come back as 1 and 2.
        for (int i = 0; i < count; ++i) {
            m_pm.set_slot(i, new Profile());
            m_pm.activate_slot(i, nullptr);
        }
    }
    // The lamp colour a fighter carries, or 0 without one.
    unsigned lamp_of(Node* fighter) {
        // A lamp is a separate body on the layer whose owner is the fighter. The fighter itself is
        // passed over, and a glow colour of -1 counts as no lamp.
        for (Node* n : layer())
            if (Body* b = as_body(n);
                b && b != fighter && b->m_owner.get() == fighter && b->m_glowcolor != -1)
                return unsigned(b->m_glowcolor);
        return 0;
    }
    // Keeps the order of the stage list, so an index tells players and extra fighters apart.
    std::vector<Node*> fighters() {
        std::vector<Node*> out;
        for (const Link& l : stage_fighters()) out.push_back(l.get());
        return out;
    }
    test_support::FreshLevel m_fresh;
};

TEST_F(LineUpTest, ALonePlayerStandsOppositeOnTheSecondSide) {
    profiles(1);
    Body centre;
    centre.set_shape(100, 50, 10, 10, 0, 0, -1);
    // With the centre at (100, 50) and a radius of 200, the opposite place is x = 100 - 200 = -100
    // at the same height.
    line_up_fighters(&centre, 200, nullptr, false, true, 0, 1, 0, 3, 0, 0, 0, "copter_grunt", false);
    ASSERT_EQ(stage_fighters().size(), 1u);
    Body* player = as_body(stage_fighters()[0].get());
    ASSERT_TRUE(player && is_a(player, PC::CODE));
    EXPECT_NEAR(player->position().x, 100 - 200, 0.5f);
    EXPECT_NEAR(player->position().y, 50, 0.5f);
    EXPECT_EQ(lamp_of(player), LAMP_SECOND_SIDE);
    EXPECT_TRUE(holds(stage_team_b(), player));
    EXPECT_TRUE(stage_team_a().empty());
    ASSERT_EQ(g_players.size(), 1u);
    EXPECT_EQ(g_players[0].m_creature.get(), player);
    ASSERT_EQ(stage_spots().size(), 1u);
    EXPECT_NEAR(as_body(stage_spots()[0].get())->position().x, -100, 0.5f);
    EXPECT_EQ(INT3, 1);
}

TEST_F(LineUpTest, WithExtraFightersEveryPlayerIsOnTheFirstSide) {
    profiles(2);
    // Two extra fighters of rank 10 and kind 0, with m_belongs 3 and two plates each; the players
    // come before them in the list. Without a centre body the circle lies around the origin.
    line_up_fighters(nullptr, 300, nullptr, true, true, 2, 10, 0, 3, 0, 190, 2, "copter_grunt", true);
    const std::vector<Node*> all = fighters();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(g_numbers, (std::vector<int>{1, 2}));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(is_a(all[i], PC::CODE));
        EXPECT_EQ(lamp_of(all[i]), LAMP_FIRST_SIDE);
        EXPECT_TRUE(holds(stage_team_a(), all[i]));
    }
    for (int i = 2; i < 4; ++i) {
        SCOPED_TRACE(i);
        NPC* grunt = dynamic_cast<NPC*>(all[i]);
        ASSERT_TRUE(grunt);
        EXPECT_EQ(grunt->m_belongs, 3);
        EXPECT_EQ(grunt->m_armour.size(), 2u);
        EXPECT_EQ(lamp_of(grunt), 0u) << "extra fighters carry no lamp";
        EXPECT_TRUE(holds(stage_team_b(), grunt));
    }
    EXPECT_EQ(g_players.size(), 2u);
    EXPECT_EQ(stage_spots().size(), 4u);
    // Every spot lies on the circle.
    for (const Link& l : stage_spots()) {
        const Vec2 p = as_body(l.get())->position();
        EXPECT_NEAR(std::hypot(p.x, p.y), 300, 0.5f);
    }
}

TEST_F(LineUpTest, WithoutExtraFightersThePlayersSplitIntoTwoSides) {
    profiles(3);
    line_up_fighters(nullptr, 100, nullptr, false, true, 0, 1, 0, 3, 0, 0, 0, "copter_grunt", false);
    const std::vector<Node*> all = fighters();
    ASSERT_EQ(all.size(), 3u);
    // The first side takes half the players, rounded down: three split into 1 and 2, which is also
    // why a lone player lands on the second side.
    EXPECT_EQ(lamp_of(all[0]), LAMP_FIRST_SIDE);
    EXPECT_EQ(lamp_of(all[1]), LAMP_SECOND_SIDE);
    EXPECT_EQ(lamp_of(all[2]), LAMP_SECOND_SIDE);
    EXPECT_EQ(stage_team_a().size(), 1u);
    EXPECT_EQ(stage_team_b().size(), 2u);
    // Without teams there are no lamps and everyone is in the first team.
    test_support::FreshLevel::renew();
    // The profiles outlive the renewed level, so the same three players line up again, this time
    // with the teams switched off.
    line_up_fighters(nullptr, 100, nullptr, false, false, 0, 1, 0, 3, 0, 0, 0, "copter_grunt", false);
    for (Node* f : fighters()) EXPECT_EQ(lamp_of(f), 0u);
    EXPECT_EQ(stage_team_a().size(), 3u);
    EXPECT_TRUE(stage_team_b().empty());
}

TEST_F(LineUpTest, PlacesOfAnUnknownKindStayEmptyAndNobodyStillSetsTheStage) {
    line_up_fighters(nullptr, 100, nullptr, false, true, 0, 1, 0, 3, 0, 0, 0, "copter_grunt", false);
    EXPECT_TRUE(stage_fighters().empty());
    EXPECT_TRUE(stage_spots().empty());
    EXPECT_EQ(INT3, 1);

    // Cleared so that the check after the next call proves that this call sets it again.
    INT3 = 0;
    // Asks for two fighters of kind 5, for which no fighter is made.
    line_up_fighters(nullptr, 100, nullptr, false, true, 2, 1, 5, 3, 0, 0, 0, "copter_grunt", false);
    EXPECT_TRUE(stage_fighters().empty());
    EXPECT_TRUE(stage_spots().empty()) << "the markers stay in the level but join no list";
    EXPECT_EQ(INT3, 1);

    // Kind 1 does make a machine: it takes the rank 3 as its level, but carries 7 in m_belongs
    // instead of the 3 passed in, and it is not entered among the players.
    line_up_fighters(nullptr, 100, nullptr, false, true, 1, 3, 1, 3, 0, 0, 0, "copter_grunt", false);
    ASSERT_EQ(stage_fighters().size(), 1u);
    Body* machine = as_body(stage_fighters()[0].get());
    ASSERT_TRUE(machine);
    EXPECT_EQ(machine->m_belongs, 7);
    EXPECT_FLOAT_EQ(machine->m_level, 3);
    EXPECT_TRUE(g_players.empty());
}

} // namespace line_up_test
