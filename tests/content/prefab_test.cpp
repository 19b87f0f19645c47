// The prefab primitives: where a part hangs and at what angle, its health by scale, the joints that hold
// it, where it goes in the world layer, and what is left when the parent or the scene is missing.
#include "content_world.h"

#include "content/prefab.h"
#include "core/mesh.h"
#include "physics/joint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace prefab_test {

using content_test::ContentTest;

namespace {

// The four primitives with the same part: 20 x 10 at the given scales, density 1 (0: static), health 10,
// hung at the parent's right edge; the variants with the tether factor and joint type 4.
enum Primitive { SEGMENT, LIGHT, ANGLED, UPRIGHT };
// Indexed by Primitive, so the order here must follow the enum; a swapped pair would leave the
// tests passing or failing as before but put the wrong name in the trace of a failure.
const char* const NAMES[4] = {"attach_segment", "attach_segment_light", "attach_segment_angled",
                              "attach_segment_upright"};

// Builds the same part through whichever primitive is asked for, so that a test can loop over the
// four and compare them. The argument lists differ, so not every knob reaches every primitive:
// tether is dropped for SEGMENT, and reach is used by SEGMENT alone. The fixed values (necessity
// 3, joint type 4, relative angle 0.3, fake 0.6 and so on) are repeated as expectations in the
// tests below, so a change here has to be made there too.
Body* hang(Primitive p, Body* parent, Node* sibling, float sx = 1, float sy = 1, float density = 1,
           float tether = 0, float reach = 1) {
    switch (p) {
    case SEGMENT:
        return attach_segment(parent, sibling, sx, sy, 20, 10, density, 10, 6, 0x10, 0.5f, 0.25f, 0.125f,
                              "leg", "walk", 1, 0, reach, 3, 0.5f, 0.75f, 0.25f);
    case LIGHT:
        return attach_segment_light(parent, sx, sy, 20, 10, density, 2, 10, 6, 0x10, "leg", 1, 0, 3, tether,
                                    4, sibling);
    case ANGLED:
        return attach_segment_angled(parent, sibling, sx, sy, 20, 10, density, 10, 6, 0x10, 0.5f, 0.25f,
                                     0.125f, "leg", 1, 0, 0.3f, 3, tether, 4, 0.6f);
    case UPRIGHT:
        return attach_segment_upright(parent, sibling, sx, sy, 20, 10, density, 10, 6, 0x10, 0.5f, 0.25f,
                                      0.125f, "leg", 1, 0, 3, tether, 4);
    }
    // Reached only by a value outside the enum, since each case returns.
    return nullptr;
}

} // namespace

TEST_F(ContentTest, APartTakesItsParentsAngleAndAStaticParentsHalfTurnedBack) {
    const float turn = 0.4f;
    for (Primitive p : {SEGMENT, LIGHT, ANGLED, UPRIGHT}) {
        SCOPED_TRACE(NAMES[p]);
        Body* moving = m_world.add(0, 0, 40, 20, 1);
        Body* fixed = m_world.add(100, 0, 40, 20, 0);
        moving->set_angle(turn);
        fixed->set_angle(turn);
        // The 0.3 is the angle that hang passes to the angled primitive; the other three add
        // nothing of their own.
        const float relative = p == ANGLED ? 0.3f : 0.0f;
        Body* a = hang(p, moving, nullptr);
        Body* b = hang(p, fixed, nullptr);
        ASSERT_TRUE(a && b);
        EXPECT_FLOAT_EQ(a->angle(), turn + relative);
        // Only the two plain primitives turn a part of a static parent back.
        const bool rule = p == SEGMENT || p == LIGHT;
        // With the static parent at 0.4, the plain primitives give -0.2, the angled one 0.7 and
        // the upright one 0.4.
        EXPECT_FLOAT_EQ(b->angle(), rule ? -0.5f * turn : turn + relative);
        EXPECT_EQ(b->old_angle(), b->angle()) << "the part starts without turning";
        // At angle 0 the turning back is -0.5 * 0, so the plain primitives agree with the others
        // again and only the angled one's 0.3 remains.
        Body* level = m_world.add(0, 200, 40, 20, 0);
        EXPECT_FLOAT_EQ(hang(p, level, nullptr)->angle(), relative) << "a static parent at angle 0";
    }
}

// The quarter turn separates the rules for a part's centre: one that followed the parent's angle
// and one that kept to the world's axes would give the same place under a level parent.
TEST_F(ContentTest, WhereEachPrimitiveHangsItsPart) {
    // The parent turned a quarter: its right edge (anchor (1, 0)) lies straight above or below its centre.
    Body* parent = m_world.add(50, 60, 40, 20, 1);
    parent->set_angle(std::numbers::pi_v<float> / 2);
    const Vec2 anchor(parent->m_mesh->m_width * 0.5f, 0);
    EXPECT_NEAR(anchor.x, 20, 0.01f);
    // The conversion works in place, so the local anchor is kept in its own variable for the joint
    // check further down.
    Vec2 edge = anchor;
    parent->local_to_world(edge);
    EXPECT_NEAR(edge.x, 50, 0.01f);
    // The absolute value accepts either sense of rotation; the expected centres start from the
    // computed edge, so they hold for both.
    EXPECT_NEAR(std::fabs(edge.y - 60), 20, 0.01f);
    // The part is 20 wide and hung at scale 2, so h is 20. The plain primitives move the centre by
    // h along the world's x whatever the parent's angle, and the upright one moves it straight up,
    // y growing downward. The angled one follows the parent's angle plus 0.3: at a quarter turn
    // that is about 5.9 to the left of the edge and 19.1 above it.
    const float h = 20 * 2 * 0.5f; // half the scaled width at scale 2
    struct Case {
        Primitive p;
        Vec2 centre;
    } cases[] = {
        {SEGMENT, Vec2(edge.x + h, edge.y)},
        {LIGHT, Vec2(edge.x + h, edge.y)},
        {ANGLED,
         Vec2(edge.x + h * std::cos(parent->angle() + 0.3f), edge.y - h * std::sin(parent->angle() + 0.3f))},
        {UPRIGHT, Vec2(edge.x, edge.y - h)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NAMES[c.p]);
        Body* part = hang(c.p, parent, nullptr, 2, 1);
        ASSERT_TRUE(part);
        EXPECT_NEAR(part->position().x, c.centre.x, 0.01f);
        EXPECT_NEAR(part->position().y, c.centre.y, 0.01f);
        EXPECT_NEAR(part->m_mesh->m_width, 40, 0.01f);
        EXPECT_NEAR(part->m_mesh->m_height, 10, 0.01f);
        EXPECT_EQ(part->m_scale_x, 2);
        EXPECT_EQ(part->m_scale_y, 1);
        EXPECT_EQ(part->m_spritename, "leg");
        EXPECT_EQ(part->m_meta, 6);
        EXPECT_EQ(part->m_spasmtype, 0x10);
        // The main joint: the parent keeps it, its anchor on the parent's edge.
        Joint* j = parent->m_joints.back();
        EXPECT_EQ(j->m_b.get(), part);
        // At reach 1 the radius is the whole half width, 20 here, which is also the distance from
        // the anchor to the part's centre.
        EXPECT_FLOAT_EQ(j->m_radius, h);
        EXPECT_EQ(j->m_shift_a, anchor);
        EXPECT_EQ(j->m_necess, 3);
    }
    // What only attach_segment carries: the animation, the spasm values, reach, strength, fake, constrain.
    Body* full = hang(SEGMENT, parent, nullptr, 1, 1, 1, 0, 0.5f);
    EXPECT_EQ(full->m_animationname, "walk");
    EXPECT_EQ(full->m_spasm_vitality, 0.5f);
    EXPECT_EQ(full->m_spasm_dump, 0.25f);
    EXPECT_EQ(full->m_spasm_shock, 0.125f);
    EXPECT_EQ(full->m_fDensity2, 0);
    Joint* j = parent->m_joints.back();
    EXPECT_EQ(j->m_type, 2);
    // Half the unscaled width is 10, and reach 0.5 halves it to 5. The parent gathers a joint with
    // each part hung, so the last one has to be read before the next call to hang.
    EXPECT_FLOAT_EQ(j->m_radius, 5);
    EXPECT_EQ(j->m_strength, 0.75f);
    EXPECT_EQ(j->m_fake, 0.25f);
    EXPECT_EQ(j->m_angle_constrain, 0.5f);
    Body* light = hang(LIGHT, parent, nullptr);
    EXPECT_EQ(light->m_animationname, "");
    EXPECT_EQ(light->m_spasm_vitality, 0);
    EXPECT_EQ(light->m_fDensity2, 2);
    EXPECT_EQ(parent->m_joints.back()->m_fake, 0);
    EXPECT_EQ(parent->m_joints.back()->m_type, 4);
    hang(ANGLED, parent, nullptr);
    EXPECT_EQ(parent->m_joints.back()->m_fake, 0.6f);
    Body* upright = hang(UPRIGHT, parent, nullptr);
    EXPECT_EQ(upright->m_spasm_vitality, 0.5f);
    EXPECT_EQ(upright->m_animationname, "");
}

// Reach scales the distance from the anchor to the part's centre as well as the radius. At 0 both
// collapse: the centre sits on the edge at x = 20, and the joint is still made, with radius 0.
TEST_F(ContentTest, ReachZeroPutsThePartOnTheAnchor) {
    Body* parent = m_world.add(0, 0, 40, 20, 1);
    Body* part = hang(SEGMENT, parent, nullptr, 1, 1, 1, 0, 0);
    ASSERT_TRUE(part);
    EXPECT_NEAR(part->position().x, 20, 0.01f);
    EXPECT_NEAR(part->position().y, 0, 0.01f);
    ASSERT_EQ(parent->m_joints.size(), 1u);
    EXPECT_EQ(parent->m_joints.back()->m_type, 2);
    EXPECT_EQ(parent->m_joints.back()->m_radius, 0);
}

// SEGMENT is left out because hang has no tether factor to give it. Each case uses a fresh parent,
// so that the joint counts are exact.
TEST_F(ContentTest, TheTetherComesFirstAndOnlyWhenAsked) {
    for (Primitive p : {LIGHT, ANGLED, UPRIGHT}) {
        SCOPED_TRACE(NAMES[p]);
        Body* parent = m_world.add(0, 0, 40, 20, 1);
        ASSERT_TRUE(hang(p, parent, nullptr, 1, 1, 1, 0));
        ASSERT_EQ(parent->m_joints.size(), 1u) << "tether factor 0: the main joint alone";
        EXPECT_EQ(parent->m_joints.front()->m_type, 4);

        Body* other = m_world.add(0, 100, 40, 20, 1);
        Body* part = hang(p, other, nullptr, 1, 1, 1, 1.5f);
        ASSERT_EQ(other->m_joints.size(), 2u);
        Joint* tether = other->m_joints.front();
        EXPECT_EQ(tether->m_b.get(), part);
        EXPECT_EQ(tether->m_type, 0);
        // For a factor of 1.5 this is (10 + 20) * 1.5 = 45. The zero anchor below ties the tether
        // to the parent's centre, not to the edge where the main joint holds.
        EXPECT_NEAR(tether->m_radius, (10 + 20) * 1.5f, 0.01f)
            << "half the part's width and half the parent's";
        EXPECT_EQ(tether->m_shift_a, Vec2());
        EXPECT_EQ(tether->m_necess, 1);
        EXPECT_EQ(tether->m_strength, 1);
        EXPECT_EQ(other->m_joints.back()->m_type, 4);
    }
}

// The scale that counts is the mean of the two axes. Scales 0.5 and 1.5 average 1 and leave the
// health at 10; 2 and 2, or 1 and 3, average 2, which gives 40 in the first primitive (squared)
// and 20 in the variants (linear).
TEST_F(ContentTest, HealthGrowsWithTheSquaredMeanScaleOnlyInTheFirstPrimitive) {
    struct Case {
        float sx, sy;
        float segment, variant; // factors on the health of 10
    } cases[] = {{0.5f, 1.5f, 1, 1}, {2, 2, 4, 2}, {1, 3, 4, 2}};
    for (const Case& c : cases)
        for (Primitive p : {SEGMENT, LIGHT, ANGLED, UPRIGHT}) {
            SCOPED_TRACE(std::string(NAMES[p]) + " " + std::to_string(c.sx) + "/" + std::to_string(c.sy));
            Body* part = hang(p, m_world.add(0, 0, 40, 20, 1), nullptr, c.sx, c.sy);
            const float expected = 10 * (p == SEGMENT ? c.segment : c.variant);
            EXPECT_FLOAT_EQ(part->m_max_health, expected);
            EXPECT_FLOAT_EQ(part->health, expected);
        }
}

TEST_F(ContentTest, APartGoesBeforeItsSiblingOrToTheEnd) {
    Body* parent = m_world.add(0, 0, 40, 20, 1);
    Body* first = m_world.add(0, 50, 10, 10, 1);
    for (Primitive p : {SEGMENT, LIGHT, ANGLED, UPRIGHT}) {
        SCOPED_TRACE(NAMES[p]);
        Body* before = hang(p, parent, first);
        // The order is read again after each part, because every call to hang changes the layer.
        // Parts from earlier rounds stay, so a new one lands between them and the sibling.
        std::vector<Node*> order = layer();
        auto at = [&](Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
        EXPECT_EQ(at(before) + 1, at(first)) << "directly before the sibling";
        Body* appended = hang(p, parent, nullptr);
        EXPECT_EQ(layer().back(), appended);
        // The part belongs with the parent: faction and owner.
        EXPECT_EQ(appended->m_belongs, parent->m_belongs);
        EXPECT_EQ(appended->m_owner.get(), parent->m_owner.get());
    }
}

// Density 0 makes the part static. A tether factor is passed as well, to show that the variants
// then leave out the tether along with the main joint.
TEST_F(ContentTest, AStaticPartHangsWithoutAJoint) {
    for (Primitive p : {SEGMENT, LIGHT, ANGLED, UPRIGHT}) {
        SCOPED_TRACE(NAMES[p]);
        Body* parent = m_world.add(0, 0, 40, 20, 1);
        Body* part = hang(p, parent, nullptr, 1, 1, 0, 1.0f);
        ASSERT_TRUE(part);
        EXPECT_TRUE(part->is_static());
        EXPECT_TRUE(parent->m_joints.empty());
    }
}

TEST_F(ContentTest, NoParentOrARefusingSceneLeavesNothing) {
    Body* parent = m_world.add(0, 0, 40, 20, 1);
    parent->m_belongs = 3;
    parent->m_owner.set(parent);
    // A sibling outside the world layer: the scene will not put the part before it.
    Body* stray = new Body();
    Body* held = m_world.add(0, 60, 10, 10, 1);
    held->add(stray, 0);
    // Counted after the setup, so that any part left in the layer by a refused call shows as a
    // difference.
    const size_t before = layer().size();
    for (Primitive p : {SEGMENT, LIGHT, ANGLED, UPRIGHT}) {
        SCOPED_TRACE(NAMES[p]);
        EXPECT_EQ(hang(p, nullptr, nullptr), nullptr);
        // The tether is asked for so that a joint made before the scene's refusal would be found
        // on the parent. The checks after it cover the places a leftover could sit: the parent's
        // joints, the world layer and the stray's holder.
        EXPECT_EQ(hang(p, parent, stray, 1, 1, 1, 1.0f), nullptr);
        EXPECT_TRUE(parent->m_joints.empty());
        EXPECT_EQ(layer().size(), before);
        EXPECT_EQ(held->m_children.size(), 1u);
    }
}

TEST_F(ContentTest, ADecorativePartRidesOnTheCore) {
    Body* core = m_world.add(100, 50, 40, 30, 1);
    core->m_ambient = 0.25f;
    core->set_angle(0.5f);
    EXPECT_EQ(add_part(nullptr, 0, 0, 10, 10, 1, "a", "b", 0, 0, 0, 0), nullptr);
    Body* part = add_part(core, 10, -5, 12, 8, 1, "rotor", "rotor_gl", 0.5f, 3, 0, 2);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->holder(), core) << "carried in the core's frame, no joint";
    EXPECT_TRUE(core->m_joints.empty());
    Vec2 world(0, 0);
    part->local_to_world(world);
    // The core is turned by 0.5, yet the offset counts along the world's axes when the part is
    // added: 100 + 10 and 50 - 5. An offset turned with the core would miss by more than a unit.
    EXPECT_NEAR(world.x, 110, 1e-3f);
    EXPECT_NEAR(world.y, 45, 1e-3f);
    EXPECT_EQ(part->m_active, 2);
    EXPECT_EQ(part->m_meta, 12);
    EXPECT_EQ(part->m_owner.get(), core);
    EXPECT_EQ(part->m_wheeling, 3);
    // The core's 0.25 plus the 0.5 passed in.
    EXPECT_FLOAT_EQ(part->m_ambient, 0.75f);
    EXPECT_EQ(part->m_spritename, "rotor");
    EXPECT_EQ(part->m_spritename_glare, "rotor_gl");
    EXPECT_EQ(part->m_glare_ex, 2);
    EXPECT_EQ(part->m_fDensity, 50);
    EXPECT_EQ(part->m_fxwidth, 0);
    EXPECT_EQ(part->m_scale_x, 1);

    // The scale multiplies the size, 12 * 2 = 24, but the effect width of 4 is kept as given.
    Body* scaled = add_part(core, 0, 0, 12, 8, 2, "rotor", "", 0, 0, 4, 0);
    EXPECT_NEAR(scaled->m_mesh->m_width, 24, 0.01f);
    EXPECT_EQ(scaled->m_scale_x, 2);
    EXPECT_EQ(scaled->m_scale_y, 2);
    EXPECT_EQ(scaled->m_fxwidth, 4);
    EXPECT_EQ(scaled->m_fxwidth_opacity, 0.7f);
}

TEST_F(ContentTest, AJointWithTheBuildersUsualValues) {
    Body* a = m_world.add(0, 0, 10, 10, 1);
    Body* b = m_world.add(30, 0, 10, 10, 1);
    EXPECT_EQ(prefab_joint(nullptr, b, {}), nullptr);
    EXPECT_EQ(prefab_joint(a, nullptr, {}), nullptr);
    // Fields that are not named keep the defaults of the parameter struct, and the checks below
    // pin those as well as the named ones. Designated initialisers must follow the order in which
    // the struct declares its fields.
    Joint* j = prefab_joint(a, b, {.type = 2, .radius = 25, .strength = 0.5f, .necess = 4});
    ASSERT_TRUE(j);
    EXPECT_EQ(a->m_joints.back(), j);
    EXPECT_EQ(j->m_a.get(), a);
    EXPECT_EQ(j->m_b.get(), b);
    EXPECT_EQ(j->m_type, 2);
    EXPECT_EQ(j->m_radius, 25);
    EXPECT_EQ(j->m_strength, 0.5f);
    EXPECT_EQ(j->m_fake, 0);
    EXPECT_EQ(j->m_shift_a, Vec2());
    EXPECT_EQ(j->m_renderable, 0);
    EXPECT_EQ(j->m_necess, 4);
    EXPECT_EQ(j->m_life, Joint::FOREVER);
    EXPECT_FALSE(j->m_carry);
    EXPECT_FALSE(j->m_isoverlay);
    EXPECT_FALSE(j->m_softup);
    // Without append the joint goes to the head of the list, ahead of the one made above.
    Joint* front = prefab_joint(a, b, {.type = 1, .append = false});
    EXPECT_EQ(a->m_joints.front(), front);
}

} // namespace prefab_test
