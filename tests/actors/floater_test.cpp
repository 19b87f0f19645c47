// The flying machine: what it mounts and up to how much, how it lets go of each kind, the host body's
// layers, pickup by kind, coins, the gripper and the bow, and its engine and upright flight.
#include "item_world.h"
#include "../support/temp_game_dir.h"

#include "actors/engine_services.h"
#include "actors/floater.h"
#include "actors/pc.h"
#include "actors/hooks.h"
#include "core/config.h"
#include "core/profiler.h"
#include "physics/joint.h"
#include "scenario/stage.h"
#include "scene/sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace floater_test {

namespace {

using actors_test::ItemTest;

// A machine whose item panel is full, as a pilot's panel with twelve items is.
class FullPanelMachine : public Floater {
  public:
    // Reports a full panel while m_items itself stays empty, so a refusal can be traced to this
    // count and not to the list.
    int item_count() override { return 12; }
};

// Every test gets a fresh fixture with one machine at the origin at full health. The helpers put
// further machines, items and weapons into the same world, and the tests then call the machine's
// methods directly and look at its lists, joints and owners.
class FloaterTest : public ItemTest {
  protected:
    FloaterTest() {
        g_interface_hooks.add_flying_coin = nullptr;
        m_machine = machine<Floater>(0, 0);
    }

    template <class T> T* machine(float x, float y) {
        T* m = put<T>(x, y, 40, 30, 1);
        m->set_max_health(100);
        m->health = 100;
        return m;
    }
    // Makes a plain Bonus whatever the kind, even for ITEM_WEAPON. A test can therefore offer
    // something that has a weapon's kind without being a Weapon.
    Bonus* item(int kind, int code = 0) {
        Bonus* b = put<Bonus>(50, 0, 8, 8, 1);
        b->m_type = kind;
        b->m_itemcode = code;
        return b;
    }
    Weapon* weapon(int kind = ITEM_WEAPON, int code = 0) {
        Weapon* w = put<Weapon>(60, 0, 10, 30, 1);
        w->m_type = kind;
        w->m_itemcode = code;
        // The weapon serves as its own joint body. take_weapon refuses a weapon whose m_joineer1
        // is empty, so without this line it could not be mounted.
        w->m_joineer1.set(w);
        // The distance at which a plate is set from the machine, and the base of a flag's joint
        // radius.
        w->m_jrad_x = 40;
        return w;
    }
    // Joints of the node to the body.
    static int joints_to(Node* owner, Body* b) {
        int n = 0;
        // Only live joints in the owner's own list count, and only by their second body. The order
        // of the arguments therefore matters: a joint made from the first arrow to another is
        // found under the first arrow.
        for (Joint* j : owner->m_joints)
            if (j->m_state > 0 && j->m_b.get() == b) ++n;
        return n;
    }

    Floater* m_machine = nullptr;
};

TEST_F(FloaterTest, ArrowsChainToTheFirstUpToThirty) {
    std::vector<Bonus*> arrows;
    for (int i = 0; i < 30; ++i) {
        arrows.push_back(item(ITEM_ARROW));
        ASSERT_TRUE(m_machine->attach_chain(arrows.back(), false)) << i;
    }
    EXPECT_FALSE(m_machine->attach_chain(item(ITEM_ARROW), false)) << "a thirty-first arrow";
    // Each later arrow is checked by where its joints start. The last has one from the first arrow
    // and one from the machine, and none from its neighbour, so the chain is really a bundle
    // around arrow 0.
    EXPECT_EQ(joints_to(arrows[0], arrows[1]), 1);
    EXPECT_EQ(joints_to(arrows[0], arrows[29]), 1) << "joined to the first, not to the one before";
    EXPECT_EQ(joints_to(arrows[28], arrows[29]), 0);
    EXPECT_EQ(joints_to(m_machine, arrows[29]), 1);
    // Dropping any arrow lets the last one go.
    EXPECT_TRUE(m_machine->drop(arrows[3]));
    EXPECT_EQ(m_machine->m_arrows.size(), 29u);
    EXPECT_EQ(joints_to(m_machine, arrows[29]), 0);
    EXPECT_EQ(joints_to(arrows[0], arrows[29]), 0);
    // The arrow named in the call keeps its joint, while the last one, index 29, loses both of its
    // own. Only the countdown goes to the named arrow, so a caller must not take it that the arrow
    // it passed is the one that falls.
    EXPECT_EQ(joints_to(m_machine, arrows[3]), 1);
    EXPECT_EQ(arrows[3]->m_desowning_left, arrows[3]->m_desowning_time)
        << "the item named restarts its countdown";
}

TEST_F(FloaterTest, WeaponCapacityAndTheBitOfItem245) {
    Weapon* first = weapon();
    EXPECT_TRUE(m_machine->take_weapon(first, false));
    EXPECT_EQ(first->m_owner.get(), m_machine);
    EXPECT_EQ(m_machine->m_disarm_timer, -1);
    EXPECT_EQ(joints_to(m_machine, first), 1);
    EXPECT_FALSE(m_machine->take_weapon(weapon(), false)) << "capacity 1";
    // With room for three and two carried, the refusal of item 245 below can only come from the
    // missing type bit, not from a lack of space.
    m_machine->m_weapon_capacity = 3;
    EXPECT_TRUE(m_machine->take_weapon(weapon(), false));
    Weapon* special = weapon(ITEM_WEAPON, 245);
    EXPECT_FALSE(m_machine->take_weapon(special, false)) << "without bit 0x100";
    m_machine->m_type |= 0x100;
    EXPECT_TRUE(m_machine->take_weapon(special, false));
    Weapon* loose = weapon();
    loose->m_joineer1.set(nullptr);
    // Raised well above the three weapons carried, so that the two refusals below are not caused
    // by the capacity.
    m_machine->m_weapon_capacity = 9;
    EXPECT_FALSE(m_machine->take_weapon(loose, false)) << "nothing to hang it by";
    // The kind is ITEM_WEAPON but the object is a plain Bonus, so the kind alone is not enough.
    EXPECT_FALSE(m_machine->take_weapon(item(ITEM_WEAPON), false)) << "not a weapon";
}

// A full set of armour never refuses the next plate here, unlike weapons and flags, which refuse
// when full. The new plate goes to the back and the front one is released, so after seven plates
// the list holds numbers 1 to 6.
TEST_F(FloaterTest, ASeventhPlateDropsTheOldestFirst) {
    std::vector<Weapon*> plates;
    for (int i = 0; i < 7; ++i) {
        plates.push_back(weapon(ITEM_ARMOUR));
        ASSERT_TRUE(m_machine->take_armor(plates.back(), false)) << i;
    }
    ASSERT_EQ(m_machine->m_armour.size(), 6u);
    EXPECT_EQ(m_machine->m_armour.front().get(), plates[1]);
    EXPECT_EQ(m_machine->m_armour.back().get(), plates[6]);
    EXPECT_TRUE(plates[0]->m_owner.is_null()) << "the oldest plate is let go";
    EXPECT_EQ(joints_to(m_machine, plates[0]), 0);
    // The helper puts the plate 60 away from the machine and gives it a joint distance of 40, so
    // taking it must have moved it.
    EXPECT_NEAR((plates[6]->position() - m_machine->position()).length(), 40, 0.5f) << "set at its distance";
}

TEST_F(FloaterTest, SixFlagsAndThePoleJoints) {
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(m_machine->take_flag(weapon(ITEM_FLAG), false));
    // The seventh is refused and nothing is dropped for it. A null flag is refused in the same
    // way.
    EXPECT_FALSE(m_machine->take_flag(weapon(ITEM_FLAG), false));
    EXPECT_FALSE(m_machine->take_flag(nullptr, false));

    // Two joints of type 5 hold a flag, one at each end of its width, at -r and r. Their radius is
    // 1.7 times r, kept between 15 and 1000: 20 gives 34, 5 gives 8.5 and so 15, and 700 gives
    // 1190 and so 1000. The pole sprite takes 0.7 of that, 23.8 for r = 20, and is held at two
    // separate points of the machine instead of its centre.
    struct Case {
        const char* sprite;
        float r, radius;
        Vec2 a1, b1, a2, b2;
    } cases[] = {
        {"flag_pole_01", 20, 0.7f * 34, {0, -20}, {-20, 0}, {0, 20}, {20, 0}},
        {"flag_01", 20, 34, {0, 0}, {-20, 0}, {0, 0}, {20, 0}},
        {"flag_01", 5, 15, {0, 0}, {-5, 0}, {0, 0}, {5, 0}},
        {"flag_01", 700, 1000, {0, 0}, {-700, 0}, {0, 0}, {700, 0}},
    };
    for (const Case& c : cases) {
        // A new machine for each case, so its joint list holds just the two joints of this flag
        // and front and back are the first and second made.
        Floater* m = machine<Floater>(300, 0);
        Weapon* flag = weapon(ITEM_FLAG);
        // The sprite name and the distance must be set before the flag is taken, since the joints
        // are made from them at that moment.
        flag->m_spritename = c.sprite;
        flag->m_jrad_x = c.r;
        ASSERT_TRUE(m->take_flag(flag, false));
        ASSERT_EQ(m->m_joints.size(), 2u);
        Joint* j1 = m->m_joints.front();
        Joint* j2 = m->m_joints.back();
        for (Joint* j : {j1, j2}) {
            EXPECT_EQ(j->m_type, 5);
            EXPECT_NEAR(j->m_radius, c.radius, 1e-3f) << c.sprite << " " << c.r;
        }
        EXPECT_EQ(j1->m_shift_a, c.a1);
        EXPECT_EQ(j1->m_shift_b, c.b1);
        EXPECT_EQ(j2->m_shift_a, c.a2);
        EXPECT_EQ(j2->m_shift_b, c.b2);
    }
}

TEST_F(FloaterTest, DropByKind) {
    Bonus* potion = item(ITEM_CONSUMABLE);
    ASSERT_TRUE(m_machine->take_item(potion, false));
    // A consumable is bound through m_master and a weapon through a joint, so the two halves of
    // this test check different traces of the release.
    EXPECT_EQ(potion->m_master.get(), m_machine) << "worn as a child";
    EXPECT_TRUE(m_machine->drop(potion));
    EXPECT_TRUE(m_machine->m_items.empty());
    EXPECT_NE(potion->m_master.get(), m_machine);

    Weapon* blade = weapon();
    ASSERT_TRUE(m_machine->take_weapon(blade, false));
    EXPECT_TRUE(m_machine->drop(blade));
    EXPECT_TRUE(m_machine->m_weapons.empty());
    EXPECT_EQ(joints_to(m_machine, blade), 0);
    EXPECT_EQ(blade->m_desowning_left, blade->m_desowning_time);

    Bonus* coin = item(ITEM_MONEY);
    coin->m_fDensity2 = 5;
    // The coin was never picked up, yet drop returns true and resets it. Kinds with a list of
    // their own behave differently: the plate below, which is not carried, gives false.
    EXPECT_TRUE(m_machine->drop(coin)) << "a kind without a case still lets go";
    EXPECT_EQ(coin->m_fDensity2, 0);
    EXPECT_EQ(coin->m_desowning_left, coin->m_desowning_time);
    EXPECT_FALSE(m_machine->drop(nullptr));
    EXPECT_FALSE(m_machine->drop(weapon(ITEM_ARMOUR))) << "a plate it does not carry";
}

// A weapon whose joints to the machine are gone cannot be dropped: its own entry stays, the others'
// too, and destroying the machine still releases every item once. Were the entry erased before the
// failing joint removal, the destroy loop would forget the plate before it instead of the failed one.
TEST_F(FloaterTest, AFailedDropKeepsTheListsRight) {
    m_machine->m_weapon_capacity = 3;
    Weapon* a = weapon();
    Weapon* b = weapon();
    Weapon* c = weapon();
    ASSERT_TRUE(m_machine->take_weapon(a, false));
    // The owner and the list entry are set by hand, without a joint, which makes the joint removal
    // inside drop_blade fail. The entry sits between two properly mounted weapons, so a wrong
    // index would hit a neighbour.
    b->m_owner.set(m_machine); // listed, but hanging by no joint
    m_machine->m_weapons.emplace_back(b);
    ASSERT_TRUE(m_machine->take_weapon(c, false));
    EXPECT_FALSE(m_machine->drop_blade(b));
    // A failed drop must leave the list as it was, with b still in the middle.
    EXPECT_EQ(m_machine->m_weapons.size(), 3u);
    if (m_machine->m_weapons.size() == 3u) {
        EXPECT_EQ(m_machine->m_weapons[1].get(), b);
    }
    Weapon* p1 = weapon(ITEM_ARMOUR);
    Weapon* p2 = weapon(ITEM_ARMOUR);
    ASSERT_TRUE(m_machine->take_armor(p1, false));
    // The same broken state for armour, placed behind a good plate, so destroy meets a failing
    // entry in both lists.
    p2->m_owner.set(m_machine);
    m_machine->m_armour.emplace_back(p2);

    m_machine->destroy();
    EXPECT_TRUE(m_machine->m_weapons.empty());
    EXPECT_TRUE(m_machine->m_armour.empty());
    // Only the items that really hung by a joint are checked for release. The two entries made by
    // hand are only required to be gone from the lists.
    for (Weapon* w : {a, c, p1}) {
        EXPECT_TRUE(w->m_owner.is_null()) << "released";
        EXPECT_EQ(joints_to(m_machine, w), 0);
        EXPECT_EQ(w->m_desowning_left, w->m_desowning_time) << "released once";
    }
}

// Dropping an item takes its own entry out of the list, also behind an entry whose item is gone, so a
// dropped item is never still listed; an item the machine does not carry is not "removed", and so is
// not pulled out of the machine that does.
TEST_F(FloaterTest, RemoveItemFindsItsOwnEntry) {
    Bonus* a = item(ITEM_CONSUMABLE);
    Bonus* b = item(ITEM_CONSUMABLE);
    ASSERT_TRUE(m_machine->take_item(a, false));
    ASSERT_TRUE(m_machine->take_item(b, false));
    // The list is now empty entry, a, b. This moves b from index 1 to index 2, so a removal that
    // counted only living items would take the wrong entry.
    m_machine->m_items.insert(m_machine->m_items.begin(), Link()); // the entry of an item now gone
    Floater* other = machine<Floater>(200, 0);
    Bonus* stranger = item(ITEM_CONSUMABLE);
    ASSERT_TRUE(other->take_item(stranger, false));
    // The stranger is a valid item with a master, but not this machine's. False here is what keeps
    // drop from detaching it from the other one.
    EXPECT_FALSE(m_machine->remove_item(stranger));
    EXPECT_FALSE(m_machine->drop(stranger));
    EXPECT_EQ(stranger->m_master.get(), other) << "left with the machine that carries it";
    EXPECT_EQ(other->m_items.size(), 1u);

    EXPECT_TRUE(m_machine->drop(b));
    EXPECT_NE(b->m_master.get(), m_machine);
    // One drop shrinks the list from three entries to one, because entries without an item are
    // cleared along with b's own. Code that holds an index into the list across a drop would be
    // wrong.
    ASSERT_EQ(m_machine->m_items.size(), 1u) << "its own entry and the empty one go, the other stays";
    EXPECT_EQ(m_machine->m_items[0].get(), a);
    // A second removal finds nothing and reports false.
    EXPECT_FALSE(m_machine->remove_item(b));
}

TEST_F(FloaterTest, HostLayers) {
    Body* host = put<Body>(0, 500, 400, 600, 0); // top line at y 200
    Weapon* blade = weapon();
    ASSERT_TRUE(m_machine->take_weapon(blade, false));
    EXPECT_FALSE(m_machine->update_host_layer()) << "no host";
    m_machine->enter_host(host);
    // Entering a host adds bit 0x100 to the layer and keeps the low bits: 11 + 256 = 267. What the
    // machine carries gets the bit too.
    EXPECT_EQ(m_machine->m_layer, 11 | 0x100);
    EXPECT_EQ(blade->m_layer & 0x100, 0x100);
    // The top line is at 200 and y grows downward, so the machine is 50 above it and the blade 50
    // below.
    m_machine->position() = Vec2(0, 150);
    blade->position() = Vec2(0, 250);
    EXPECT_TRUE(m_machine->update_host_layer());
    EXPECT_EQ(m_machine->m_layer, 267);
    // Each body is judged by its own position. The blade below the line keeps only the host bit,
    // while the machine above it keeps its low bits as well, 267.
    EXPECT_EQ(blade->m_layer, 256);
    // 200 - 99 = 101, just past the limit of 100, where the update reports false.
    m_machine->position() = Vec2(0, 99);
    EXPECT_FALSE(m_machine->update_host_layer()) << "more than 100 above the top line";
    // Leaving clears the host and gives both the machine and its blade the plain layer 11 again,
    // including the low bits the blade had lost.
    m_machine->leave_host();
    EXPECT_TRUE(m_machine->m_host.is_null());
    EXPECT_EQ(m_machine->m_layer, 11);
    EXPECT_EQ(blade->m_layer, 11);
}

TEST_F(FloaterTest, PickupByKind) {
    // A gun and a weapon both go into m_weapons, so the default capacity of 1 would refuse the
    // second.
    m_machine->m_weapon_capacity = 5;
    struct Case {
        int kind;
        bool taken;
        // Null where no list is compared: for the refused kind 0, and for the socket, which is
        // taken and owned all the same.
        std::vector<Link> Floater::*list;
    } cases[] = {
        {0, false, nullptr},
        {ITEM_CONSUMABLE, true, &Floater::m_items},
        {ITEM_GEM, true, &Floater::m_items},
        {ITEM_ARROW, true, &Floater::m_arrows},
        {ITEM_ARMOUR, true, &Floater::m_armour},
        {ITEM_GUN, true, &Floater::m_weapons},
        {ITEM_WEAPON, true, &Floater::m_weapons},
        {ITEM_FLAG, true, &Floater::m_flags},
        {4096, true, &Floater::m_items},
        {ITEM_SOCKET, true, nullptr},
    };
    for (const Case& c : cases) {
        // The helper makes a Weapon for every kind. It is a Bonus too and has the joint body and
        // distance that the weapon, armour and flag cases need.
        Weapon* w = weapon(c.kind);
        // Several kinds share a list and the machine keeps what it took in earlier rounds, so
        // growth by one is checked and not a fixed size.
        const size_t before = c.list ? (m_machine->*c.list).size() : 0;
        EXPECT_EQ(m_machine->pickup(w, false), c.taken) << c.kind;
        if (c.list) {
            EXPECT_EQ((m_machine->*c.list).size(), before + 1) << c.kind;
        }
        if (c.taken) {
            EXPECT_EQ(w->m_owner.get(), m_machine) << c.kind;
        }
    }
    // The bow takes its two held halves, not a third.
    EXPECT_TRUE(m_machine->pickup(weapon(ITEM_BOW), false));
    EXPECT_TRUE(m_machine->pickup(weapon(ITEM_BOW), false));
    EXPECT_FALSE(m_machine->pickup(weapon(ITEM_BOW), false));

    // A stunned machine takes nothing; an owned item is refused; a dropped one only after a second.
    Bonus* potion = item(ITEM_CONSUMABLE);
    m_machine->m_shock = 1;
    EXPECT_FALSE(m_machine->pickup(potion, false));
    // Cleared again so that the refusals below can only come from the owner.
    m_machine->m_shock = 0;
    Floater* other = machine<Floater>(200, 0);
    potion->m_owner.set(other);
    EXPECT_FALSE(m_machine->pickup(potion, false));
    // The time since the drop is the full countdown minus what is left: 2 - 1.5 = 0.5 seconds
    // here, which is too soon, and 2 - 1 = 1 second below, which is enough.
    potion->m_desowning_time = 2;
    potion->m_desowning_left = 1.5f;
    EXPECT_FALSE(m_machine->pickup(potion, false)) << "half a second after the drop";
    potion->m_desowning_left = 1.0f;
    EXPECT_TRUE(m_machine->pickup(potion, false)) << "a second after, the old owner no longer counts";
    // A successful pickup also ends the old countdown.
    EXPECT_EQ(potion->m_desowning_left, 0);
}

// A kind-4096 item that the item list refuses is not taken: counted as taken, it would be owned by a
// machine that does not carry it, and no machine, not even that one, could ever pick it up.
TEST_F(FloaterTest, ARefusedKind4096ItemIsNotTaken) {
    // Its own item list is empty, so the refusal can only come from the panel count of 12.
    FullPanelMachine* full = machine<FullPanelMachine>(300, 0);
    Bonus* thing = item(4096);
    EXPECT_FALSE(full->pickup(thing, false));
    EXPECT_TRUE(thing->m_owner.is_null()) << "left loose, owned by nobody";
    EXPECT_TRUE(full->m_items.empty());
    // This works only because the refusal left the owner empty; an item with an owner and no
    // countdown running is turned down.
    EXPECT_TRUE(m_machine->pickup(thing, false)) << "a machine with room takes it";
    EXPECT_EQ(thing->m_master.get(), m_machine);
}

TEST_F(FloaterTest, CoinLettersAndTheirPictures) {
    PC* pilot = machine<PC>(300, 0);
    // The letter is 'A' plus the drawn number: 1 gives 'B', 12 gives 'M' and 30 gives '_', which
    // is character 95. The number in the sprite name restarts within each family, so draw 12 is
    // ar_01 and draw 22 is ae_01. The counter and the value go with the family as well.
    struct Case {
        int code;
        int draw;
        char letter;
        int counter;
        float value;
        const char* sprite;
    } cases[] = {
        {118, 1, 'B', 0, 1.0f, "au_01"},    {119, 10, 'K', 0, 1.0f, "au_10"},
        {121, 12, 'M', 1, 0.25f, "ar_01"},  {122, 21, 'V', 1, 0.25f, "ar_10"},
        {124, 22, 'W', 2, 0.125f, "ae_01"}, {125, 30, '_', 2, 0.125f, "ae_09"},
    };
    // The coins the player's pilot collects go into the stage's purse.
    auto empty_purse = [] {
        // The purse and the counters are global and outlive a case, so they are emptied before
        // each one; otherwise the size check below would fail from the second coin on.
        STAGE_COINS.clear();
        for (int& value : STAGE_KILLS) value = 0;
    };
    for (const Case& c : cases) {
        empty_purse();
        ScriptedDraws draws;
        // The draws are used up in the order they are pushed, so the one for the sound has to come
        // first or the coin would get its letter from it.
        draws.push(1); // the sound
        draws.push(c.draw);
        Bonus* coin = item(ITEM_MONEY, c.code);
        coin->m_scores = 3;
        ASSERT_TRUE(pilot->pickup(coin, false));
        ASSERT_EQ(STAGE_COINS.size(), 1u);
        EXPECT_EQ(STAGE_COINS[0], c.letter) << c.code;
        EXPECT_EQ(STAGE_KILLS[c.counter], 3) << c.code;
        // The sum over the counters equals the coin's own score of 3, so nothing was added to
        // another counter.
        EXPECT_EQ(stage_kills(), 3) << c.code;
        EXPECT_FLOAT_EQ(purse_value(STAGE_COINS), c.value) << c.code;
        EXPECT_EQ(coin_sprite_name(c.letter), c.sprite) << c.code;
        EXPECT_EQ(coin->m_active, -1) << "the coin is gone";
    }
    // Only the player's pilot fills the purse.
    empty_purse();
    // Any machine can take a coin and gets true for it; only the entry in the purse depends on who
    // collects.
    EXPECT_TRUE(m_machine->pickup(item(ITEM_MONEY, 118), false));
    EXPECT_TRUE(STAGE_COINS.empty());
    EXPECT_EQ(stage_kills(), 0);
}

TEST_F(FloaterTest, GripperStates) {
    Body* gripper = put<Body>(0, 20, 10, 10, 1);
    // With no gripper body set, both calls must leave the state alone and not touch the empty
    // link.
    m_machine->set_grip(false, false, true);
    m_machine->close_grip(false);
    EXPECT_EQ(m_machine->m_grip, 0) << "no gripper, nothing";
    m_machine->m_zahvat.set(gripper);
    // Hold only keeps a shut gripper shut. Shutting it takes close_grip, so the order of the two
    // calls decides the outcome.
    m_machine->set_grip(false, false, true);
    EXPECT_EQ(m_machine->m_grip, 0) << "an open gripper stays open even with hold";
    m_machine->close_grip(false);
    EXPECT_EQ(m_machine->m_grip, 1);
    EXPECT_GE(gripper->m_glow, 60);
    // The constant is above the largest signed int and therefore unsigned, so it is cast to
    // compare with the signed field.
    EXPECT_EQ(gripper->m_glowcolor, int(0x960090ffu));
    m_machine->set_grip(false, false, true);
    EXPECT_EQ(m_machine->m_grip, 1) << "held shut";
    // The second argument opens the gripper, and opening also puts out the glow that closing lit.
    m_machine->set_grip(false, true, false);
    EXPECT_EQ(m_machine->m_grip, 0);
    EXPECT_EQ(gripper->m_glow, 0);
}

TEST_F(FloaterTest, AnArrowHardlyPulledGoesBackOnTheChain) {
    Weapon* half1 = weapon(ITEM_BOW);
    Weapon* half2 = weapon(ITEM_BOW);
    // Both halves must be held before aiming, because the nocked arrow is joined to each of them.
    ASSERT_TRUE(m_machine->grab(half1, false));
    ASSERT_TRUE(m_machine->grab(half2, false));
    Bonus* arrow = item(ITEM_ARROW);
    // The picture is 70 wide, and its hotspot starts at 20, 3. Those values differ from every x
    // the bow sets later, so each change can be seen.
    Sprite picture(0, 0, 0, 70, 10);
    picture.set_hotspot(20, 3);
    arrow->m_sprite = &picture;
    ASSERT_TRUE(m_machine->attach_chain(arrow, false));
    m_machine->aim_arrow(Vec2(0, 0));
    EXPECT_EQ(m_machine->m_nocked.get(), arrow);
    EXPECT_EQ(picture.hotspot_x(), 68) << "nocked, drawn from its tail";
    // Aiming takes the arrow off the chain, so it is never both listed and nocked.
    EXPECT_TRUE(m_machine->m_arrows.empty());
    EXPECT_EQ(joints_to(half1, arrow), 1);
    EXPECT_EQ(joints_to(half2, arrow), 1);
    // A pull of 20 is too short to shoot, while the 50 used further down is enough.
    arrow->position() = m_machine->position() + Vec2(20, 0);
    m_machine->release_arrow();
    EXPECT_TRUE(m_machine->m_nocked.is_null());
    ASSERT_EQ(m_machine->m_arrows.size(), 1u) << "back on the chain";
    EXPECT_EQ(joints_to(half1, arrow), 0);
    // The x does not go back to the original 20 but to half of the nocked 68. Only y is still the
    // one set at the start.
    EXPECT_EQ(picture.hotspot_x(), 34);
    EXPECT_EQ(picture.hotspot_y(), 3);

    // Pulled further, it flies.
    m_machine->aim_arrow(Vec2(0, 0));
    arrow->position() = m_machine->position() + Vec2(50, 0);
    m_machine->release_arrow();
    // A shot arrow does not return to the list, in contrast to the short pull above.
    EXPECT_TRUE(m_machine->m_arrows.empty());
    EXPECT_EQ(arrow->m_sharpness, 10);
    EXPECT_GT(arrow->m_force.length(), 1e8f);
    // A shot arrow is drawn about the same point as one put back, lowered to the shaft.
    EXPECT_EQ(picture.hotspot_x(), 34);
    EXPECT_EQ(picture.hotspot_y(), 5);
    // The picture is a local that dies at the end of this test, while the arrow belongs to the
    // fixture's world and lives longer. Without this line it would keep a dangling pointer.
    arrow->m_sprite = nullptr;
}

TEST_F(FloaterTest, KillHurtsInsteadOfDestroying) {
    m_machine->m_level = 0;
    m_machine->set_max_health(200);
    m_machine->health = 150;
    m_machine->m_energy = 50;
    m_machine->kill();
    // The hit costs 100 health, from 150 down to 50, and empties the energy, yet the machine lives
    // on.
    EXPECT_FLOAT_EQ(m_machine->health, 50);
    EXPECT_EQ(m_machine->m_energy, 0);
}

// ---- engine ----

TEST_F(FloaterTest, EnginePowerLevelsAndDamage) {
    // Rates below are per second, so one update moves them by a tenth: 0.75 * 0.1 = 0.075.
    g_game_dt = 0.1f;
    m_machine->m_engine_power = 0;
    m_machine->update_engine();
    EXPECT_NEAR(m_machine->m_engine_power, 0.075f, 1e-5f) << "recovers 0.75 a second";
    // The load is a quarter of the steering length, so 4 is full load. It uses up the 0.075 just
    // recovered, and the power stops at 0 instead of going negative.
    m_machine->steering = Vec2(4, 0); // load 1
    m_machine->update_engine();
    EXPECT_EQ(m_machine->m_engine_power, 0);
    EXPECT_NEAR(m_machine->m_engine_level.value, 0.9f, 1e-5f) << "a load shows at once, then decays";
    m_machine->steering = Vec2(0, 0);
    // Two seconds without a load, long enough for the level to sink from 0.9 to its floor of 0.1
    // and stay there.
    for (int i = 0; i < 20; ++i) m_machine->update_engine();
    EXPECT_NEAR(m_machine->m_engine_level.value, 0.1f, 1e-5f) << "the floor";
    g_engine_sound_level = 0.05f;
    m_machine->update_engine();
    EXPECT_NEAR(m_machine->m_engine_level.value, 0.05f, 1e-5f) << "min(volume, 0.1)";
    g_engine_sound_level = 0;
    m_machine->update_engine();
    m_machine->update_engine();
    EXPECT_EQ(m_machine->m_engine_level.value, 0) << "volume 0 turns it off";
    // The volume also scales the damage sound, so it has to be back at 1 for the checks that
    // follow.
    g_engine_sound_level = 1;

    EXPECT_EQ(m_machine->m_damage_level.value, -1) << "full health: no damage sound";
    m_machine->health = 25;
    m_machine->update_engine();
    // A quarter of the health gives 0.5 at full volume. Halving the volume below halves this to
    // 0.25 with the health unchanged.
    EXPECT_NEAR(m_machine->m_damage_level.value, 0.5f, 1e-5f);
    g_engine_sound_level = 0.5f;
    m_machine->update_engine();
    EXPECT_NEAR(m_machine->m_damage_level.value, 0.25f, 1e-5f);
}

TEST_F(FloaterTest, ABackfireOnASuddenLoad) {
    g_game_dt = 0.02f;
    g_perf_factor = 1;
    // The level must be running first, since a backfire is judged by how far the load jumps above
    // it.
    m_machine->update_engine(); // the engine level starts
    // Zeroed so that any brightness seen later comes from the updates below.
    m_machine->m_brightness = 0;
    m_machine->steering = Vec2(0.8f, 0); // load 0.2: below 15 dt = 0.3 above the level
    m_machine->update_engine();
    EXPECT_EQ(m_machine->m_brightness, 0);
    // The jump is now far more than the 0.3 allowed, as the level was still low after the light
    // load.
    m_machine->steering = Vec2(4, 0); // load 1
    m_machine->update_engine();
    EXPECT_EQ(m_machine->m_brightness, 10000) << "the flash of a backfire";
}

TEST_F(FloaterTest, SteamFollowsTheEnergyLoad) {
    const float capacity = m_machine->energy_capacity();
    const StepContext step(0.02f);
    struct Case {
        // Energy as a multiple of the machine's capacity, so the cases hold whatever the capacity
        // is. Twice the capacity gives steam 1.5 and not 2, and negative energy gives 0, not a
        // negative level.
        float load;
        float steam;
    } cases[] = {{2.0f, 1.5f}, {1.0f, 1.0f}, {-1.0f, 0.0f}};
    for (const Case& c : cases) {
        m_machine->m_energy = c.load * capacity;
        m_machine->apply_forces(step);
        EXPECT_NEAR(m_machine->m_steam_level.value, c.steam, 1e-4f) << c.load;
    }
}

TEST_F(FloaterTest, UprightWithoutSpinAndNoGravityWhileAlive) {
    // The difference between the two angles is the spin, so both are set to a quarter turn to
    // start at rest.
    m_machine->angle() = m_machine->old_angle() = 3.14159265f / 2;
    const StepContext step(0.02f);
    for (int i = 0; i < 60; ++i) {
        // Nothing integrates or clears the force in this loop, so it is reset by hand to keep the
        // check after the loop to a single step.
        m_machine->m_force = Vec2();
        m_machine->apply_forces(step);
        EXPECT_EQ(m_machine->angle(), m_machine->old_angle()) << "no spin gained";
    }
    // Each step keeps 95 percent of the tilt, and 0.95 to the power of 60 is about 0.046, so 90
    // degrees shrink to about 4.15. Both angles have to be scaled together, or the correction
    // itself would become spin.
    EXPECT_NEAR(m_machine->angle(), 3.14159265f / 2 * std::pow(0.95f, 60), 1e-4f);
    EXPECT_LT(m_machine->angle() * 180 / 3.14159265f, 4.2f);
    EXPECT_EQ(m_machine->m_force.y, 0) << "no gravity";
    // Only the health changes, so the downward force that appears now is due to the machine being
    // dead.
    m_machine->health = 0;
    m_machine->apply_forces(step);
    EXPECT_GT(m_machine->m_force.y, 0) << "a dead machine falls";
}

TEST_F(FloaterTest, PlatesRepelEachOther) {
    Weapon* a = weapon(ITEM_ARMOUR);
    Weapon* b = weapon(ITEM_ARMOUR);
    ASSERT_TRUE(m_machine->take_armor(a, false));
    m_machine->m_repel = 1;
    a->m_force = Vec2();
    m_machine->apply_forces(StepContext(0.02f));
    // Repelling takes a pair, so a single plate gets no force even with m_repel set.
    EXPECT_EQ(a->m_force.length(), 0) << "one plate alone";
    ASSERT_TRUE(m_machine->take_armor(b, false));
    // The second plate is 10 to the right, so the first is pushed left and the second right, by
    // the same amount.
    b->position() = a->position() + Vec2(10, 0);
    // Both forces are cleared after the plates are placed, so only the next call can be seen in
    // them.
    a->m_force = b->m_force = Vec2();
    m_machine->apply_forces(StepContext(0.02f));
    // Floats near 80000000 are 8 apart, so a tolerance of 1 in fact demands the exact value.
    EXPECT_NEAR(a->m_force.x, -80000000.0f, 1);
    EXPECT_NEAR(b->m_force.x, 80000000.0f, 1);
}

} // namespace

// The key item moves the game to the stage's next level, but only in the campaign and only to a plain
// level name (the name can come from a level file) or to the word that quits.
TEST_F(FloaterTest, TheKeyItemLoadsTheNextLevelOnlyByAPlainName) {
    struct Case {
        const char* next;
        int mode;
        const char* loads; // CORE_LOAD_LEVEL afterwards
        bool used;
    };
    const Case cases[] = {
        {"ARIA.seria", 0, "ARIA.seria", true},
        {"exit", 0, "exit", true},
        {"", 0, "KEEP.seria", false},
        {"ARIA.seria", 1, "KEEP.seria", false},
        {"../Saves/x.seria", 0, "KEEP.seria", false},
        {"C:\\x.seria", 0, "KEEP.seria", false},
    };
    test_support::TempGameDir dir;
    // These globals outlive the test, so they are copied here and put back after the loop.
    const std::string saved_level = CORE_LOAD_LEVEL;
    const int saved_mode = GAME_MODE;
    for (const Case& c : cases) {
        NEXT_LEVEL = c.next;
        GAME_MODE = c.mode;
        // A marker set anew for each case: if it is still there afterwards, the key loaded
        // nothing.
        CORE_LOAD_LEVEL = "KEEP.seria";
        Bonus* key = item(2, 43);
        ASSERT_TRUE(m_machine->take_item(key, false));
        // Set by hand because the key is given through take_item directly and not through pickup.
        key->m_owner.set(m_machine);
        key->use(true);
        EXPECT_EQ(std::string(CORE_LOAD_LEVEL), c.loads) << c.next;
        // The key is used up only when a level is loaded; a refused one stays and can be tried
        // again.
        EXPECT_EQ(key->m_active == -1, c.used) << c.next;
        // Only a name with a slash or backslash is reported as an error. An empty name or the
        // wrong mode is passed over in silence. The names with slashes stand last in the table, so
        // no case that expects a clean log runs after one that writes to it.
        const bool refused = std::string(c.next).find_first_of("/\\") != std::string::npos;
        EXPECT_EQ(dir.errors().find("ERROR: ") != std::string::npos, refused) << c.next;
    }
    CORE_LOAD_LEVEL = saved_level;
    GAME_MODE = saved_mode;
}

} // namespace floater_test
