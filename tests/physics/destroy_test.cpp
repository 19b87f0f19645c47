// Destruction, explosions and remains: the break-up by material, the children let go, the husk of a
// burning body, the push and damage of an explosion with its shrapnel, and each kind of debris.
#include "damage_support.h"

#include "core/config.h"
#include "core/kernel.h"
#include "physics/remains.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace destroy_test {

using damage_test::DamageWorld;

namespace {

// The world layer's bodies that are not among the given ones and not dead.
std::vector<Body*> new_bodies(Node* world, const std::set<Body*>& old) {
    // Works as a pair with bodies_of: take the snapshot just before the act, then ask here what
    // appeared. Bodies are told apart by address, and those with a negative m_active are skipped,
    // since the dead can still hang among the children.
    std::vector<Body*> out;
    for (Node* n : world->m_children)
        if (Body* b = as_body(n); b && !old.count(b) && n->m_active >= 0) out.push_back(b);
    return out;
}

// Unlike new_bodies, this keeps dead bodies too, so that whatever was there before counts as old.
std::set<Body*> bodies_of(Node* world) {
    std::set<Body*> out;
    for (Node* n : world->m_children)
        if (Body* b = as_body(n)) out.insert(b);
    return out;
}

} // namespace

TEST(Destroy, BreakUpByMaterial) {
    struct Case {
        int meta;
        float w, h;
        std::set<std::string> sprites; // the debris' pictures
        size_t count;
    };
    // For the box, the area is 30 * 30 = 900, and 0.004 * 900 = 3.6 is cut to 3 baskets. It also
    // has the wood bit 0x2, but gives no splinters. The plank has the same area of 900, yet breaks
    // into 8 pieces, so its long shape or its bits matter; 0x40 without the wood bit gives
    // nothing.
    const Case cases[] = {
        {1, 40, 40, {}, 0},                                 // stone: nothing
        {0x20002, 30, 30, {"basket_01"}, 3},                // a box: int(0.004 A) baskets
        {0x2, 30, 30, {"rem_shepka_1", "rem_shepka_2"}, 2}, // wood
        {0x2, 40, 40, {"rem_shepka_1", "rem_shepka_2", "rem_shepka_3"}, 3},
        {0x4, 30, 30, {"rem_metall_01", "rem_metall_02"}, 2},                              // metal
        {0x42, 90, 10, {"rem_rotor_02", "rem_rotor_03", "rem_rotor_04", "rem_desk_1"}, 8}, // a plank
        {0x40, 40, 40, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meta);
        DamageWorld w;
        Body* b = w.target(0, 0, 100, c.w, c.h);
        b->m_meta = c.meta;
        b->m_sprite = nullptr; // sized by the mesh alone
        w.step();
        // Taken after the step and right before destroy(), so that the difference is the debris
        // alone.
        const std::set<Body*> old = bodies_of(w.world());
        b->destroy();
        EXPECT_FALSE(b->is_active());
        const std::vector<Body*> debris = new_bodies(w.world(), old);
        EXPECT_EQ(debris.size(), c.count);
        // Each piece must wear one of the listed pictures, but a listed picture need not turn up.
        for (Body* d : debris) EXPECT_TRUE(c.sprites.count(d->m_spritename)) << d->m_spritename;
    }
}

TEST(Destroy, ChildrenFallFree) {
    DamageWorld w;
    Body* b = w.target(0, 0);
    Body* loose = w.target(10, 0);
    Body* gone = w.target(-10, 0);
    // Layer 0 is what separates the two children: this one dies with its parent, while the other
    // is handed to the world alive.
    gone->m_layer = 0;
    b->add(loose, 0);
    b->add(gone, 0);
    w.step();
    b->destroy();
    EXPECT_TRUE(b->m_children.empty());
    EXPECT_EQ(loose->m_master.get(), w.world());
    EXPECT_TRUE(loose->is_active());
    EXPECT_FALSE(gone->is_active());
}

// A frozen body shatters with its ice; a static one (mass 0) as well.
TEST(Destroy, FrozenBodiesShatterWhateverTheirMass) {
    // Density 0 gives the static body of mass 0, where a shatter worked out from the mass could
    // come to nothing.
    for (float density : {10.0f, 0.0f}) {
        DamageWorld w;
        Body* b = w.target(0, 0, 100, 20, 20, density);
        w.step();
        b->m_frost_level = 0.5f;
        b->destroy();
        EXPECT_EQ(b->m_active, -1) << density;
    }
}

TEST(Explode, DamagesOnceAndPushesByDistance) {
    DamageWorld w;
    Body* bomb = w.target(0, 0);
    bomb->m_explosive = 1000;
    Body* near = w.target(30, 0);
    Body* mid = w.target(100, 0);
    Body* far = w.target(0, 300);
    Body* ghost = w.target(-30, 0);
    w.step();
    // Clears what the step left behind, so the forces compared below are those of the explosion.
    for (Body* b : {near, mid, far, ghost}) b->m_force = Vec2();
    // Done after the step, so the body is placed like the others and loses its layer just before
    // the explosion.
    ghost->m_layer = 0;
    // The added 1 mirrors the distance used by the explosion, which keeps a body at the very
    // centre from dividing by zero.
    const float d_near = (near->position() - bomb->position()).length() + 1;
    const float d_mid = (mid->position() - bomb->position()).length() + 1;
    ASSERT_TRUE(bomb->explode());
    EXPECT_EQ(bomb->m_explosive, 0);
    EXPECT_FALSE(bomb->explode()) << "a body explodes once";
    // Closer than 49 the damage is capped; beyond it falls with the square of the distance.
    const float direct_near = 0.0004f * 1000 * 30, direct_mid = 1000 * 30 / (d_mid * d_mid);
    // The push does damage of its own, cut to a whole number: int(1000 / 31 * 0.1) = 3 here, and 0
    // at 101. The near body thus ends at about 985.
    EXPECT_NEAR(near->health, 1000 - direct_near - int(1000 / d_near * 0.1f), 1e-3);
    EXPECT_NEAR(mid->health, 1000 - direct_mid - int(1000 / d_mid * 0.1f), 1e-3);
    EXPECT_FLOAT_EQ(ghost->health, 1000) << "no layer, no damage";
    EXPECT_GT(ghost->m_force.length(), 0) << "but the push";
    // Force times distance comes out equal for both, so the push falls with the distance itself,
    // while the direct damage falls with its square.
    EXPECT_NEAR(near->m_force.length() * d_near / (mid->m_force.length() * d_mid), 1, 1e-3);
    EXPECT_GT(near->m_force.x, 0);
    EXPECT_GT(far->m_force.y, 0);
    // Destroying an exploded body does not explode it again.
    const float h = near->health;
    // m_explosive is 0 by now, and that is what must keep destroy() from setting off a second
    // blast.
    bomb->destroy();
    EXPECT_FLOAT_EQ(near->health, h);
}

TEST(Explode, ShrapnelByKind) {
    struct Case {
        int type;
        size_t count;
        int meta;
    };
    // Types 96 and 113 behave alike with 4 hot pieces, 112 throws 20 sharp ones, and 0 throws
    // none, so the loop over pieces is skipped for it.
    for (const Case& c : {Case{112, 20, 0x804}, Case{96, 4, 2}, Case{113, 4, 2}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.type);
        DamageWorld w;
        Body* bomb = w.target(0, 0);
        bomb->m_explosive = 2000;
        bomb->m_explosive_type = c.type;
        w.step();
        const std::set<Body*> old = bodies_of(w.world());
        bomb->explode();
        const std::vector<Body*> shrapnel = new_bodies(w.world(), old);
        // An assertion that stops the test, since the checks on single pieces mean little if their
        // number is wrong.
        ASSERT_EQ(shrapnel.size(), c.count);
        for (Body* s : shrapnel) {
            EXPECT_EQ(s->m_meta, c.meta);
            EXPECT_EQ(s->m_spritename, "shrap");
            EXPECT_EQ(s->m_layer, 1);
            // Speed is carried by the difference between the present and the previous position, so
            // dividing by the time step gives it back.
            const Vec2 v = (s->position() - s->old_position()) * (1 / g_game_dt);
            if (c.type == 112) {
                EXPECT_FLOAT_EQ(s->m_sharpness, 4);
                // The bound sits just under 2000 to leave room for rounding in the positions.
                EXPECT_GE(v.length(), 1999);
            } else {
                EXPECT_FLOAT_EQ(s->m_energy, 100000);
                EXPECT_NEAR(v.length(), 300, 1);
            }
        }
    }
}

TEST(Remains, EachKindHasItsShapePictureAndMaterial) {
    struct Kind {
        int kind;
        std::set<std::string> sprites;
        int meta;
    };
    // Where a kind has several pictures, any of them is accepted, so the test does not depend on
    // which one is picked.
    const Kind kinds[] = {
        {3, {"rem_metall_01"}, 4},
        {4, {"rem_metall_02"}, 4},
        {5, {"rem_metall_03"}, 4},
        {6, {"rem_metall_04"}, 4},
        {7, {"rem_desk_1"}, 2},
        {8, {"rem_desk_1"}, 2},
        {11, {"rem_rotor_02", "rem_rotor_03", "rem_rotor_04"}, 4},
        {12, {"rem_propeller_1"}, 4},
        {14, {"rem_ring_1"}, 4},
        {15, {"rem_ring_2"}, 4},
        {18, {"rem_hermit_1"}, 0x200},
        {19, {"rem_hermit_2"}, 0x200},
        {20, {"rem_hermit_3"}, 0x200},
        {21, {"rem_hermit_4"}, 0x200},
        {26, {"rem_fire_1"}, 8},
        {27, {"rem_fire_2"}, 8},
        {28, {"rem_fire_3"}, 8},
        {29, {"food_01"}, 0x80},
        {30, {"rem_shepka_1"}, 2},
        {31, {"rem_shepka_2"}, 2},
        {32, {"rem_shepka_3"}, 2},
        {33, {"basket_01"}, 0x2002},
        {34, {"rem_robot_01", "rem_robot_02", "rem_robot_03", "rem_robot_04"}, 4},
        {35, {"rem_robot_05", "rem_robot_06"}, 4},
        {36, {"rem_robot_07", "rem_robot_08", "rem_robot_09"}, 4},
        {37, {"oskolok_01"}, 0x10},
    };
    DamageWorld w;
    Body* source = w.target(0, 0);
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        // The area asked for, 1e6, is far larger than these shapes, so a scale of 1 proves that
        // the last argument, false, forbids growing.
        Body* d = make_remains(source, k.kind, 1e6f, 0, 2, false);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->m_master.get(), w.world());
        EXPECT_TRUE(k.sprites.count(d->m_spritename)) << d->m_spritename;
        EXPECT_EQ(d->m_meta, k.meta);
        EXPECT_FLOAT_EQ(d->m_scale_x, 1) << "never grown without leave";
        const bool glare = k.kind <= 6 || k.kind == 37;
        // Shiny kinds reuse their own picture as the glare. Among the rest, rem_robot_04 alone has
        // a separate glare picture, and the others must have an empty name.
        EXPECT_EQ(d->m_spritename_glare,
                  glare ? d->m_spritename
                        : std::string(d->m_spritename == "rem_robot_04" ? "rem_robot_04_gl" : ""));
        // Kinds 18 and 19 have five corners; the other kinds in the table have four.
        const bool pentagon = k.kind == 18 || k.kind == 19;
        EXPECT_EQ(d->m_mesh->m_size, pentagon ? 5 : 4);
    }
    // Numbers in the gaps of the table, and just past its end, must give null instead of a body
    // with no shape, so callers have to check the result.
    for (int kind : {0, 2, 9, 10, 13, 16, 17, 22, 23, 24, 25, 38})
        EXPECT_EQ(make_remains(source, kind, 100, 0, 2, false), nullptr) << kind;
    EXPECT_EQ(make_remains(source, 33, 100, 0, 2, false)->m_max_health, 20);
}

TEST(Remains, SizeMotionAndThinning) {
    DamageWorld w;
    Body* source = w.target(0, 0);
    w.step();
    // Set after the step, so that the step can't alter it before the debris takes it over.
    source->velocity() = Vec2(300, 400);
    // The unscaled piece of kind 3 is 6 by 30, an area of 180. Growing it to 2000 needs sqrt(2000
    // / 180), about 3.33 on each side.
    const float mesh = 6 * 30;
    Body* small = make_remains(source, 3, 2000, 0, 2, false);
    EXPECT_FLOAT_EQ(small->m_scale_x, 1);
    Body* grown = make_remains(source, 3, 2000, 0, 2, true);
    EXPECT_NEAR(grown->m_scale_x, std::sqrt(2000 / mesh), 0.05f);
    const Vec2 v = (small->position() - small->old_position()) * (1 / g_game_dt);
    // The source moves at 500 and the piece at 200, but the direction is kept: 300 / 400 = 0.75.
    EXPECT_NEAR(v.length(), 200, 0.5f);
    EXPECT_NEAR(v.x / v.y, 0.75f, 1e-3);
    // On a slow machine all debris flies through everything.
    g_perf_factor = 0.5f;
    // Several pieces are made, so that a single one landing in layer 0 by chance would not pass
    // for the rule. The world's destructor puts the factor back to 1.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(make_remains(source, 4, 100, 1, 2, false)->m_layer, 0);
}

TEST(Destroy, FlasksBreakIntoDropsAndShards) {
    struct Case {
        int code;
        size_t drops, shards;
    };
    // The two codes differ in their mix: 44 gives equal drops and shards, 46 gives 30 drops but 5
    // shards.
    for (const Case& c : {Case{44, 10, 10}, Case{46, 30, 5}}) {
        SCOPED_TRACE(c.code);
        // Static because the hook has no capture. Its initializer runs once, so the code is
        // assigned anew for each case.
        static int item_code = 0;
        item_code = c.code;
        DamageWorld w;
        g_actor_hooks.type_of = [](Body*) { return 2; };
        g_actor_hooks.item_code = [](Body*) { return item_code; };
        Body* flask = w.target(0, 0);
        flask->m_code = BONUS_CODE;
        flask->m_meta = 0;
        w.step();
        const std::set<Body*> old = bodies_of(w.world());
        flask->destroy();
        size_t drops = 0, shards = 0, remains = 0;
        for (Body* b : new_bodies(w.world(), old)) {
            // A comparison adds 1 when true, so each new body is counted under the picture it
            // wears.
            drops += b->m_spritename == "empty";
            shards += b->m_spritename == "oskolok_02";
            remains += b->m_spritename == "oskolok_01";
            // For code 46 the drops and shards must belong to the world, not to the flask that is
            // gone; the single oskolok_01 piece is left out of this rule.
            if (c.code == 46 && b->m_spritename != "oskolok_01") {
                EXPECT_EQ(b->m_owner.get(), w.world());
            }
        }
        EXPECT_EQ(drops, c.drops);
        EXPECT_EQ(shards, c.shards);
        EXPECT_EQ(remains, 1u);
    }
}

} // namespace destroy_test
