// The boss prefabs, the worm bosses and the gear rims: the values their builders fix (the order of the
// random draws, the scaled and unscaled sizes, the worm's chain and what its seat carries, the rim's rings
// and the wheel plates' sectors), and that a yard of every boss holds together and moves without a NaN.
#include "content_world.h"

#include "actors/engine_services.h"
#include "actors/human.h"
#include "actors/polypod.h"
#include "content/bosses.h"
#include "core/mesh.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace bosses_test {

using content_test::ContentTest;

namespace {

constexpr float PI_F = 3.14159265358979f;

// Fails on an infinity as well as on a NaN, in either coordinate.
bool finite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Keeps the order of the input. Callers take the first match with at(0), which throws when there
// is none, so a missing piece ends the test instead of reading past the list.
std::vector<Body*> with_sprite(const std::vector<Body*>& bodies, const std::string& sprite) {
    std::vector<Body*> out;
    for (Body* b : bodies)
        if (b->m_spritename == sprite) out.push_back(b);
    return out;
}

// The bodies the parent's own joints hold, in the order of its joint list.
std::vector<Body*> held_by(Body* parent) {
    // Joints whose far end is gone, is not a body or is the parent itself are skipped. A body held
    // by several joints is listed once for each of them, so the size counts joints and not
    // different bodies.
    std::vector<Body*> out;
    for (Joint* j : parent->m_joints)
        if (Body* b = as_body(j->m_b.get()); b && b != parent) out.push_back(b);
    return out;
}

// The first body the parent holds with a joint whose other body is drawn with the sprite (or animation).
Body* held_with(Body* parent, const std::string& look) {
    // With several matches the first in the joint list wins, so the order in which a builder adds
    // joints matters here. Null when nothing matches, which the tests assert on before going
    // further along a chain.
    for (Body* b : held_by(parent))
        if (b->m_spritename == look || b->m_animationname == look) return b;
    return nullptr;
}

// The joints from a to b, in a's list.
std::vector<Joint*> joints_between(Body* a, Body* b) {
    // One-sided: a joint kept in b's list is not found, so the arguments must name the holder
    // first.
    std::vector<Joint*> out;
    for (Joint* j : a->m_joints)
        if (j->m_b.get() == b) out.push_back(j);
    return out;
}

// Every float draw in (0, 0.6) gets the next value 0.01, 0.02, ...; other draws their low end.
class CountingDraws : public RandomScript {
  public:
    // Takes over the global script and remembers the one before it, which the destructor puts
    // back. Such objects must therefore end in the reverse order of their making.
    CountingDraws() : m_previous(g_random_script) { g_random_script = this; }
    ~CountingDraws() override { g_random_script = m_previous; }
    int next_int(int lo, int) override { return lo; }
    float next_float(float lo, float hi) override {
        // The range is the only mark by which these draws are known, so the builder must ask for
        // exactly 0 and 0.6f. The counter rises before use: the first draw gives 0.01 and the
        // twelfth 0.12.
        if (lo == 0 && hi == 0.6f) return 0.01f * float(++m_dumps);
        return lo;
    }

  private:
    RandomScript* m_previous;
    int m_dumps = 0;
};

} // namespace

class BossesTest : public ContentTest {
  protected:
    // Finds what a builder made by comparing the layer before and after the call. A pilot created
    // inside the callable counts as new, while one created beforehand does not.
    std::vector<Body*> build(const std::function<void()>& make) {
        const std::vector<Node*> before = layer();
        make();
        return new_bodies(before);
    }
    // The place among the world's children, counted from 0. A node that is not there gives -1,
    // which is lower than any real place.
    int index_in_layer(Node* n) {
        int i = 0;
        for (Node* c : world()->m_children) {
            if (c == n) return i;
            ++i;
        }
        return -1;
    }
    // A pilot given to a worm boss: a plain figure with its own faction, arm, health and priority.
    Human* pilot(float x) {
        // The numbers are chosen to differ from what the worm builders give their own pilots, such
        // as faction 1 or 2 and health 50, so an overwritten value shows.
        Human* h = new Human();
        h->set_shape(x, 0, 15, 30, 30, 0, 8);
        sg_add(h, 0);
        h->m_belongs = 4;
        h->m_arm = 101;
        h->set_max_health(77);
        h->m_priority = 12;
        return h;
    }
};

TEST_F(BossesTest, EachMalefikLegDrawsThreeSpasmDumpsInOrder) {
    // Must stand before the build, because the draws are made while the legs are put together.
    CountingDraws draws;
    Polypod* core = nullptr;
    build([&] { core = make_malefik({0, 0}, 1, nullptr, 1, 1); });
    ASSERT_TRUE(core);
    // The legs come in the order of the core's joint list, and the index below stands for the
    // order of building.
    const std::vector<Body*> legs = [&] {
        std::vector<Body*> out;
        for (Body* b : held_by(core))
            if (b->m_spritename == "malefic_leg") out.push_back(b);
        return out;
    }();
    ASSERT_EQ(legs.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Each segment holds the next one outward, so the leg is followed from the core to the
        // claw one joint at a time.
        Body* seg1 = legs[i];
        Body* seg2 = held_with(seg1, "malefic_leg");
        ASSERT_TRUE(seg2);
        Body* seg3 = held_with(seg2, "malefic_leg");
        ASSERT_TRUE(seg3);
        Body* seg4 = held_with(seg3, "malefic_leg");
        ASSERT_TRUE(seg4);
        Body* claw = held_with(seg4, "claw");
        ASSERT_TRUE(claw);
        // Three draws for each leg, from the inside out. Leg 0 has 0.01, 0.02 and 0.03, and leg 2
        // starts at 3 * 2 + 1 = 7, so it has 0.07, 0.08 and 0.09.
        EXPECT_NEAR(seg1->m_spasm_dump, 0.01f * float(3 * i + 1), 1e-6f);
        EXPECT_NEAR(seg2->m_spasm_dump, 0.01f * float(3 * i + 2), 1e-6f);
        EXPECT_NEAR(seg3->m_spasm_dump, 0.01f * float(3 * i + 3), 1e-6f);
        // The last segment and the claw have fixed values and take no draw. A fourth draw per leg
        // would start leg 1 at 0.05 instead of 0.04.
        EXPECT_FLOAT_EQ(seg4->m_spasm_dump, 1.0f);
        EXPECT_FLOAT_EQ(claw->m_spasm_dump, 0.0f);
        EXPECT_EQ(claw->m_meta, 4);
        EXPECT_EQ(claw->m_spritename_glare, "claw_gl");
        // Only the side legs' first segments go behind.
        EXPECT_EQ(seg1->m_layer == 0, i == 1 || i == 3);
        EXPECT_EQ(seg2->m_layer, 0);
    }
    Body* cannon = held_with(core, "malefic_cannon");
    ASSERT_TRUE(cannon);
    EXPECT_EQ(cannon->m_arm, 106);
    EXPECT_EQ(cannon->m_shots_left, 30);
    EXPECT_EQ(with_sprite(held_by(core), "malefic_head").size(), 0u); // carried, not jointed
    EXPECT_EQ(core->m_children.size() >= 1, true);
}

TEST_F(BossesTest, APolypBossNeedsItsSpawnBodyAndGrowsBeforeIt) {
    // The layer is compared as well as the result, since a builder could return null and still
    // leave pieces behind.
    const std::vector<Node*> before = layer();
    EXPECT_EQ(make_polyp_boss(nullptr, 1, nullptr, 1, 1), nullptr);
    EXPECT_TRUE(new_bodies(before).empty());

    Body* spawn = m_world.add(100, 200, 40, 40, 0);
    spawn->set_angle(0.3f);
    // Deliberately unequal to the angle, so that a builder which copies one of them into both is
    // caught.
    spawn->old_angle() = 0.25f;
    Polypod* core = nullptr;
    const std::vector<Body*> made = build([&] { core = make_polyp_boss(spawn, 1, nullptr, 1, 1); });
    ASSERT_TRUE(core);
    // The spawn body stands off the origin, so a core placed without regard to it would fail here.
    EXPECT_FLOAT_EQ(core->position().x, 100);
    // Made at y - 38, then pulled out to the stalk's aligned joint of 42.
    EXPECT_NEAR(core->position().y, 200 - 40, 2.01f);
    // The stalk's foot is told from the other polyp pieces by being fixed as well as by its
    // sprite.
    Body* anchor = nullptr;
    for (Body* b : made)
        if (b->is_fixed() && b->m_spritename == "polyp_body") anchor = b;
    ASSERT_TRUE(anchor);
    // The quarter turn is added to both angles, which keeps the spawn body's gap of 0.05 between
    // them.
    EXPECT_NEAR(anchor->angle(), 0.3f + PI_F / 2, 1e-5f);
    EXPECT_NEAR(anchor->old_angle(), 0.25f + PI_F / 2, 1e-5f);
    // Earlier in the child list means the boss was inserted in front of its spawn body and not
    // appended at the end.
    EXPECT_LT(index_in_layer(core), index_in_layer(spawn));
    EXPECT_LT(index_in_layer(anchor), index_in_layer(spawn));
    EXPECT_EQ(joints_between(anchor, core).size(), 3u);
    // Two stalk pieces, three neck pieces and four tentacles of twelve.
    EXPECT_EQ(with_sprite(made, "sophit_leg_02").size(), 48u);
    int guns = 0;
    for (Body* b : made) guns += b->m_arm == 116;
    EXPECT_EQ(guns, 1);
}

TEST_F(BossesTest, APolypBossCarriesOneOrTwoSmallOrMediumGems) {
    struct Case {
        std::vector<double> draws;
        std::vector<int> ids;
    };
    // The first draw is the number of gems, then two follow for each: the size and the colour. In
    // the second row 0.66 is above 0.65, so the gem is medium, 29 + 1 = 30; then 0.1 is small, 24
    // + 4 = 28.
    const Case cases[] = {
        {{1, 0.65, 3}, {27}}, // exactly 0.65 is a small gem
        {{2, 0.66, 1, 0.1, 4}, {30, 28}},
        {{2, 1.0, 4, 0.99, 0}, {33, 29}}, // never a large one
    };
    for (const Case& c : cases) {
        // A new script for each case, so that one row's values cannot reach the next.
        ScriptedDraws draws;
        for (double d : c.draws) draws.push(d);
        Body* spawn = m_world.add(0, 0, 40, 40, 0);
        Polypod* core = make_polyp_boss(spawn, 1, nullptr, 1, 1);
        ASSERT_TRUE(core);
        // Only gems are collected from the core's children, and in their order, so the ids must
        // appear as they were drawn.
        std::vector<int> ids;
        for (Node* child : core->m_children)
            if (Bonus* gem = as_bonus(child)) ids.push_back(gem->m_itemcode);
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(BossesTest, AMachineBossScalesItsPiecesButNotItsArmPlacements) {
    Polypod* core = nullptr;
    const std::vector<Body*> made = build([&] { core = make_machine_boss({0, 0}, 1, 2, 1, 1); });
    ASSERT_TRUE(core);
    // The boss is built at scale 2, so the sizes below are twice those of the pieces at scale 1:
    // 244 stands for 122 and the eye's 84 for 42.
    EXPECT_NEAR(core->m_mesh->m_width, 244, 0.05f);
    EXPECT_NEAR(core->m_mesh->m_height, 86, 0.05f);
    Body* eye = with_sprite(made, "boss_eye").at(0);
    EXPECT_NEAR(eye->m_mesh->m_width, 84, 0.05f);
    EXPECT_NEAR(eye->m_mesh->m_height, 84, 0.05f);
    // Exactly one thing rides on the eye, which lets the next line take the front child.
    ASSERT_EQ(eye->m_children.size(), 1u);
    EXPECT_EQ(as_bonus(eye->m_children.front())->m_itemcode, 38);

    std::vector<Body*> claws;
    for (Body* b : made)
        if (b->m_animationname == "kleshnia_red") claws.push_back(b);
    ASSERT_EQ(claws.size(), 4u);
    // A negative vertical scale is the mark of a mirrored piece; adding the comparison counts 1
    // for each.
    int mirrored = 0;
    for (Body* claw : claws) {
        EXPECT_FLOAT_EQ(claw->m_jaws, 0.8f);
        EXPECT_EQ(claw->m_arm, 115);
        mirrored += claw->m_scale_y < 0;
    }
    EXPECT_EQ(mirrored, 2);
    // Each arm's first segment is held by the core; a chain of five more and the claw follow.
    const std::vector<Body*> firsts = [&] {
        std::vector<Body*> out;
        for (Body* b : held_by(core))
            if (b->m_animationname == "segment_red") out.push_back(b);
        return out;
    }();
    ASSERT_EQ(firsts.size(), 4u);
    // In the order the arms are built: left, right, left, right. Only the sign is compared,
    // because the joints may have pulled the segments from the exact spot.
    const float placed_x[] = {-56, 56, -26, 26};
    for (int a = 0; a < 4; ++a) {
        SCOPED_TRACE(a);
        // The arm hangs on the side it was placed on, at the unscaled offsets, mirrored arms on the left.
        EXPECT_EQ(firsts[a]->position().x < 0, placed_x[a] < 0);
        Body* piece = firsts[a];
        // Both scales shrink along the arm and are then doubled. For i = 1 they are 0.935 * 2 =
        // 1.87 and 0.8 * 2 = 1.6; for i = 5 they are 1.35 and 0.8.
        for (int i = 1; i <= 5; ++i) {
            Body* next = held_with(piece, "segment_red");
            ASSERT_TRUE(next);
            EXPECT_NEAR(next->m_scale_x, (1 - 0.065f * float(i)) * 2, 1e-5f);
            EXPECT_NEAR(next->m_scale_y, (0.9f - 0.1f * float(i)) * 2, 1e-5f);
            piece = next;
        }
        Body* claw = held_with(piece, "kleshnia_red");
        ASSERT_TRUE(claw);
        // Arms 0 and 2 are the two on the left, so the mirrored claws must sit there and not on
        // just any two arms.
        EXPECT_EQ(claw->m_scale_y < 0, a == 0 || a == 2);
    }
    int cannons = 0;
    for (Body* b : made)
        if (b->m_spritename == "can_canon_multy") {
            ++cannons;
            EXPECT_EQ(b->m_arm, 107);
            EXPECT_EQ(b->m_shots_left, 0);
            EXPECT_FLOAT_EQ(b->m_shot_timer, 10);
        }
    EXPECT_EQ(cannons, 1);
}

TEST_F(BossesTest, AVorgalRobotWithoutGunAndLightKeepsItsPlatesAndArms) {
    // The one value is passed for both switches, the gun and the light. The counts of plates and
    // claws stand outside the choice, so they must hold in both rounds.
    for (bool flags : {false, true}) {
        SCOPED_TRACE(flags);
        Polypod* core = nullptr;
        const std::vector<Body*> made = build([&] {
            core = make_vorgal_robot({0, 0}, 1, nullptr, 1, 1, flags, flags);
        });
        ASSERT_TRUE(core);
        int plates = 0;
        // A body that is not a bonus adds 0, because the item code is read only after the class
        // test.
        for (Body* b : made) plates += as_bonus(b) && as_bonus(b)->m_itemcode == 190;
        EXPECT_EQ(plates, 8);
        EXPECT_EQ(with_sprite(made, "autocannon").size(), flags ? 1u : 0u);
        int lights = 0;
        for (Body* b : made) lights += b->m_glowsprite_name == "glare_ignus";
        EXPECT_EQ(lights, flags ? 1 : 0);
        const std::vector<Body*> claws = with_sprite(made, "claw");
        ASSERT_EQ(claws.size(), 4u);
        int mirrored = 0;
        for (Body* c : claws) mirrored += c->m_scale_y < 0;
        EXPECT_EQ(mirrored, 2);
        // Seven decorative parts ride in the core's frame.
        EXPECT_GE(core->m_children.size(), 7u);
    }
}

TEST_F(BossesTest, AWormBossChainNarrowsFromHeadToTail) {
    Polypod* core = nullptr;
    const std::vector<Body*> made = build([&] {
        // The pilots are made inside the callable, so they are among the returned bodies; the
        // chain is therefore followed from the core by its joints.
        core = make_wooden_worm_boss({0, 0}, 1, 1, pilot(0), pilot(0), 0, 0, 0, 0, 0, 0, 1);
    });
    ASSERT_TRUE(core);
    Body* head = held_with(core, "worm_attack_01");
    ASSERT_TRUE(head);
    // The piece next to the head is thinner than the one after it. The steady narrowing starts at
    // 0.875 and ends at 0.175.
    const float scales[] = {0.525f, 0.875f, 0.84f, 0.805f, 0.735f, 0.63f, 0.42f, 0.175f};
    Body* piece = head;
    for (float s : scales) {
        // Exactly one held body means the chain neither forks nor ends early, and the ASSERT
        // guards the index below.
        std::vector<Body*> next = held_by(piece);
        ASSERT_EQ(next.size(), 1u) << s;
        piece = next[0];
        EXPECT_NEAR(piece->m_scale_x, s, 1e-5f);
        EXPECT_NEAR(piece->m_scale_y, s, 1e-5f);
        EXPECT_EQ(piece->m_owner.get(), core);
    }
    // After the loop piece is the eighth and last link, and the global must point to that one.
    EXPECT_EQ(g_last_worm_tail.get(), piece);
    EXPECT_EQ(core->m_voice, "worm_big");
}

TEST_F(BossesTest, AWormBossHangsItsBasketsAlongTheSeatAndAlwaysItsHook) {
    struct Case {
        int n;
        std::vector<float> offsets;
    };
    // The offsets start at -10 and fit a step of 30 / n in whole numbers. Five baskets give 6, so
    // the last is at -10 + 4 * 6 = 14; seven give 4, again ending at 14. With 31 the step is 0 and
    // they share one place.
    const Case cases[] = {
        {5, {-10, -4, 2, 8, 14}},
        {7, {-10, -6, -2, 2, 6, 10, 14}},
        {31, std::vector<float>(31, -10)},
        {0, {}},
        {-3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        ScriptedDraws draws;
        // Two values for each basket. For 0 and -3 nothing is pushed, and nothing may be drawn.
        for (int i = 0; i < c.n; ++i) {
            draws.push(0.5);
            draws.push(4);
        }
        Human* p1 = pilot(0);
        Human* p2 = pilot(0);
        // Read after the pilots are made, so only the draws of the worm's builder are counted.
        const int before = draws.draws();
        const std::vector<Body*> made = build([&] {
            make_armored_worm_boss({0, 0}, 1, 1, p1, p2, 0, 0, 0, 0, 0, c.n, -1);
        });
        EXPECT_EQ(draws.draws() - before, 2 * std::max(c.n, 0));
        Body* seat = with_sprite(made, "bot_01").at(0);
        std::vector<float> offsets;
        // Goes through the seat's joints and not the list of bodies, since the place along the
        // seat is stored in the joint.
        for (Joint* j : seat->m_joints)
            if (Body* b = as_body(j->m_b.get()); b && b->m_spritename == "basket_load_04") {
                offsets.push_back(j->m_shift_a.x);
                EXPECT_FLOAT_EQ(j->m_radius, 7.5f);
                EXPECT_EQ(b->m_owner.get(), seat);
            }
        EXPECT_EQ(offsets, c.offsets);
        // Holds for every row, so the hook does not depend on there being any baskets. The ASSERT
        // also guards the index below.
        ASSERT_EQ(with_sprite(made, "hook_02").size(), 1u);
        EXPECT_EQ(with_sprite(made, "hook_02")[0]->m_owner.get(), seat);
    }
}

TEST_F(BossesTest, AWormBossItemIsHeldAtAClampedReachAndSideZeroCentresTheSeatAnchors) {
    // The inputs 5 and 1000 stop at the limits, 15 and 999, while 20 lies between them and gives
    // 34.
    EXPECT_FLOAT_EQ(worm_item_reach(5), 15);
    EXPECT_FLOAT_EQ(worm_item_reach(20), 34);
    EXPECT_FLOAT_EQ(worm_item_reach(1000), 999);

    Polypod* core = nullptr;
    const std::vector<Body*> made = build([&] {
        core = make_wooden_worm_boss({0, 0}, 1, 1, pilot(0), pilot(0), 0, 0, 203, 0, 0, 0, 0);
    });
    ASSERT_TRUE(core);
    Body* seat = with_sprite(made, "bot_01").at(0);
    int seat_joints = 0;
    for (Joint* j : seat->m_joints) {
        Body* b = as_body(j->m_b.get());
        // Other kinds of joint on the seat are passed over, as only those of type 5 are expected
        // to be centred.
        if (!b || j->m_type != 5) continue;
        const bool front_or_back =
            b->m_spritename == "worm_wood_front_01" || b->m_spritename == "worm_wood_back_01";
        if (front_or_back || as_bonus(b)) {
            EXPECT_FLOAT_EQ(j->m_shift_a.x, 0) << b->m_spritename;
            ++seat_joints;
        }
    }
    // The count keeps the loop from passing on nothing: four joints go to the front and back
    // pieces and one to the held item.
    EXPECT_EQ(seat_joints, 2 + 2 + 1);
    Weapon* item = nullptr;
    for (Body* b : made)
        if (Weapon* w = as_weapon(b); w && w->m_itemcode == 203) item = w;
    ASSERT_TRUE(item);
    EXPECT_FLOAT_EQ(item->m_scale_y, 0.5f);
    // The expected reach is worked out from the item's own radius, so the test does not depend on
    // the size of item 203.
    for (Joint* j : joints_between(seat, item)) EXPECT_FLOAT_EQ(j->m_radius, worm_item_reach(item->m_jrad_x));
}

TEST_F(BossesTest, GivenWormPilotsKeepWhoTheyAreAndOnlyTakeTheirSeat) {
    // Far to either side of the worm, so that ending up in the seat proves they were moved.
    Human* p1 = pilot(500);
    Human* p2 = pilot(-500);
    // Weapon 103 is passed for both seats, yet the pilots must keep 101: the weapon numbers apply
    // only to pilots the builder makes itself.
    Polypod* core = make_armored_worm_boss({10, 20}, 1, 1, p1, p2, 103, 103, 0, 0, 0, 0, 1);
    ASSERT_TRUE(core);
    for (Human* p : {p1, p2}) {
        EXPECT_EQ(p->m_belongs, 4);
        EXPECT_EQ(p->m_arm, 101);
        EXPECT_FLOAT_EQ(p->m_max_health, 77);
        EXPECT_FLOAT_EQ(p->m_priority, 12);
        EXPECT_FLOAT_EQ(p->position().x, 10);
        // The seat lies 75 below the point the worm is built at: 20 + 75 = 95. Both pilots are put
        // on the same spot.
        EXPECT_FLOAT_EQ(p->position().y, 95);
        EXPECT_EQ(p->m_humantype, 2);
        EXPECT_FLOAT_EQ(p->m_fDensity2, p->m_fDensity);
        // Only the two low bits are looked at; both must be set, whatever else the layer carries.
        EXPECT_EQ(p->m_layer & 3, 3);
    }
    EXPECT_EQ(core->m_owner.get(), p1);
    // The first pilot owns the core, but the core keeps the faction given to the builder, 1, and
    // does not take the pilot's 4.
    EXPECT_EQ(core->m_belongs, 1);

    // Pilots made here are armed, and the armoured worm's fire the fast gun faster.
    Polypod* other = make_armored_worm_boss({10, 20}, 2, 1, nullptr, nullptr, 103, 0, 0, 0, 0, 0, 1);
    ASSERT_TRUE(other);
    // The cast gives null if the owner is missing or is not a human, and the ASSERT stops there.
    Human* made1 = dynamic_cast<Human*>(other->m_owner.get());
    ASSERT_TRUE(made1);
    EXPECT_EQ(made1->m_arm, 103);
    EXPECT_EQ(made1->m_belongs, 2);
    EXPECT_FLOAT_EQ(made1->m_recoil_time, 6);
    EXPECT_FLOAT_EQ(made1->m_max_health, 50);
}

TEST_F(BossesTest, ARimCarriesItsRingsOnAHubOf1632) {
    for (bool back : {false, true}) {
        SCOPED_TRACE(back);
        Body* hub = attach_side_ring({100, 50}, 1, back, nullptr);
        ASSERT_TRUE(hub);
        EXPECT_NEAR(2 * hub->m_mesh->m_radius, 1632, 0.5f); // corner to corner
        EXPECT_TRUE(hub->m_stuck);
        std::vector<Body*> plates;
        for (Node* c : hub->m_children)
            if (Body* b = as_body(c)) plates.push_back(b);
        // The back rim has one ring of 50 more than the front one, and that ring comes first in
        // the child list.
        ASSERT_EQ(plates.size(), back ? 150u : 100u);
        const size_t first = back ? 50 : 0;
        for (size_t i = 0; i < plates.size(); ++i) {
            Body* p = plates[i];
            EXPECT_TRUE(p->is_fixed());
            const float r = p->position().length(); // in the hub's frame
            // On the front rim plates 0 to 49 are the bottom ring and 50 to 99 the low one. On the
            // back rim 0 to 49 are the mirrored low ring, 50 to 99 the bottom and 100 to 149 the
            // second low ring.
            const bool bottom = i >= first && i < first + 50;
            EXPECT_NEAR(r, bottom ? 771 : 605.5f, 1e-2f) << i;
            EXPECT_EQ(p->m_scale_y < 0, i < first) << i; // the back ring is mirrored
            EXPECT_EQ(p->m_spritename, bottom ? "bottom_side_01" : "low_side_01");
        }
        // The rim stays where it was put and carries its plates there.
        m_world.step(5);
        EXPECT_NEAR(hub->position().x, 100, 1e-3f);
        EXPECT_NEAR(hub->position().y, 50, 1e-3f);
        // The position is in the hub's frame and is turned into a world point in place, so a copy
        // is used. Plate 0 belongs to the bottom ring on the front rim and to the low ring on the
        // back one, hence the two radii.
        Vec2 at = plates[0]->position();
        plates[0]->m_master->local_to_world(at);
        EXPECT_NEAR((at - Vec2(100, 50)).length(), back ? 605.5f : 771, 0.1f);
    }
}

TEST_F(BossesTest, AWheelPlateSpansItsVariantsRadiiAndTurnsWithTheWheel) {
    // Without a wheel there is nothing to ride on, and the builder answers null.
    EXPECT_EQ(attach_side_plate(nullptr, 0, 0, 1, 1, nullptr), nullptr);
    Body* wheel = m_world.add(300, 400, 200, 200, 1);
    struct Case {
        int variant;
        float scale, phi;
        float inner, outer, centre;
        const char* sprite;
    };
    // The centre is the middle of the inner and outer radius: (395 + 816) / 2 = 605.5 for variant
    // 0 and (299 + 408) / 2 = 353.5 for variant 3 at half scale.
    const Case cases[] = {
        {3, 0.5f, 0, 299, 408, 353.5f, "low_side_02_3"},
        {0, 1, PI_F / 2, 395, 816, 605.5f, "low_side_02"},
        {1, 1, 0, 395, 474, 434.5f, "low_side_02_1"},
        {2, 1, PI_F / 2, 395, 611, 503, "low_side_02_2"},
    };
    // Fifty plates make a ring, so each covers 2 pi / 50 and its corners lie pi / 50 to either
    // side of the middle line.
    const float c = std::cos(PI_F / 50);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.variant);
        Body* plate = attach_side_plate(wheel, k.phi, k.variant, k.scale, 2, nullptr);
        ASSERT_TRUE(plate);
        EXPECT_EQ(plate->m_spritename, k.sprite);
        EXPECT_EQ(plate->m_wheel_link.get(), wheel);
        EXPECT_NEAR(plate->m_wheel_radius, k.centre, 1e-3f);
        EXPECT_EQ(plate->m_layer, 2);
        float lo = 1e9f, hi = -1e9f;
        ASSERT_EQ(plate->m_mesh->m_vertices.size(), 4u);
        for (const Vec2& v : plate->m_mesh->m_vertices) {
            // The vertices are relative to the plate's centre, so adding the centre radius gives
            // the distance from the axle along the middle line. A corner at radius r lies r * c
            // along it, and dividing by c gives r back.
            lo = std::min(lo, (v.x + k.centre) / c);
            hi = std::max(hi, (v.x + k.centre) / c);
        }
        EXPECT_NEAR(lo, k.inner, 1e-2f);
        EXPECT_NEAR(hi, k.outer, 1e-2f);
        const Vec2 offset = plate->position() - wheel->position();
        // With the wheel unturned, phi 0 puts the plate straight out along x and a quarter turn
        // puts it along y.
        EXPECT_NEAR(offset.x, k.phi == 0 ? k.centre : 0, 1e-2f);
        EXPECT_NEAR(offset.y, k.phi == 0 ? 0 : k.centre, 1e-2f);
        // The plate turns by the opposite sign of phi, and its old angle matches, so it is
        // attached without spin.
        EXPECT_NEAR(plate->angle(), -k.phi, 1e-5f);
        EXPECT_NEAR(plate->old_angle(), -k.phi, 1e-5f);
    }
}

TEST_F(BossesTest, PlatesTurnWithTheirWheel) {
    Body* wheel = m_world.add(0, 0, 300, 300, 1);
    wheel->m_layer = 4; // the plates ride on it without touching it
    Body* plates[2] = {attach_side_plate(wheel, 0, 1, 0.5f, 1, nullptr),
                       attach_side_plate(wheel, PI_F / 2, 1, 0.5f, 1, nullptr)};
    ASSERT_TRUE(plates[0] && plates[1]);
    // Both angles are set, so the wheel is turned at once and has no speed; the steps that follow
    // only let the plates catch up.
    wheel->set_angle(0.5f);
    wheel->old_angle() = 0.5f;
    m_world.step(20);
    for (int i = 0; i < 2; ++i) {
        Body* plate = plates[i];
        // A body's frame turns against its angle (y grows downward).
        const float at = (i == 0 ? 0 : PI_F / 2) - 0.5f;
        const Vec2 offset = plate->position() - wheel->position();
        EXPECT_NEAR(offset.x, plate->m_wheel_radius * std::cos(at), 1.0f) << i;
        EXPECT_NEAR(offset.y, plate->m_wheel_radius * std::sin(at), 1.0f) << i;
        // The plate's angle is the wheel's less its own phi. For the second plate that is 0.5 -
        // 1.571 = -1.071. Sine and cosine are compared so that a whole turn more or less makes no
        // difference.
        const float turned = 0.5f - (i == 0 ? 0 : PI_F / 2);
        EXPECT_NEAR(std::cos(plate->angle()), std::cos(turned), 1e-3f) << i;
        EXPECT_NEAR(std::sin(plate->angle()), std::sin(turned), 1e-3f) << i;
    }
    // They keep riding while the wheel turns.
    Link kept[2] = {Link(plates[0]), Link(plates[1])};
    // The gap between the angles is the turning speed, here 0.02 radians a step.
    wheel->old_angle() = wheel->angle() - 0.02f;
    wheel->m_stuck = true; // on its axle
    m_world.step(150);
    // Read through the links and not the old pointers: a plate lost during the long run gives
    // null, and the ASSERT reports it.
    for (const Link& l : kept) {
        Body* plate = as_body(l.get());
        ASSERT_TRUE(plate);
        EXPECT_NEAR((plate->position() - wheel->position()).length(), plate->m_wheel_radius, 1.0f);
    }
    // From 0.5, 150 steps of 0.02 add about 3 and lead to about 3.5, which leaves room for a
    // little loss of speed.
    EXPECT_GT(wheel->angle(), 3.0f); // it went half round and more
}

// A builder whose first body the level refuses (a sibling outside the level, or no level at all) builds
// nothing: no core left outside the level, an error line naming it, and null.
TEST_F(BossesTest, ABuilderWhoseCoreTheLevelRefusesBuildsNothing) {
    // The spawn body and the wheel are in the level, so in their cases the loose sibling is the
    // only reason for a refusal.
    Body* spawn = m_world.add(800, 500, 40, 40, 0);
    Body* wheel = m_world.add(0, 0, 300, 300, 1);
    Body loose; // in no level
    loose.set_shape(0, 0, 10, 10, 1, 0, -1);
    struct Case {
        const char* builder;
        bool without_level; // the builder takes no sibling: the level is taken away
        // Captures by reference and runs later in the loop, so the bodies above must outlive the
        // table.
        std::function<Body*()> make;
    };
    const Case cases[] = {
        {"make_malefik", false,
         [&] {
             return make_malefik({0, 0}, 1, &loose, 1, 1);
         }},
        {"make_vorgal_robot", false,
         [&] {
             return make_vorgal_robot({0, 0}, 1, &loose, 1, 1, true, true);
         }},
        {"make_polyp_boss", false, [&] { return make_polyp_boss(spawn, 1, &loose, 1, 1); }},
        {"attach_side_ring", false,
         [&] {
             return attach_side_ring({0, 0}, 1, true, &loose);
         }},
        {"attach_side_plate", false, [&] { return attach_side_plate(wheel, 0, 1, 1, 1, &loose); }},
        {"make_machine_boss", true,
         [&] {
             return make_machine_boss({0, 0}, 1, 1, 1, 1);
         }},
        {"make_wooden_worm_boss", true,
         [&] {
             return make_wooden_worm_boss({0, 0}, 1, 1, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1);
         }},
        {"make_armored_worm_boss", true,
         [&] {
             return make_armored_worm_boss({0, 0}, 1, 1, nullptr, nullptr, 103, 0, 0, 0, 0, 2, -1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builder);
        m_dir.errors();
        SG* const level = g_sg;
        if (c.without_level) g_sg = nullptr;
        Body* core = nullptr;
        const std::vector<Body*> made = build([&] { core = c.make(); });
        // Put back before anything is checked, so that neither the checks nor the next case meet
        // an empty level.
        g_sg = level;
        EXPECT_EQ(core, nullptr);
        EXPECT_TRUE(made.empty()) << made.size() << " bodies left in the level";
        const std::string errors = m_dir.errors();
        EXPECT_NE(errors.find(std::string("ERROR: ") + c.builder + " failed"), std::string::npos) << errors;
    }
}

// All six builders share one level with a ground and a player's machine, so the bosses can also
// meet each other and fall while the physics runs.
TEST_F(BossesTest, ABossYardHoldsTogetherAndMovesWithoutNaN) {
    Body* ground = m_world.add(0, 600, 4000, 40, 0);
    Body* spawn = m_world.add(800, 500, 40, 40, 0);
    PC* machine = player(0, -200);
    struct Case {
        const char* name;
        std::function<Body*()> make;
    };
    const Case cases[] = {
        {"malefik",
         [&] {
             return make_malefik({-600, 0}, 1, nullptr, 0.75f, 1);
         }},
        {"vorgal robot",
         [&] {
             return make_vorgal_robot({-300, 0}, 1, nullptr, 0.3f, 1.5f, true, true);
         }},
        {"polyp", [&] { return make_polyp_boss(spawn, 1, nullptr, 1, 1); }},
        {"machine boss",
         [&] {
             return make_machine_boss({300, -100}, 1, 1, 0.7f, 1);
         }},
        {"wooden worm",
         [&] {
             return make_wooden_worm_boss({-900, 200}, 1, 1, nullptr, nullptr, 0, 0, 203, 0, 67, 3, 1);
         }},
        {"armoured worm",
         [&] {
             return make_armored_worm_boss({600, 200}, 1, 1, nullptr, nullptr, 103, 0, 0, 0, 0, 2, -1);
         }},
    };
    std::vector<Body*> all;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body* core = nullptr;
        const std::vector<Body*> made = build([&] { core = c.make(); });
        ASSERT_TRUE(core);
        all.insert(all.end(), made.begin(), made.end());
    }
    // Follows the bodies across the steps, during which some may be destroyed; a plain pointer to
    // one of those could not be used afterwards.
    std::vector<Link> links(all.size());
    std::vector<Vec2> start;
    for (size_t i = 0; i < all.size(); ++i) {
        links[i].set(all[i]);
        // Kept in the same order as the links, so one index finds a body and the place it started
        // from.
        start.push_back(all[i]->position());
    }
    m_world.step(600);
    int moved = 0, kept = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        Body* b = as_body(links[i].get());
        // A body that did not last is left out of both counts, which is allowed within the limit
        // below.
        if (!b) continue;
        ++kept;
        EXPECT_TRUE(finite(b->position())) << b->m_spritename;
        // A distance that is not a number compares as false, so a broken body never counts as
        // having moved.
        moved += (b->position() - start[i]).length() > 0.01f;
    }
    // The limits are loose on purpose of the physics: more than half the bodies must remain and
    // more than a quarter must have moved, both counted against the number built.
    EXPECT_GT(kept, int(all.size()) / 2);
    EXPECT_GT(moved, int(all.size()) / 4);
    EXPECT_TRUE(finite(machine->position()));
    (void)ground;
}

} // namespace bosses_test
