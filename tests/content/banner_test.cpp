// The pilot banner: the emblem by rank, faction or player number, the eagle and the chains of medals by
// grade, where they go in the level, and when no banner is made.
#include "content_world.h"

#include "actors/npc.h"
#include "content/banner.h"
#include "core/mesh.h"
#include "core/players.h"
#include "physics/joint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace banner_test {

using content_test::ContentTest;

namespace {

// The medal counts of the eagle's three chains, in the order they hang on it.
std::array<int, 3> chains(Body* eagle) {
    // A chain is known by the point on the eagle where its first joint is fixed, so the place of
    // an anchor here is also the index of that chain's count in the result and in the tables'
    // medals.
    static const Vec2 anchors[3] = {Vec2(0, 0), Vec2(-3, -8), Vec2(-3, 8)};
    std::array<int, 3> out{0, 0, 0};
    for (Joint* j : eagle->m_joints)
        for (int k = 0; k < 3; ++k) {
            if (!(j->m_shift_a == anchors[k])) continue;
            // Walks down one chain: the last joint of a medal leads to the next, and a medal
            // without joints ends it. For rank 5 the three walks count 1, 2 and 2. An anchor
            // without a joint keeps its 0.
            for (Body* medal = as_body(j->m_b.get()); medal;
                 medal = medal->m_joints.empty() ? nullptr : as_body(medal->m_joints.back()->m_b.get()))
                ++out[size_t(k)];
        }
    return out;
}

// Null when the machine was given no eagle, which is what the table rows starting with -1 expect.
// The callers check for it before chains, which reads the eagle's joints straight away.
Body* eagle_of(Floater* machine) {
    return as_body(machine->m_banner.get());
}

// The faction goes in through m_belongs, from which make_banner picks the emblem when there is no
// profile. The body stands in layer 0, so the draw order of its eagle can be read there.
NPC* pilot(float x, int faction) {
    NPC* npc = new NPC();
    npc->set_shape(x, 0, 40, 30, 1, 0, -1);
    npc->m_belongs = faction;
    sg_add(npc, 0);
    return npc;
}

} // namespace

// Here the rank in the profile decides both emblem and medals: the level argument stays 0, yet
// rank 10 still brings three chains of four. The rows share one profile, and the row without a
// rank entry runs first, before any row has called history.
TEST_F(ContentTest, ThePlayersEmblemAndMedalsFollowTheRank) {
    struct Case {
        int rank; // -1: no rank entry
        const char* emblem;
        std::array<int, 3> medals; // {-1, ...}: no eagle
    } cases[] = {
        {-1, "pic_empty", {-1, 0, 0}},
        {0, "pic_empty", {-1, 0, 0}},
        {1, "pic_hunter", {-1, 0, 0}},
        {2, "pic_nuker", {-1, 0, 0}},
        {3, "pic_gaush", {1, 1, 1}},
        {4, "pic_obergaush", {2, 1, 1}},
        {5, "pic_gaiadjava", {1, 2, 2}},
        {6, "pic_batur", {2, 2, 2}},
        {7, "pic_tarhan", {3, 2, 2}},
        {8, "pic_noion", {2, 3, 3}},
        {9, "pic_seneshal", {3, 3, 3}},
        {10, "pic_immortal2", {4, 4, 4}},
        // A rank past the table keeps the emblem the machine had and wears the medals of rank 10.
        {11, "pic_empty", {4, 4, 4}},
        {-3, "pic_empty", {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        PC* pc = player(float(c.rank) * 100, 0);
        if (c.rank != -1) history(3, c.rank);
        ASSERT_TRUE(make_banner(pc, m_profile, 0, nullptr));
        // The emblem's name is kept on the machine and is also the animation of the picture made
        // for it, so both must agree.
        EXPECT_EQ(pc->m_smile_family, c.emblem);
        Body* picture = as_body(pc->m_smile.get());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->m_animationname, c.emblem);
        Body* eagle = eagle_of(pc);
        if (c.medals[0] < 0) {
            EXPECT_EQ(eagle, nullptr);
            continue;
        }
        ASSERT_TRUE(eagle);
        EXPECT_EQ(chains(eagle), c.medals);
    }
}

// With no profile the level argument sets the grade. It is held at both ends: level 12 wears the
// same 3, 3, 3 as level 9, and level -4 has no eagle, as level 0 has none.
TEST_F(ContentTest, AComputerPilotsEmblemIsItsFactionAndItsGradeItsLevel) {
    struct Case {
        int faction;
        int level;
        const char* emblem;
        std::array<int, 3> medals;
    } cases[] = {
        {0, 0, "pic_scull_red", {-1, 0, 0}},
        {1, 1, "pic_skull_black", {1, 0, 0}},
        {2, 2, "pic_gaiar", {0, 1, 1}},
        {3, 5, "pic_melka", {1, 2, 2}},
        {4, 9, "pic_kadish", {3, 3, 3}},
        {5, 12, "pic_kelete", {3, 3, 3}},
        {6, -4, "pic_white", {-1, 0, 0}},
        {7, 3, "pic_empty", {1, 1, 1}},
        // A faction past the table keeps the emblem the machine was built with.
        {9, 2, "pic_melka", {0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faction);
        NPC* npc = pilot(float(c.faction) * 100, c.faction);
        ASSERT_TRUE(make_banner(npc, nullptr, c.level, nullptr));
        EXPECT_EQ(npc->m_smile_family, c.emblem);
        Body* eagle = eagle_of(npc);
        if (c.medals[0] < 0) {
            EXPECT_EQ(eagle, nullptr);
            continue;
        }
        ASSERT_TRUE(eagle);
        // A chain with no medals still counts 0: the eagle has no joint at its anchor.
        std::array<int, 3> seen = chains(eagle);
        EXPECT_EQ(seen, c.medals);
    }
}

// Rank 10 gives the longest chains, so sizes and links can be followed over four medals. The plate
// joins m_armour before the banner is made, because the eagle's place in the layer is taken from
// it.
TEST_F(ContentTest, TheEagleAndAChainOfMedals) {
    PC* pc = player(50, 20);
    history(3, 10);
    Body* plate = m_world.add(50, 40, 30, 5, 1);
    pc->m_armour.emplace_back(plate);
    ASSERT_TRUE(make_banner(pc, m_profile, 0, nullptr));
    Body* eagle = eagle_of(pc);
    ASSERT_TRUE(eagle);
    EXPECT_EQ(eagle->m_spritename, "pic_eagle");
    EXPECT_EQ(eagle->m_spritename_glare, "pic_eagle");
    EXPECT_EQ(eagle->m_owner.get(), pc);
    EXPECT_FALSE(eagle->m_savable);
    EXPECT_EQ(eagle->m_layer, 0);
    EXPECT_EQ(eagle->m_collisions, 5);
    EXPECT_FLOAT_EQ(eagle->m_dump, 2 * eagle->m_mass);
    EXPECT_NEAR(eagle->position().y, 40, 1e-3f);
    // The machine keeps the eagle's joint.
    Joint* hold = pc->m_joints.back();
    EXPECT_EQ(hold->m_b.get(), eagle);
    EXPECT_EQ(hold->m_type, 2);
    EXPECT_EQ(hold->m_radius, 25);
    EXPECT_EQ(hold->m_fake, 1);
    EXPECT_EQ(hold->m_necess, 1);
    // Drawn beneath the machine's first plate, each medal beneath the one it hangs from.
    std::vector<Node*> order = layer();
    // A node's index in the layer as it stood after the banner was made; a lower index is drawn
    // earlier, so beneath. A node that is not in the layer gets the layer's size.
    auto at = [&](Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_EQ(at(eagle) + 1, at(plate));

    // The first chain: four medals from 0.75 up by a sixteenth.
    Joint* first = eagle->m_joints.front();
    // The joint to the machine is in the machine's list, not the eagle's, so the front of the
    // eagle's own list is already a chain, the one at the centre anchor.
    EXPECT_EQ(first->m_shift_a, Vec2(0, 0));
    EXPECT_EQ(first->m_shift_b, Vec2(-6, 0));
    EXPECT_EQ(first->m_type, 5);
    EXPECT_EQ(first->m_radius, 2);
    const float scales[4] = {0.75f, 0.8125f, 0.875f, 0.9375f};
    Body* previous = eagle;
    Body* medal = as_body(first->m_b.get());
    for (int j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        ASSERT_TRUE(medal);
        Bonus* m = as_bonus(medal);
        ASSERT_TRUE(m);
        EXPECT_FLOAT_EQ(m->m_scale_x, scales[j]);
        EXPECT_FLOAT_EQ(m->m_scale_y, scales[j]);
        // Size follows scale: the last medal, at 0.9375, is 11.25 wide and 14.0625 high.
        EXPECT_NEAR(m->m_mesh->m_width, 12 * scales[j], 0.01f);
        EXPECT_NEAR(m->m_mesh->m_height, 15 * scales[j], 0.01f);
        EXPECT_EQ(m->m_type, 0x100001);
        EXPECT_EQ(m->m_itemcode, 118);
        EXPECT_EQ(m->m_spritename, "pic_medal");
        EXPECT_FALSE(m->m_savable);
        EXPECT_EQ(m->m_owner.get(), pc);
        EXPECT_FLOAT_EQ(m->m_dump, 1.5f * m->m_mass);
        EXPECT_LT(at(medal), at(previous)) << "beneath the body it hangs from";
        // The first medal hangs by the eagle's joint, checked above. Each later one hangs by a
        // joint of the medal before it, with a length set by its own scale: 6.5, 7 and 7.5.
        if (j > 0) {
            Joint* link = previous->m_joints.back();
            EXPECT_EQ(link->m_type, 2);
            EXPECT_FLOAT_EQ(link->m_radius, 8 * scales[j]);
        }
        previous = medal;
        medal = medal->m_joints.empty() ? nullptr : as_body(medal->m_joints.back()->m_b.get());
    }
    EXPECT_EQ(medal, nullptr);
    // The first medal's size in plain numbers, apart from the scales table: 12 and 15 times 0.75.
    EXPECT_NEAR(as_body(first->m_b.get())->m_mesh->m_width, 9, 0.01f);
    EXPECT_NEAR(as_body(first->m_b.get())->m_mesh->m_height, 11.25f, 0.01f);
}

// With no armour to go beneath, the eagle takes its place from the sibling passed in. Level 3 is
// used because level 0 would make no eagle.
TEST_F(ContentTest, AMachineWithoutPartsPutsItsEagleBeforeTheSibling) {
    NPC* npc = pilot(0, 1);
    Body* sibling = m_world.add(0, 100, 10, 10, 0);
    ASSERT_TRUE(make_banner(npc, nullptr, 3, sibling));
    std::vector<Node*> order = layer();
    auto at = [&](Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_EQ(at(eagle_of(npc)) + 1, at(sibling));
    // A creature that is no machine carries its emblem and nothing more.
    Body* plain = m_world.add(200, 0, 20, 20, 1);
    // Level 9 would give a pilot three chains of three, so the empty joint list below comes from
    // the kind of body and not from its grade.
    plain->m_belongs = 2;
    ASSERT_TRUE(make_banner(plain, nullptr, 9, nullptr));
    EXPECT_EQ(plain->m_smile_family, "pic_gaiar");
    EXPECT_TRUE(plain->m_joints.empty());
}

// Level 0 keeps the eagle out of it. Between the two calls just the faction changes, from 4 to 5,
// so the new picture must come from the second call.
TEST_F(ContentTest, ANewBannerReplacesTheOldPicture) {
    NPC* npc = pilot(0, 4);
    ASSERT_TRUE(make_banner(npc, nullptr, 0, nullptr));
    Body* old = as_body(npc->m_smile.get());
    ASSERT_TRUE(old);
    EXPECT_EQ(old->m_layer, 0);
    EXPECT_TRUE(old->is_static());
    EXPECT_EQ(old->m_fxwidth, 10);
    EXPECT_EQ(old->m_fxwidth_opacity, 0.25f);
    EXPECT_EQ(old->m_ambient, 1);
    EXPECT_EQ(npc->m_smile_ttl, 9999);
    npc->m_belongs = 5;
    ASSERT_TRUE(make_banner(npc, nullptr, 0, nullptr));
    // The old picture is still read after it was replaced: killing marks the body with -1 and does
    // not free it within the call.
    EXPECT_EQ(old->m_active, -1) << "killed";
    EXPECT_NE(npc->m_smile.get(), old);
    EXPECT_EQ(as_body(npc->m_smile.get())->m_animationname, "pic_kelete");
}

TEST_F(ContentTest, NoBannerWithPicturesOrEffectsSwitchedDownOrAnEmptyEmblem) {
    NPC* npc = pilot(0, 1);
    EXPECT_FALSE(make_banner(nullptr, nullptr, 3, nullptr));
    CORE_FX = 0.49f;
    EXPECT_FALSE(make_banner(npc, nullptr, 3, nullptr));
    EXPECT_TRUE(npc->m_smile.is_null());
    // The family the machine was built with is still there, not faction 1's pic_skull_black: a
    // refused call returns before it changes the emblem.
    EXPECT_EQ(npc->m_smile_family, "pic_melka");
    // 0.5 is the lowest effects level tried that allows a banner. It is set before the pictures
    // are switched off, so that the next refusal has that one cause.
    CORE_FX = 0.5f;
    GFX_RENDER_PICTA = false;
    EXPECT_FALSE(make_banner(npc, nullptr, 3, nullptr));
    GFX_RENDER_PICTA = true;
    EXPECT_TRUE(make_banner(npc, nullptr, 3, nullptr));
    EXPECT_FALSE(npc->m_smile.is_null());
    // An emblem that comes out empty: a machine of a faction past the table with none of its own.
    NPC* bare = pilot(100, 9);
    bare->m_smile_family.clear();
    // Counted after the bare pilot is added, so a difference could only come from the refused
    // call.
    const size_t before = layer().size();
    EXPECT_FALSE(make_banner(bare, nullptr, 3, nullptr));
    EXPECT_EQ(layer().size(), before);
}

TEST_F(ContentTest, InAGameOfSeveralPlayersTheEmblemIsThePlayersNumber) {
    static const char* level = "ARIA.seria";
    // The hook reads the static variable at each call, so assigning level further down moves the
    // game to the menu without a new hook.
    g_application_hooks.current_level = [] { return level; };
    PC* pc = player();
    history(3, 4);
    // One player: the rank's emblem.
    m_pm.activate_slot(0, nullptr);
    ASSERT_TRUE(make_banner(pc, m_profile, 0, nullptr));
    EXPECT_EQ(pc->m_smile_family, "pic_obergaush");
    m_pm.set_slot(1, new Profile());
    m_pm.activate_slot(1, nullptr);
    // The number is one more than the rows in g_players: no rows give pic_1 and three give pic_4.
    // With four or five rows there is no number left and the emblem is pic_obergaush.
    for (size_t rows = 0; rows < 6; ++rows) {
        SCOPED_TRACE(rows);
        g_players.resize(rows);
        ASSERT_TRUE(make_banner(pc, m_profile, 0, nullptr));
        const std::string numbers[4] = {"pic_1", "pic_2", "pic_3", "pic_4"};
        EXPECT_EQ(pc->m_smile_family, rows < 4 ? numbers[rows] : "pic_obergaush");
        // Puts the rank's emblem back, so that no number from one pass is left on the machine for
        // the next.
        pc->m_smile_family = "pic_obergaush";
    }
    // In the menu the rank shows.
    level = "MENUE.seria";
    // Two slots are still active, and one row gave pic_2 above, so the level's name alone makes
    // the difference here.
    g_players.resize(1);
    ASSERT_TRUE(make_banner(pc, m_profile, 0, nullptr));
    EXPECT_EQ(pc->m_smile_family, "pic_obergaush");
}

} // namespace banner_test
