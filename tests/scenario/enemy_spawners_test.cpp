// The enemy spawners: the loadout tables drawn by tier with scripted draws, the decorations by the effects
// detail, the machines the builder makes of them, and the arena opponent's bands.
#include "scenario/enemy_spawners.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "actors/engine_services.h"
#include "actors/npc.h"
#include "actors/polypod.h"
#include "actors/weapon.h"
#include "core/config.h"

#include <gtest/gtest.h>

#include <vector>

namespace enemy_spawners_test {

namespace {

// One row of the loadout test: the table, level and armed flag go in, and the last three numbers
// are the loadout expected back. An expected weapon of 0 means none is given.
struct LoadoutCase {
    const char* what;
    const SpawnTable* table;
    int level;
    bool armed;
    // The order matters, because the values are handed out in the order they are pushed. They may
    // lie past the range: scum at tier 1 gives 201, 0, 184 for the draws 9, 9, 9 just as for 2, 0,
    // 0.
    std::vector<double> draws; // weapon index, plates, armour index
    int weapon, plates, armour;
};

} // namespace

TEST(SpawnTables, TheTierClampsAndTheDrawsPickFromTheKindsLists) {
    const LoadoutCase cases[] = {
        {"scum tier 1, the top of its range", &SCUM_TABLE, 1, true, {2, 0, 0}, 201, 0, 184},
        {"a level of 0 is tier 1", &SCUM_TABLE, 0, true, {9, 9, 9}, 201, 0, 184},
        {"a level of 7 is tier 3", &SCUM_TABLE, 7, true, {9, 4, 3}, 228, 4, 190},
        {"unarmed scum: the weapon is drawn, none given", &SCUM_TABLE, 2, false, {6, 2, 2}, 0, 2, 189},
        {"gunner tier 3", &GUNNER_TABLE, 3, true, {12, 3, 4}, 204, 3, 193},
        {"grunt as gunner", &GRUNT_TABLE, 2, true, {4, 1, 0}, 203, 1, 184},
        {"knight tier 2", &KNIGHT_TABLE, 2, true, {3, 3, 2}, 234, 3, 194},
        {"thug tier 2: always the first entries", &THUG_TABLE, 2, true, {5, 5, 5}, 207, 0, 186},
        {"unarmed thug tier 3", &THUG_TABLE, 3, false, {6, 7, 1}, 0, 7, 193},
        {"vorgal tier 3", &VORGAL_TABLE, 3, true, {2, 4, 2}, 245, 4, 189},
    };
    for (const LoadoutCase& c : cases) {
        // Made anew for each row, so no draw or count is left over from the row before. It is not
        // passed to draw_loadout, so it has to be alive while that call runs.
        ScriptedDraws draws;
        for (double d : c.draws) draws.push(d);
        // The level goes through spawn_tier first, which brings 0 up to 1 and 7 down to 3 before
        // the table is read.
        const SpawnLoadout l = draw_loadout(*c.table, spawn_tier(c.level), c.armed);
        EXPECT_EQ(l.weapon, c.weapon) << c.what;
        EXPECT_EQ(l.plates, c.plates) << c.what;
        EXPECT_EQ(l.armour, c.armour) << c.what;
        // Three draws are used even when no weapon is given. Unarmed scum draws 6, 2, 2: the 6
        // goes to the weapon that is dropped, so plates still get 2 and the armour is 189.
        // Skipping the weapon draw would shift the other two.
        EXPECT_EQ(draws.draws(), 3) << c.what;
    }
}

// The rows sit on both sides of the detail limits. A tier 1 gunner of faction 4 has its two items
// at 0.51, while a tier 3 one has none at 0.5. Some items do not depend on the detail: a tier 2
// grunt of faction 2 keeps 157 at 0.0 and gains 127 at 1.0.
TEST(SpawnTables, DecorationsFollowTheEffectsDetail) {
    struct Case {
        const char* kind;
        int tier, faction;
        float fx;
        std::vector<int> items;
    } cases[] = {
        {"copter_scum", 3, 1, 1.0f, {127, 157}},
        {"copter_scum", 3, 1, 0.6f, {127}},
        {"copter_scum", 1, 1, 0.6f, {}},
        {"copter_scum", 2, 1, 0.5f, {}},
        {"copter_gunner", 1, 4, 0.51f, {144, 143}},
        {"copter_gunner", 3, 4, 0.5f, {}},
        {"copter_grunt", 2, 2, 0.0f, {157}},
        {"copter_grunt", 2, 2, 1.0f, {157, 127}},
        {"copter_grunt", 3, 3, 0.8f, {152, 158}},
        {"copter_grunt", 1, 3, 0.7f, {}},
        {"copter_grunt", 3, 4, 1.0f, {}},
        {"copter_knight", 2, 1, 0.8f, {149, 161}},
        {"copter_knight", 1, 1, 0.7f, {}},
        {"copter_thug", 2, 3, 0.8f, {152, 158}},
        {"copter_thug", 1, 2, 0.8f, {127}},
        {"copter_thug", 3, 4, 1.0f, {}},
    };
    // The vectors are compared whole, so the order of the items counts too: {157, 127} would not
    // match {127, 157}.
    for (const Case& c : cases)
        EXPECT_EQ(spawn_decorations(c.kind, c.tier, c.faction, c.fx), c.items)
            << c.kind << " tier " << c.tier << " faction " << c.faction << " fx " << c.fx;
}

// Pairs of rows pin the edges of the bands, where the edge itself belongs to the lower one: in
// round 8, 0.7 gives tier 2 and 0.71 gives tier 3. Where tier is 0, tier_hi is set instead, as in
// round 7 with 3.
TEST(SpawnTables, TheArenaOpponentComesFromTheRoundsBand) {
    struct Case {
        int r;
        float x;
        int spawner, tier, tier_hi;
    } cases[] = {
        {8, 0.71f, 3, 3, 0}, {8, 0.7f, 3, 2, 0},  {8, 0.1f, 4, 2, 0},  {7, 0.5f, 1, 0, 3},
        {6, 0.05f, 4, 0, 2}, {6, 0.2f, 2, 3, 0},  {5, 0.81f, 2, 3, 0}, {3, 0.36f, 4, 1, 0},
        {3, 0.35f, 0, 3, 0}, {2, 0.75f, 2, 1, 0}, {1, 0.5f, 0, 3, 0},  {1, 0.05f, 0, 1, 0},
    };
    for (const Case& c : cases) {
        const OpponentChoice o = arena_opponent_choice(c.r, c.x);
        EXPECT_EQ(o.spawner, c.spawner) << c.r << " " << c.x;
        EXPECT_EQ(o.tier, c.tier) << c.r << " " << c.x;
        EXPECT_EQ(o.tier_hi, c.tier_hi) << c.r << " " << c.x;
    }
}

namespace {

class SpawnersTest : public content_test::ContentTest {
  protected:
    // Built after the base fixture and destroyed before it, as C++ orders members and bases.
    test_support::FreshLevel m_fresh;
};

} // namespace

TEST_F(SpawnersTest, AGruntIsBuiltArmedScaledDecoratedAndVoiced) {
    // Set before the spawn because the decorations depend on it: at 1.0 a tier 2 grunt of faction
    // 2 gets both 157 and 127, the two flags counted below.
    CORE_FX = 1.0f;
    ScriptedDraws draws;
    for (double d : {7.0, 2.0, 2.0}) draws.push(d); // weapon 228, two plates, armour 189
    NPC* m = spawn_grunt(Vec2(0, 0), 2, 2, nullptr, true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_belongs, 2);
    bool blade = false;
    // The list may hold links that are not a Bonus, which are passed over; one match anywhere is
    // enough.
    for (Link& l : m->m_weapons)
        if (Bonus* b = as_bonus(l.get())) blade = blade || b->m_itemcode == 228;
    EXPECT_TRUE(blade) << "the drawn weapon";
    EXPECT_GE(m->m_armour.size(), 2u);
    EXPECT_EQ(m->m_flags.size(), 2u) << "a flag and a ribbon";
    EXPECT_GE(m->m_tembr, 1.05f);
    EXPECT_LE(m->m_tembr, 1.25f);
    EXPECT_GE(m->m_talkative, 0.93f);
}

TEST_F(SpawnersTest, TheArenaOpponentWithoutARoundIsAScumOfFactionThree) {
    player(0, 0);
    ScriptedDraws draws;
    draws.push(4);   // the faction 3..5
    draws.push(0.5); // x: scum tier 3 in the lowest band
    NPC* m = spawn_arena_opponent(Vec2(200, 0), 0, nullptr, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_belongs, 3);
}

TEST_F(SpawnersTest, TheWheeledMachinesKeepTheirLevelAndHangTogether) {
    // Taken before the spawn, so that new_bodies can tell the machine's parts from what already
    // stood in the layer.
    const std::vector<Node*> before = layer();
    Polypod* copter = spawn_vorgal_firecan(Vec2(0, 0), 7, nullptr);
    ASSERT_NE(copter, nullptr);
    EXPECT_EQ(copter->m_level, 7) << "not clamped";
    EXPECT_EQ(copter->m_arm, 106);
    std::vector<Body*> made = new_bodies(before);
    int links = 0, cans = 0;
    for (Body* b : made) {
        // Each comparison adds 1 or 0, and either chain sprite counts as a link.
        links += b->m_spritename == "chain_small" || b->m_spritename == "chain_small2";
        cans += b->m_spritename == "firecan";
    }
    EXPECT_EQ(links, 5);
    EXPECT_EQ(cans, 1);
    // The counts above would also hold for loose parts; this one checks that they can all be
    // reached from the machine through its joints.
    std::set<Body*> chain = joined(copter, made);
    EXPECT_EQ(chain.size(), 7u) << "the machine, five links and the can";

    // A second snapshot, so the first machine's bodies are not counted among the cannon's.
    const std::vector<Node*> before_cannon = layer();
    Polypod* cannon = build_canon_creature(Vec2(300, 0), 0, nullptr, nullptr);
    ASSERT_NE(cannon, nullptr);
    // The level is kept as given here too, although spawn_tier would turn 0 into 1.
    EXPECT_EQ(cannon->m_level, 0);
    EXPECT_EQ(cannon->m_arm, 105);
    std::vector<Body*> parts = new_bodies(before_cannon);
    EXPECT_EQ(parts.size(), 2u);
    EXPECT_EQ(cannon->m_joints.size(), 2u) << "two joints to the wheel";
}

TEST_F(SpawnersTest, TheTierThreeBoosterCarriesAnAmethystInItsLastWeapon) {
    // Level 2 is the counterpart that must have no gem. The position grows with the level, x = 800
    // and then 1200, which keeps the two machines apart.
    for (int level : {2, 3}) {
        NPC* m = spawn_vorgal_booster(Vec2(400.0f * float(level), 0), level, 1, nullptr);
        ASSERT_NE(m, nullptr) << level;
        // Stops the test before back() is called, which is undefined on an empty list.
        ASSERT_FALSE(m->m_weapons.empty()) << level;
        Weapon* last = as_weapon(m->m_weapons.back().get());
        ASSERT_NE(last, nullptr) << level;
        std::vector<int> gems;
        for (Node* child : last->m_children)
            if (Bonus* b = as_bonus(child); b && (b->m_type & ITEM_GEM)) gems.push_back(b->m_itemcode);
        if (level == 3) {
            // The whole list is compared, so a second gem would fail as well as a missing one.
            EXPECT_EQ(gems, std::vector<int>{33}) << "the amethyst sits in the mace's socket";
            EXPECT_FLOAT_EQ(m->m_halo_harm, 0.3f);
        } else {
            EXPECT_TRUE(gems.empty());
        }
    }
}

} // namespace enemy_spawners_test
