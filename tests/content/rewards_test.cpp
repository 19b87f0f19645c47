// Rewards and insignia with scripted draws: what a bonus, random throwables and random rewards hand to a
// machine (and what becomes of an item it refuses), the new-weapon walk through a family, the rank
// banners and ribbons by rank and record, and the crest on a creature.
#include "content_world.h"

#include "actors/engine_services.h"
#include "actors/flag.h"
#include "content/rewards.h"
#include "physics/joint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace rewards_test {

using content_test::ContentTest;

namespace {

int code_of(const Link& l) {
    Bonus* b = as_bonus(l.get());
    return b ? b->m_itemcode : 0;
}

std::vector<int> codes(const std::vector<Link>& list) {
    std::vector<int> out;
    for (const Link& l : list) out.push_back(code_of(l));
    return out;
}

// The machine's panel holds twelve items: it takes no more.
void fill_panel() {
    g_interface_hooks.panel_item_count = [](Profile*) { return Floater::MAX_ITEMS; };
}

} // namespace

TEST_F(ContentTest, TheThrowablesOfEachTier) {
    struct Case {
        int tier;
        std::vector<int> ids; // by draw 0, 1, ...
    } cases[] = {{0, {48, 49, 46}},     {1, {49, 52, 50, 46}},  {2, {50, 51, 47, 46}},
                 {3, {51, 50, 53, 47}}, {-1, {51, 50, 53, 47}}, {9, {51, 50, 53, 47}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tier);
        PC* pc = player();
        ScriptedDraws draws;
        for (size_t k = 0; k < c.ids.size(); ++k) draws.push(double(k));
        give_random_throwables(pc, c.tier, int(c.ids.size()));
        EXPECT_EQ(draws.draws(), int(c.ids.size())) << "one draw per item";
        EXPECT_EQ(codes(pc->m_items), c.ids);
        for (const Link& l : pc->m_items) EXPECT_EQ(as_body(l.get())->holder(), pc) << "worn by the machine";
    }
}

TEST_F(ContentTest, ThrowablesGoToMachinesOnlyAndARefusedOneIsGone) {
    PC* pc = player();
    give_random_throwables(nullptr, 0, 3);
    give_random_throwables(pc, 0, 0);
    give_random_throwables(pc, 0, -2);
    Body* wall = m_world.add(0, 100, 10, 10, 0);
    give_random_throwables(wall, 0, 2);
    EXPECT_TRUE(pc->m_items.empty());
    // A full machine takes none: the items are nobody's and are not kept anywhere (the leak check of the
    // sanitized build sees one that is).
    fill_panel();
    const size_t before = layer().size();
    give_random_throwables(pc, 2, 4);
    EXPECT_TRUE(pc->m_items.empty());
    EXPECT_EQ(layer().size(), before);
}

TEST_F(ContentTest, ABonusIsHandedToTheMachineOrLeftBesideIt) {
    EXPECT_EQ(give_bonus(44, nullptr), nullptr);
    PC* pc = player(200, 50);
    EXPECT_EQ(give_bonus(0, m_profile), nullptr);
    EXPECT_EQ(give_bonus(40, m_profile), nullptr) << "an id that builds nothing";
    Body* potion = give_bonus(44, m_profile);
    ASSERT_TRUE(potion);
    EXPECT_EQ(potion->holder(), pc);
    EXPECT_EQ(codes(pc->m_items), std::vector<int>{44});
    EXPECT_EQ(potion->m_owner.get(), pc);

    // A machine that cannot take it: the paid reward lies in the level beside the machine, nobody's.
    fill_panel();
    Body* gem = give_bonus(36, m_profile);
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->holder(), g_sg->world());
    EXPECT_TRUE(gem->m_owner.is_null());
    EXPECT_EQ(gem->position(), pc->position());
    std::vector<Node*> order = layer();
    auto at = [&](Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_EQ(at(gem) + 1, at(pc)) << "drawn just beneath the machine";
    EXPECT_EQ(pc->m_items.size(), 1u);

    // No machine: nothing.
    m_profile->m_pilot.set(nullptr);
    EXPECT_EQ(give_bonus(44, m_profile), nullptr);
}

TEST_F(ContentTest, ANewWeaponWalksItsFamilyFromADrawnPlaceAndWrapsRound) {
    PC* pc = player(-40, 30);
    // Family 2 (217..220) from place 3: 220 first, then round to 217.
    m_profile->m_weapon_lock = uint64_t(1) << (220 - 198);
    ScriptedDraws draws;
    draws.push(2);
    draws.push(3);
    const size_t before = layer().size();
    Body* weapon = give_random_reward(0, m_profile);
    ASSERT_TRUE(weapon);
    EXPECT_EQ(as_bonus(weapon)->m_itemcode, 217);
    EXPECT_EQ(m_profile->m_weapon_lock, (uint64_t(1) << (220 - 198)) | (uint64_t(1) << (217 - 198)));
    EXPECT_TRUE(pc->m_weapons.empty()) << "the new weapon lies where the machine is";
    EXPECT_EQ(weapon->holder(), g_sg->world());
    EXPECT_GT(layer().size(), before);

    // A family whose every weapon is unlocked gives nothing, though the others still hold some.
    for (int id = 226; id <= 236; ++id) m_profile->m_weapon_lock |= uint64_t(1) << (id - 198);
    const uint64_t mask = m_profile->m_weapon_lock;
    draws.push(3);
    draws.push(5);
    EXPECT_EQ(give_random_reward(0, m_profile), nullptr);
    EXPECT_EQ(m_profile->m_weapon_lock, mask);
    // A grade below 0 is a new weapon too: family 0 (199..205) from its first id.
    draws.push(0);
    draws.push(0);
    Body* first = give_random_reward(-1, m_profile);
    ASSERT_TRUE(first);
    EXPECT_EQ(as_bonus(first)->m_itemcode, 199);
}

TEST_F(ContentTest, ConsumableAndGemRewards) {
    EXPECT_EQ(give_random_reward(1, nullptr), nullptr);
    PC* pc = player();
    struct Case {
        int grade;
        double draw;
        int id;
    } cases[] = {
        {1, 0, 45},
        {1, 1, 47},
        {1, 2, 44},
        {1, 3, 46},
        // Gems: the colour is the whole part of a draw from 0 to 4, so amethyst only for exactly 4.
        {2, 0, 24},
        {2, 3.99, 27},
        {3, 1.5, 30},
        {4, 4.0, 38},
        {7, 0.2, 34}, // above 4: a large gem
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.grade) + " " + std::to_string(c.draw));
        ScriptedDraws draws;
        draws.push(c.draw);
        Body* item = give_random_reward(c.grade, m_profile);
        ASSERT_TRUE(item);
        EXPECT_EQ(as_bonus(item)->m_itemcode, c.id);
        EXPECT_EQ(item->holder(), pc);
        EXPECT_EQ(code_of(pc->m_items.back()), c.id);
    }
    // A refused consumable stays in the level beside the machine.
    fill_panel();
    ScriptedDraws draws;
    draws.push(2);
    Body* potion = give_random_reward(1, m_profile);
    ASSERT_TRUE(potion);
    EXPECT_EQ(potion->holder(), g_sg->world());
}

TEST_F(ContentTest, RankBannersAndRibbonsByRankAndRecord) {
    struct Case {
        int rank; // -1: no rank entry
        int v;    // -99: no record entry
        std::vector<int> flags;
    } cases[] = {
        {-1, -99, {}},
        {-1, 1, {156}}, // no rank: 0, and 0 <= v
        {-1, 0, {}},    // ceil(0 / 2) is 0: no ribbon
        {0, 3, {156}},
        {1, 1, {127}}, // 2 x 1 > 1: no ribbon
        {1, 2, {127, 157}},
        {3, 6, {129, 162}},
        {4, 7, {130}},
        {5, 3, {131, 158}}, // from rank 5 one ribbon whatever the record
        {5, 10, {131, 158, 158}},
        {6, 12, {132, 160, 160}},
        {7, 1, {133, 160}},
        {8, 16, {134, 161, 161}},
        {9, 2, {135, 163}},
        // Rank 10: two banners, each ribbon twice.
        {10, 5, {136, 136, 164, 164}},
        {10, 20, {136, 136, 164, 164, 164, 164}},
        // A rank out of the saved history's range counts as the nearest rank.
        {12, 5, {136, 136, 164, 164}},
        {-4, 2, {156}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rank) + " " + std::to_string(c.v));
        PC* pc = player(float(c.rank) * 100, 0);
        if (c.rank != -1) history(3, c.rank);
        if (c.v != -99) history(4, c.v);
        EXPECT_TRUE(dress_by_rank(m_profile, nullptr));
        EXPECT_EQ(codes(pc->m_flags), c.flags);
        for (const Link& l : pc->m_flags) EXPECT_TRUE(as_flag(l.get()));
    }
}

TEST_F(ContentTest, TheSecondBannerOfRankTenHangsHeavier) {
    PC* pc = player();
    history(3, 10);
    ScriptedDraws draws;
    draws.push(0.75);
    ASSERT_TRUE(dress_by_rank(m_profile, nullptr));
    ASSERT_EQ(pc->m_flags.size(), 2u);
    Body* first = as_body(pc->m_flags[0].get());
    Body* second = as_body(pc->m_flags[1].get());
    EXPECT_FLOAT_EQ(second->m_dump, first->m_dump + 0.75f * second->m_mass);
}

TEST_F(ContentTest, InsigniaArePartOfTheEffectsDetail) {
    PC* pc = player();
    history(3, 4);
    history(4, 9);
    EXPECT_FALSE(dress_by_rank(nullptr, nullptr));
    CORE_FX = 0.29f;
    EXPECT_FALSE(dress_by_rank(m_profile, nullptr));
    EXPECT_TRUE(pc->m_flags.empty());
    CORE_FX = 0.3f;
    EXPECT_TRUE(dress_by_rank(m_profile, nullptr));
    EXPECT_EQ(codes(pc->m_flags), (std::vector<int>{130, 162}));
    m_profile->m_pilot.set(nullptr);
    EXPECT_FALSE(dress_by_rank(m_profile, nullptr));
}

TEST_F(ContentTest, CrestsOfFeathersAndTheBannerStrip) {
    const Vec2 anchor(0, -12);
    attach_crest(nullptr, anchor, 0);

    struct Case {
        int type;
        size_t holder_joints; // the feathers the holder carries
        size_t creature_joints;
    } cases[] = {{0, 6, 1}, {1, 6, 1}, {173, 0, 2}, {7, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Body* creature = m_world.add(100, 50, 40, 30, 1);
        ScriptedDraws draws;
        for (int i = 0; i < 18; ++i) draws.push(1.0);
        attach_crest(creature, anchor, c.type);
        ASSERT_EQ(creature->m_joints.size(), c.creature_joints);
        // The holder comes last, at the anchor.
        Joint* hold = creature->m_joints.back();
        Body* holder = as_body(hold->m_b.get());
        ASSERT_TRUE(holder);
        EXPECT_EQ(hold->m_type, 5);
        EXPECT_EQ(hold->m_radius, 1);
        EXPECT_EQ(hold->m_fake, 0.5f);
        EXPECT_EQ(hold->m_shift_a, anchor);
        EXPECT_EQ(hold->m_renderable, 0.1f);
        EXPECT_NEAR(holder->position().x, 100, 1e-3f);
        EXPECT_NEAR(holder->position().y, 38, 1e-3f);
        EXPECT_EQ(holder->m_layer, 0);
        EXPECT_EQ(holder->m_meta, 2);
        EXPECT_EQ(holder->m_dump, holder->m_mass);
        ASSERT_EQ(holder->m_joints.size(), c.holder_joints);
        for (Joint* j : holder->m_joints) {
            Body* f = as_body(j->m_b.get());
            EXPECT_EQ(f->m_spritename, "pero_red");
            EXPECT_EQ(f->m_scale_x, 1.0f);
            EXPECT_EQ(f->m_ttl, 2.5f);
            EXPECT_EQ(f->m_max_health, 25);
            EXPECT_FLOAT_EQ(f->m_dump, f->m_mass * 3.6f);
            EXPECT_EQ(j->m_type, 2);
            EXPECT_EQ(j->m_radius, 13);
            EXPECT_EQ(j->m_fake, 1);
            EXPECT_EQ(j->m_renderable, 0.3f);
            // A chain's second feather hangs from the first, 13 lower.
            if (c.type == 1) {
                ASSERT_EQ(f->m_joints.size(), 1u);
                Joint* link = f->m_joints.front();
                Body* second = as_body(link->m_b.get());
                EXPECT_EQ(link->m_fake, 0);
                EXPECT_EQ(link->m_radius, 13);
                EXPECT_NEAR(second->position().y - f->position().y, 13, 1e-3f);
            } else {
                EXPECT_TRUE(f->m_joints.empty());
            }
        }
        if (c.type == 173) {
            Joint* strip_joint = creature->m_joints.front();
            Bonus* strip = as_bonus(strip_joint->m_b.get());
            ASSERT_TRUE(strip);
            EXPECT_EQ(strip->m_itemcode, 173);
            EXPECT_EQ(strip_joint->m_type, 5);
            EXPECT_EQ(strip_joint->m_radius, 5);
            EXPECT_EQ(strip_joint->m_shift_a, anchor);
            EXPECT_EQ(strip->m_ttl, 2.5f);
            EXPECT_FLOAT_EQ(strip->m_dump, strip->m_mass * 3.6f);
        }
    }
}

TEST_F(ContentTest, TheBodiesDropTheirCrestsThroughTheHook) {
    EXPECT_EQ(g_builder_hooks.attach_crest, &attach_crest) << "installed at start-up";
}

// A machine carried by another body is outside the world layer, so the catalogue cannot put its banners
// and strips before it and gives none: nothing is weighted, joined or handed over, and nothing is left in
// the level (the sanitized build sees a touched null or a lost body).
TEST_F(ContentTest, InsigniaAndStripsTheLevelCannotTakeAreSkipped) {
    PC* pc = player(0, 0);
    history(3, 10);
    history(4, 20);
    Body* host = m_world.add(300, 0, 60, 60, 1);
    ASSERT_TRUE(g_sg->world()->remove(pc));
    ASSERT_TRUE(host->add(pc, 0));
    const size_t before = layer().size();
    EXPECT_TRUE(dress_by_rank(m_profile, pc));
    EXPECT_TRUE(pc->m_flags.empty());
    EXPECT_TRUE(pc->m_joints.empty());
    EXPECT_EQ(layer().size(), before);

    Body* creature = new Body();
    creature->set_shape(300, 0, 20, 20, 1, 0, -1);
    ASSERT_TRUE(host->add(creature, 0));
    attach_crest(creature, Vec2(0, -8), 173);
    EXPECT_TRUE(creature->m_joints.empty());
    EXPECT_EQ(layer().size(), before);
}

} // namespace rewards_test
