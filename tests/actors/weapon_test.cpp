// Weapons on their holder joints: pairing and separating, the ammunition chain, flipping, the edge
// factors, the items a weapon accepts, its forces and its grade lines.
#include "item_world.h"

#include "actors/floater.h"
#include "actors/pc.h"
#include "core/profile.h"
#include "core/factory.h"
#include "core/level_state.h"
#include "core/property.h"

#include <cmath>
#include "physics/replayer.h"
#include "../support/temp_game_dir.h"

#include <memory>
#include <sstream>

namespace weapon_test {

using actors_test::ItemTest;

namespace {

// Looks only through the owner's own joint list and matches on m_b, so the order of the arguments
// matters: joint_to(a, b) misses a joint kept by b. Empty slots and joints whose m_state is 0 or
// less are passed over. The result may be null, so the tests assert on it before they read it.
Joint* joint_to(Body* owner, Body* b) {
    for (Joint* j : owner->m_joints)
        if (j && j->m_state > 0 && j->m_b.get() == b) return j;
    return nullptr;
}

} // namespace

TEST(WeaponRecord, DefaultsAndTheSixteenPropertiesInOrder) {
    Weapon w;
    EXPECT_EQ(w.m_type, ITEM_WEAPON);
    EXPECT_EQ(w.m_action, ACTION_DEFAULT);
    EXPECT_EQ(w.m_meta, 4);
    EXPECT_EQ(w.m_sharpness, 2.0f);
    EXPECT_EQ(w.m_layer, 11);
    EXPECT_EQ(w.m_help_index, 1);
    const auto& props = w.properties();
    std::vector<std::string> own;
    // Counts back from the end, so inherited properties listed earlier don't matter. A new
    // property placed after the weapon's own shifts this window and fails the comparison.
    for (size_t i = props.size() - 16; i < props.size(); ++i) own.push_back(props[i]->key());
    EXPECT_EQ(own, (std::vector<std::string>{"m_joineer1", "m_joineer2", "m_jtype", "m_jitter", "m_para_id",
                                             "m_max_ammo", "m_jrad_x", "m_jrad_y", "m_overkill",
                                             "m_wheelsize", "m_sharpness_u", "m_sharpness_d", "m_bladeable_u",
                                             "m_bladeable_d", "m_spikeable_u", "m_spikeable_d"}));
    w.m_jrad_x = 33;
    w.m_max_ammo = 4;
    w.m_spikeable_d = 0.5f;
    w.m_improvements.push_back(new Improvement(IMPROVEMENT_WEIGHT, 1.5f));
    // copy_object and the stream are two different paths with different rules: the limit of 4 set
    // above comes out as 0 in the copy, but as 4 after Ser and Deser below. The unique_ptr owns
    // the copy; the Weapon pointer only views it.
    std::unique_ptr<ISerializable> copied(copy_object(&w));
    Weapon* copy = static_cast<Weapon*>(copied.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_jrad_x, 33);
    EXPECT_EQ(copy->m_max_ammo, 0); // the ammunition limit belongs to the built weapon
    EXPECT_EQ(copy->m_spikeable_d, 0.5f);
    ASSERT_EQ(copy->m_improvements.size(), 1u);

    std::ostringstream out;
    ASSERT_TRUE(w.Ser(out));
    // The reading side starts from a fresh object made from the type code alone, so each value
    // checked afterwards must have come through the stream.
    std::unique_ptr<ISerializable> made(create_object(WEAPON_CODE));
    std::istringstream in(out.str());
    ASSERT_TRUE(made->Deser(in));
    Weapon* back = static_cast<Weapon*>(made.get());
    EXPECT_EQ(back->m_max_ammo, 4);
    EXPECT_EQ(back->m_spikeable_d, 0.5f);
    EXPECT_EQ(back->m_improvements.size(), 1u);
}

TEST_F(ItemTest, TheHolderJointFollowsTheRecipe) {
    Body* holder = put(0, 0, 30, 30, 1);
    Weapon* w = put<Weapon>(100, 0, 20, 6, 1);
    w->m_owner.set(holder);
    // The weapon is its own joineer, which means no chain link stands between it and the holder.
    w->m_joineer1.set(w);
    w->m_jrad_x = 40;
    w->m_jrad_y = 3;
    w->m_jitter = 7;
    // m_jitter and m_jrad_y have to be set before this call: they come out as the joint's m_necess
    // and as the y of its anchor on the weapon.
    w->join_holder(holder, w, 40);
    Joint* j = joint_to(holder, w);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->m_type, 5);
    EXPECT_EQ(j->m_radius, 40);
    EXPECT_EQ(j->m_fake, 0);
    EXPECT_EQ(j->m_necess, 7);
    EXPECT_EQ(j->m_shift_b.y, 3);
    EXPECT_EQ(j->m_life, Joint::FOREVER);
    // Pulled in at once: the anchors stand the radius apart.
    Vec2 anchor(0, 3);
    w->local_to_world(anchor);
    // The weapon was put 100 away and the world has not stepped since, so a distance of 40 can
    // only come from join_holder moving it. local_to_world has turned the anchor into world
    // coordinates in place.
    EXPECT_NEAR((anchor - holder->position()).length(), 40, 0.5f);
}

TEST_F(ItemTest, PairingLightensTheLighterPartAndRejoinRestoresIt) {
    Body* holder = put(0, 0, 30, 30, 1);
    Weapon* heavy = hang(holder, 60, 0, 40, 20, 10, 50);
    Weapon* light = hang(holder, -60, 0, 20, 10, 10, 50);
    Weapon* plate = hang(holder, 0, 60, 20, 10, 5, 50);
    plate->m_type = ITEM_ARMOUR;
    // Asked while heavy is still unpaired, so the refusal comes from the armour type and not from
    // an existing partner.
    EXPECT_FALSE(heavy->add_part(plate)); // armour never pairs
    m_world.step();
    // Light has a quarter of heavy's area at the same density, so it starts at about 0.25 of
    // heavy's mass. Pairing brings it down to 0.15, and this saved value is what rejoin has to
    // give back.
    const float light_mass = light->m_mass;
    ASSERT_TRUE(heavy->accept_item(light));
    EXPECT_NEAR(light->m_mass, heavy->m_mass * 0.15f, heavy->m_mass * 0.001f);
    // The density from before the pairing, 10, stays in m_fDensity2 while the mass is cut.
    EXPECT_EQ(light->m_fDensity2, 10);
    EXPECT_EQ(heavy->partner(), light);
    EXPECT_EQ(light->partner(), heavy);
    EXPECT_EQ(heavy->m_action, ACTION_NONE); // blades leave the use key
    EXPECT_TRUE(joint_to(heavy, light));
    EXPECT_FALSE(heavy->add_part(plate)); // already paired

    m_world.step();
    // Called on one part only, yet it clears the partner on both, gives heavy its use key action
    // back and returns the holder joint to its unpaired radius of 50.
    ASSERT_TRUE(light->rejoin());
    EXPECT_NEAR(light->m_mass, light_mass, light_mass * 1e-4f);
    EXPECT_FALSE(heavy->partner());
    EXPECT_FALSE(light->partner());
    EXPECT_EQ(heavy->m_action, ACTION_DEFAULT);
    Joint* back = joint_to(holder, light);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_radius, 50);
    EXPECT_TRUE(light->rejoin()); // nothing left to separate
}

TEST_F(ItemTest, PullInsOfTenAndTwentyBecomeTenAndSeventeenAndAHalf) {
    Body* holder = put(0, 0, 30, 30, 1);
    // Boxes of 10 x 10: the joineer's radius is about 7.07, so the joint radius sets the pull-in.
    Weapon* a = hang(holder, 60, 0, 10, 10, 1, 0);
    Weapon* b = hang(holder, -60, 0, 10, 10, 1, 0);
    const float r = a->mesh_radius() + 5;
    // Inverts the pull-in rule, 0.3 times what m_jrad_x has beyond r. With r about 12.07, a gets
    // about 45.40 and b about 78.74, which ask for pull-ins of 10 and 20.
    a->m_jrad_x = 10 / 0.3f + r;
    b->m_jrad_x = 20 / 0.3f + r;
    a->m_type = b->m_type = ITEM_GUN;
    m_world.step();
    ASSERT_TRUE(a->add_part(b));
    EXPECT_EQ(a->m_action, ACTION_FIRE); // guns fire after pairing
    Joint* ja = joint_to(holder, a);
    Joint* jb = joint_to(holder, b);
    ASSERT_TRUE(ja && jb);
    // m_jrad_x still holds the unpaired length after pairing, so its difference from the joint's
    // radius is the pull-in. The smaller one stays at 10 while the larger one is cut from 20 to
    // 17.5.
    EXPECT_NEAR(a->m_jrad_x - ja->m_radius, 10, 1e-3f);
    EXPECT_NEAR(b->m_jrad_x - jb->m_radius, 17.5f, 1e-3f);
    Joint* pair = joint_to(a, b);
    ASSERT_TRUE(pair);
    // The holder joints now measure about 35.40 and 61.24, so the joint between the two guns comes
    // to 1.4 * 96.64, about 135.3.
    EXPECT_NEAR(pair->m_radius, 1.4f * (ja->m_radius + jb->m_radius), 1e-3f);
}

TEST_F(ItemTest, APartOfNoAreaPairsWithoutDividingByZero) {
    Body* holder = put(0, 0, 30, 30, 1);
    Weapon* a = hang(holder, 60, 0, 20, 10, 1, 40);
    Weapon* b = hang(holder, -60, 0, 20, 10, 1, 40);
    b->m_mesh->make_ellipse(1, 0, 0); // a file can leave a part a single point
    b->set_density(0);
    m_world.step();
    ASSERT_TRUE(a->add_part(b));
    // A ratio taken from a part without mass would give infinity or NaN, and isfinite rejects
    // both.
    EXPECT_TRUE(std::isfinite(a->m_fDensity));
    EXPECT_TRUE(std::isfinite(b->m_fDensity));
}

TEST_F(ItemTest, TheAmmunitionChainHoldsUpToItsLimit) {
    Weapon* launcher = put<Weapon>(0, 0, 40, 10, 1);
    launcher->m_type = ITEM_GUN;
    Body* shell = put(0, 50, 5, 5, 0);
    EXPECT_FALSE(launcher->accept_item(static_cast<Bonus*>(nullptr)));
    Bonus* ammo1 = put<Bonus>(0, 50, 5, 5, 0);
    ammo1->m_type = ITEM_AMMO;
    EXPECT_FALSE(launcher->accept_item(ammo1)); // m_max_ammo 0 takes none
    launcher->m_max_ammo = 2;
    Bonus* ammo2 = put<Bonus>(0, 60, 5, 5, 1);
    ammo2->m_type = ITEM_AMMO;
    ASSERT_TRUE(launcher->accept_item(ammo1));
    ASSERT_TRUE(launcher->accept_item(ammo2));
    // The limit counts the whole chain: with two pieces loaded and m_max_ammo at 2, a third is
    // refused through load_ammo too.
    EXPECT_FALSE(launcher->load_ammo(shell));
    EXPECT_EQ(launcher->m_action, ACTION_FIRE);
    EXPECT_EQ(ammo1->m_owner.get(), launcher);
    EXPECT_EQ(ammo1->m_layer, 0);
    EXPECT_FALSE(ammo1->is_static()); // woken
    Joint* first = joint_to(launcher, ammo1);
    // Each new piece hangs on the last one loaded and not on the launcher, so the second joint
    // belongs to ammo1.
    Joint* second = joint_to(ammo1, ammo2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->m_radius, 12);
    EXPECT_EQ(second->m_radius, 7);
    EXPECT_EQ(second->m_type, 3);
    EXPECT_EQ(second->m_renderable, 0.5f);
}

TEST_F(ItemTest, FlippingTwiceIsTheIdentity) {
    Body* holder = put(0, 0, 30, 30, 1);
    Weapon* w = hang(holder, 60, 0, 40, 10, 1, 50);
    Weapon* other = hang(holder, -60, 0, 20, 10, 1, 50);
    // Three corners, so mirroring top to bottom really moves the vertices. A box would look the
    // same after one flip and hide a mesh left unmirrored.
    w->m_mesh->make_ellipse(3, 20, 8); // not symmetric top to bottom
    w->m_jrad_y = 4;
    w->m_sharpness_u = 2;
    w->m_bladeable_d = 3;
    w->m_spikeable_u = 0.5f;
    Body* knob = new Body();
    knob->set_shape(5, 3, 4, 4, 1, 0, -1);
    w->add(knob, 0);
    m_world.step();
    ASSERT_TRUE(w->add_part(other));

    // Gathers what a flip has to mirror: the outline, the scale, the factors of both sides, a
    // child's current and old position, and the weapon's anchors. The weapon is the second body of
    // the holder's joint but the first of the pair's, hence m_shift_b for one and m_shift_a for
    // the other. Both joints must exist before it is called.
    auto snapshot = [&] {
        std::vector<float> s;
        for (const Vec2& v : w->m_mesh->m_vertices) s.insert(s.end(), {v.x, v.y});
        s.insert(s.end(),
                 {w->m_scale_y, w->m_jrad_y, w->m_sharpness_u, w->m_sharpness_d, w->m_bladeable_u,
                  w->m_bladeable_d, w->m_spikeable_u, w->m_spikeable_d, knob->position().y,
                  knob->old_position().y, joint_to(holder, w)->m_shift_b.y, joint_to(w, other)->m_shift_a.y});
        return s;
    };
    const std::vector<float> before = snapshot();
    ASSERT_TRUE(w->flip());
    const std::vector<float> once = snapshot();
    EXPECT_NE(once, before);
    EXPECT_EQ(w->m_sharpness_d, 2);
    EXPECT_EQ(w->m_jrad_y, -4);
    EXPECT_EQ(joint_to(holder, w)->m_shift_b.y, -4);
    ASSERT_TRUE(w->flip());
    // The vectors are compared exactly, so the second flip has to undo the first without any
    // rounding left over.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ItemTest, AWeaponHangingByAChainLinkDoesNotFlipAndARecordingNotesTheFlip) {
    Weapon* w = put<Weapon>(0, 0, 40, 10, 1);
    Body* link = put(0, 20, 5, 5, 1);
    w->m_joineer1.set(link);
    w->m_sharpness_u = 3;
    w->flip();
    EXPECT_EQ(w->m_sharpness_u, 3);
    EXPECT_EQ(w->m_scale_y, 1);

    w->m_joineer1.set(w);
    w->m_replayer->m_record = true;
    // The flip is noted in the last recorded event, so one frame has to be recorded before it.
    w->m_replayer->record(0.02f, 0, 0, 0);
    w->flip();
    // Masked, because an event may carry other bits beside the flip.
    EXPECT_EQ(w->m_replayer->m_events.back() & Replayer::EVENT_FLIP, Replayer::EVENT_FLIP);
    EXPECT_EQ(w->m_sharpness_d, 3);

    // Played back, the recording flips the weapon at the same moment.
    w->m_replayer->record(0.02f, 0, 0, 0);
    w->m_replayer->m_record = false;
    // Back to the first frame, the one that carries the flip. The weapon is already turned, with
    // the 3 on its lower side, so playing the event brings the 3 back to the upper side.
    w->m_replayer->set_frame(0);
    w->replay_step();
    EXPECT_EQ(w->m_sharpness_u, 3);
}

TEST_F(ItemTest, TheEdgeFactorsFollowTheStrikingSide) {
    Weapon* w = put<Weapon>(0, 0, 40, 10, 1);
    w->m_sharpness = 2;
    w->m_bladeable = 1;
    w->m_spikeable = 4;
    w->m_sharpness_u = 3;
    w->m_sharpness_d = 0.5f;
    w->m_bladeable_u = 0;
    w->m_spikeable_d = 0.25f;
    const Vec2 up(0, 1), down(0, -1);
    // The result is the base value times the factor of the side struck: 2 * 3 = 6 from above and 2
    // * 0.5 = 1 from below. A factor of 0, as for bladeable_u, cancels the base altogether.
    EXPECT_EQ(w->get_sharpness(&up), 6);
    EXPECT_EQ(w->get_sharpness(&down), 1);
    EXPECT_EQ(w->get_bladeable(&up), 0);
    EXPECT_EQ(w->get_bladeable(&down), 1);
    EXPECT_EQ(w->get_spikeable(&down), 1);
    // Turned upside down, the world's up strikes the lower side.
    w->angle() = 3.14159265f;
    // The angle was written directly, so the rotation has to be brought in line with it before a
    // direction is judged against the weapon's sides.
    w->reset_rotation();
    EXPECT_EQ(w->get_sharpness(&up), 1);
}

TEST_F(ItemTest, AGemGoesIntoTheFirstFreeSocketOfItsSize) {
    Weapon* w = put<Weapon>(0, 0, 40, 10, 1);
    Bonus* small_socket = new Bonus();
    small_socket->m_type = ITEM_SOCKET | ITEM_SMALL;
    small_socket->set_shape(8, 0, 4, 4, 1, 0, -1);
    Bonus* medium_socket = new Bonus();
    medium_socket->m_type = ITEM_SOCKET | ITEM_MEDIUM;
    medium_socket->set_shape(-8, 2, 4, 4, 1, 0, -1);
    ASSERT_TRUE(w->accept_item(small_socket));
    ASSERT_TRUE(w->accept_item(medium_socket));
    // 0 marks a socket as free; a gem set into it raises the value to 2.
    small_socket->m_active = 0;
    medium_socket->m_active = 0;

    Bonus* large = put<Bonus>(50, 50, 4, 4, 1);
    large->m_type = ITEM_GEM | ITEM_LARGE;
    EXPECT_FALSE(w->accept_item(large)); // no socket takes a large gem

    Bonus* gem = put<Bonus>(50, 50, 4, 4, 1);
    gem->m_type = ITEM_GEM | ITEM_MEDIUM | ITEM_WORN_IMPROVEMENTS;
    gem->m_lockbit = 8;
    gem->m_effect_value = 2;
    ASSERT_TRUE(w->accept_item(gem));
    EXPECT_EQ(gem->m_master.get(), w);
    EXPECT_EQ(gem->m_owner.get(), w);
    EXPECT_EQ(gem->m_active, 2);
    EXPECT_EQ(gem->m_effect_value, 0);
    // The gem leaves the spot where it lay, (50, 50), and takes the place of the medium socket,
    // although the small socket was added first.
    EXPECT_EQ(gem->position().x, -8);
    EXPECT_EQ(gem->position().y, 2);
    EXPECT_EQ(medium_socket->m_active, 2);
    EXPECT_EQ(w->m_action, ACTION_KEYSTONE_WEAPON);

    Bonus* second = put<Bonus>(50, 50, 4, 4, 1);
    second->m_type = ITEM_GEM | ITEM_MEDIUM;
    // The small socket is still free at this point, but a medium gem can't use it.
    EXPECT_FALSE(w->accept_item(second)); // the socket is taken for good
}

TEST_F(ItemTest, AStoneRefusedStaysTheCallersAndOneSetIntoAPlayersWeaponIsRecorded) {
    PC* pc = put<PC>(0, 0, 30, 30, 1);
    Profile profile;
    pc->m_profile = &profile;
    Weapon* w = put<Weapon>(0, 40, 40, 10, 1);
    w->m_itemcode = 206;
    w->m_owner.set(pc);
    // The second socket carries two size bits and takes either size. The medium gem set first
    // therefore goes there, which leaves the small one for the small gem.
    for (int size : {ITEM_SMALL, ITEM_SMALL | ITEM_MEDIUM}) {
        Bonus* socket = new Bonus();
        socket->m_type = ITEM_SOCKET | size;
        socket->set_shape(0, 0, 4, 4, 1, 0, -1);
        ASSERT_TRUE(w->add(socket, 0));
        socket->m_active = 0;
    }
    // Lays an item in the world with m_effect_value at 1, so that a refusal, which leaves the 1,
    // can be told from a setting, which clears it to 0.
    auto gem = [&](int type, int code) {
        Bonus* g = put<Bonus>(50, 50, 4, 4, 1);
        g->m_type = type;
        g->m_itemcode = code;
        g->m_effect_value = 1;
        return g;
    };

    // Refused: nothing, an item that is no gem, a gem no socket takes. The refused item stays where it
    // lay, still sparkling.
    EXPECT_FALSE(w->set_stone(nullptr));
    Bonus* coin = gem(ITEM_MONEY | ITEM_SMALL, 118);
    Bonus* large = gem(ITEM_GEM | ITEM_LARGE, 34);
    // The coin is small and would fit both free sockets, so only its type keeps it out; the large
    // one is a gem but has no socket of its size.
    for (Bonus* refused : {coin, large}) {
        EXPECT_FALSE(w->set_stone(refused)) << refused->m_itemcode;
        EXPECT_NE(refused->m_master.get(), w);
        EXPECT_EQ(refused->m_effect_value, 1);
    }
    EXPECT_EQ(profile.m_stones[206 - 199][0], 0);

    // Two gems fill the two sockets; the profile keeps the weapon's gems in their order.
    Bonus* medium = gem(ITEM_GEM | ITEM_MEDIUM | ITEM_WORN_IMPROVEMENTS, 29);
    ASSERT_TRUE(w->set_stone(medium));
    EXPECT_EQ(medium->m_master.get(), w);
    EXPECT_EQ(medium->m_owner.get(), w);
    EXPECT_EQ(medium->m_effect_value, 0);
    Bonus* small = gem(ITEM_GEM | ITEM_SMALL | ITEM_WORN_IMPROVEMENTS, 24);
    ASSERT_TRUE(w->set_stone(small));
    // The row is the weapon's item code less 199, so 206 uses row 7. Gem 29 comes first because it
    // was set first, though it sits in the second socket.
    EXPECT_EQ(profile.m_stones[206 - 199][0], 29);
    EXPECT_EQ(profile.m_stones[206 - 199][1], 24);
    EXPECT_FALSE(w->set_stone(gem(ITEM_GEM | ITEM_SMALL, 25))) << "both sockets are taken";
    // The profile lives on this test's stack and goes before the world that holds the pilot, so
    // the pointer must not outlast it.
    pc->m_profile = nullptr;
}

TEST_F(ItemTest, PoisonBuildsUpToThreeWithOneEmitter) {
    Weapon* w = put<Weapon>(0, 0, 40, 10, 1);
    for (int i = 1; i <= 4; ++i) {
        Bonus* potion = put<Bonus>(50, 50, 4, 4, 1);
        potion->m_type = ITEM_CONSUMABLE;
        potion->m_itemcode = 46;
        ASSERT_TRUE(w->accept_item(potion));
        // Four potions give 1, 2, 3 and 3: the fourth is still accepted and used up, although it
        // adds nothing.
        EXPECT_EQ(w->m_poison.value, std::min(i, 3)) << i;
        EXPECT_LT(potion->m_active, 0); // used up
    }
    int boils = 0;
    for (const auto& fx : m_fx) boils += fx.path == "Media/Particles/poison_boil.psi";
    EXPECT_EQ(boils, 1);
    Bonus* other = put<Bonus>(50, 50, 4, 4, 1);
    other->m_type = ITEM_CONSUMABLE;
    other->m_itemcode = 44;
    // Being a consumable is not enough; the item code decides whether the weapon takes it.
    EXPECT_FALSE(w->accept_item(other));
}

TEST_F(ItemTest, GradeLinesFollowTheirThresholds) {
    Weapon w;
    struct Case {
        float bladeable, sharpness;
        int line;
    } cases[] = {{1, 4, 0},    {1, 3.5f, 1},   {1, 3, 2},     {1, 2.5f, 3},   {1, 2.49f, 4},
                 {0, 3.5f, 5}, {0, 3.125f, 6}, {0, 2.75f, 7}, {0, 2.375f, 8}, {0, 2.37f, 9}};
    // Each limit belongs to the better grade. With bladeable at 1 the limits fall by 0.5 from 4 to
    // 2.5, and with 0 by 0.375 from 3.5 to 2.375; 2.49 and 2.37 lie just below the last ones.
    for (const Case& c : cases) {
        w.m_bladeable = c.bladeable;
        w.m_sharpness = c.sharpness;
        std::string out;
        w.sharpness_text(out);
        EXPECT_EQ(out, "T130." + std::to_string(c.line)) << c.bladeable << " " << c.sharpness;
    }
    struct Weight {
        int kind;
        float base;
    } kinds[] = {{ITEM_ARMOUR, 2500}, {ITEM_GUN, 5000}, {ITEM_WEAPON, 7500}};
    for (const Weight& k : kinds) {
        w.m_type = k.kind;
        const float masses[] = {4 * k.base, 3 * k.base, 2 * k.base, k.base, k.base - 1};
        for (int i = 0; i < 5; ++i) {
            w.m_mass = masses[i];
            std::string out;
            w.weight_text(out);
            EXPECT_EQ(out, "T130." + std::to_string(10 + i)) << k.kind << " " << masses[i];
        }
    }
    w.m_type = ITEM_FLAG;
    std::string none;
    w.weight_text(none);
    EXPECT_EQ(none, "");
}

TEST_F(ItemTest, GunAndArmourTooltipsAndTheInfoBoxWithItsDescription) {
    Weapon gun;
    gun.m_type = ITEM_GUN;
    gun.m_name = "Mortar";
    gun.m_itemcode = 190;
    gun.m_spritename = "mortar";
    // Between 2 and 3 times the gun base of 5000, hence the weight line T130.12 in the text; the
    // plate's 100 lies below the armour base of 2500 and gets T130.14.
    gun.m_mass = 12000;
    std::string out, indent;
    gun.describe(out, indent, 1, true);
    EXPECT_EQ(
        out,
        "{scale=1}{align=2}{color=4285874219}@{sprite=mortar}@10{align=2}Mortar@{color=4288504640}T130.12"
        "@5{align=0}{font=2}T134.6@5");
    Weapon plate;
    plate.m_type = ITEM_ARMOUR;
    plate.m_name = "Plate";
    plate.m_spritename = "plate";
    plate.m_mass = 100;
    out.clear();
    plate.describe(out, indent, 0, false);
    EXPECT_EQ(
        out, "{scale=1}{align=2}{color=4285342985}@{sprite=plate}@10{align=2}Plate@5{color=4288504640}T130.14"
             "@5@5{align=0}{font=2}");

    // Static, so that the hook's lambda can reach it without a capture.
    static std::string s_text;
    g_interface_hooks.open_tooltip = [](Body*, const std::string& text) -> Body* {
        s_text = text;
        return nullptr;
    };
    gun.show_info(0);
    EXPECT_NE(s_text.find("T134.6"), std::string::npos);
}

TEST_F(ItemTest, AnEnemyBladeThatJustMissedThePlayerScoresTheDodge) {
    static std::vector<std::pair<int, float>> s_reactions;
    s_reactions.clear();
    Body* player = put(0, 0, 20, 20, 1);
    g_players.push_back(PlayerRow{Link(player)});
    g_feedback_hooks.react = [](int code, Node* a, Node* b, float amount, float) {
        s_reactions.push_back({code, amount});
    };
    Weapon* blade = put<Weapon>(30, 0, 10, 10, 1);
    // Flying away from the player at 300 per second.
    blade->velocity() = Vec2(300, 0);
    StepContext step = StepContext::of_game_clock();
    blade->apply_forces(step);
    ASSERT_EQ(s_reactions.size(), 1u);
    EXPECT_EQ(s_reactions[0].first, 'f');
    // The amount is the gap between the two outlines, not between the centres: 30 less radii of
    // about 7.07 and 14.14 leaves about 8.79.
    EXPECT_NEAR(s_reactions[0].second, 30 - blade->mesh_radius() - player->mesh_radius(), 1e-3f);

    s_reactions.clear();
    blade->velocity() = Vec2(-300, 0); // coming at the player
    blade->apply_forces(step);
    // Flying away again, as in the case that scored, so ownership alone has to keep this one
    // silent.
    blade->velocity() = Vec2(300, 0);
    blade->m_owner.set(player); // the player's own blade
    blade->apply_forces(step);
    EXPECT_TRUE(s_reactions.empty());
}

TEST_F(ItemTest, RelinkReportsAMissingJoineerOrPartner) {
    test_support::TempGameDir dir;
    Body* holder = put(0, 0, 30, 30, 1);
    Weapon* w = hang(holder, 60, 0, 20, 10, 1, 50);
    w->m_name = "Blade";
    EXPECT_TRUE(w->relink());
    *w->m_joineer2.id_field() = 987654321;
    EXPECT_FALSE(w->relink());
    EXPECT_NE(dir.errors().find("ERROR: relink failed with one of m_joineer's."), std::string::npos);
    *w->m_joineer2.id_field() = 0;
    *w->m_para.id_field() = 987654321;
    // The missing joineer id was put back to 0 first, so this failure comes from the partner link
    // alone.
    EXPECT_FALSE(w->relink());
    EXPECT_NE(dir.errors().find("ERROR: relink failed with m_para, Blade, m_iId = " +
                                std::to_string(int(w->m_iId))),
              std::string::npos);
}

// Destroying a weapon kills what it carries: nothing of it comes loose alive, and the dead parts stay
// where the next purge finds and frees them instead of being left outside the scene.
TEST_F(ItemTest, ADestroyedWeaponKillsItsChildrenAndThePurgeFreesThem) {
    Floater* holder = put<Floater>(0, 0, 40, 30, 1);
    Weapon* w = hang(holder, 60, 0, 10, 30, 1, 40);
    holder->m_weapons.emplace_back(w);
    Bonus* gem = new Bonus();
    gem->set_shape(0, 0, 4, 4, 1, 0, -1);
    gem->m_type = ITEM_GEM;
    ASSERT_TRUE(w->add(gem, 0));
    // Links read as null once their body is freed, while the raw pointers would dangle. After the
    // purge only these two may be asked.
    const Link gem_link(gem), weapon_link(w);
    w->destroy();
    // destroy only marks the weapon and its child with -1; both still exist here and can be read
    // until purge_dead frees them.
    EXPECT_EQ(gem->m_active, -1);
    EXPECT_EQ(w->m_active, -1);
    m_world.world()->purge_dead();
    EXPECT_EQ(gem_link.get(), nullptr) << "freed";
    EXPECT_EQ(weapon_link.get(), nullptr);
}

} // namespace weapon_test
