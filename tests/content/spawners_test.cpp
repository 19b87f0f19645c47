// The enemy spawners and the wheeled machines: the layout a pilot's kind and level give, the score and
// health rules, the equipment and twin, and which guns, wheels, fingers and loads the machines carry.
#include "content_world.h"

#include "actors/npc.h"
#include "actors/polypod.h"
#include "content/machines.h"
#include "content/spawners.h"
#include "core/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace spawners_test {

using content_test::ContentTest;

namespace {

// The sprites of the decorative parts a hull carries, in the order they were added: its children other
// than the gripper.
std::vector<std::string> part_sprites(Body* hull) {
    std::vector<std::string> out;
    // The gripper is told apart only by its sprite, "empty" or unset. A decorative part with such
    // a sprite would be missed too.
    for (Node* child : hull->m_children)
        if (Body* b = as_body(child); b && b->m_spritename != "empty" && !b->m_spritename.empty())
            out.push_back(b->m_spritename);
    return out;
}

// Counts across everything a spawner made, whichever body carries it; the next helper looks only
// at the direct children of one body.
int count_sprite(const std::vector<Body*>& bodies, const std::string& sprite) {
    int n = 0;
    for (Body* b : bodies)
        if (b->m_spritename == sprite) ++n;
    return n;
}

int count_child_sprite(Body* parent, const std::string& sprite) {
    int n = 0;
    for (Node* child : parent->m_children)
        if (Body* b = as_body(child); b && b->m_spritename == sprite) ++n;
    return n;
}

// The flag item ids of the catalogue the records carry.
constexpr int FLAG_A = 126, FLAG_B = 128, FLAG_C = 129;
constexpr int PLATE_IRON = 190;

} // namespace

class SpawnersTest : public ContentTest {
  protected:
    // Compares the layer before and after the call, so a test can spawn several machines in turn
    // and still look at the bodies of the last one alone.
    std::vector<Body*> built(const std::function<void()>& make) {
        const std::vector<Node*> before = layer();
        make();
        return new_bodies(before);
    }
    // Puts kind and level first and defaults the gear to none, so a test names only what it is
    // about. Note that spawn_npc takes the level after the plates.
    NPC* npc(const std::string& kind, int level, int weapon = 0, int plates = 0, int plate_id = 0,
             bool throwables = false) {
        return spawn_npc({0, 0}, 3, weapon, plates, plate_id, level, kind, nullptr, throwables);
    }
};

// The variant is held between 1 and 4, and the score is 100 for each variant but stops at 300:
// level -2 gives variant 1 and 100, level 7 gives variant 4 and still 300.
TEST_F(SpawnersTest, ALevelPicksTheLayoutVariantAndTheScore) {
    struct Case {
        int level;
        int variant;
        int scores;
    };
    for (const Case& c : {Case{-2, 1, 100}, Case{0, 1, 100}, Case{1, 1, 100}, Case{2, 2, 200},
                          Case{3, 3, 300}, Case{7, 4, 300}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(spawn_variant(float(c.level)), c.variant);
        NPC* h = npc("copter_grunt", c.level);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->m_scores, c.scores);
        // The pilot keeps the level as it was given, even -2; only the variant and the score are
        // limited.
        EXPECT_FLOAT_EQ(h->m_level, float(c.level));
    }
    // Level 0 draws the first scum layout, level 7 the fourth.
    EXPECT_EQ(part_sprites(npc("copter_scum", 0)),
              (std::vector<std::string>{"pot_wood_01", "pot_wood_01", "pot_wood_01", "wheel_wood_05"}));
    EXPECT_EQ(part_sprites(npc("copter_scum", 7)).size(), 5u);
    // A thug of variant 4 has the layout of variant 3.
    const std::vector<std::string> thug3 = part_sprites(npc("copter_thug", 3));
    // The count is checked first because two empty lists would also compare equal below.
    EXPECT_EQ(thug3.size(), 9u);
    EXPECT_EQ(part_sprites(npc("copter_thug", 4)), thug3);
}

TEST_F(SpawnersTest, EachKindGetsItsHullMaterialHealthGlareAndVorgalBit) {
    struct Case {
        const char* kind;
        int meta;
        float health; // times DBG_HEALTH
        bool glare;
        bool vorgal;
        bool layout;
    };
    // The last column holds for level 2, which the loop uses throughout. A kind without a layout
    // still gets a hull, and an empty kind falls back to material 0x42 and plain health.
    const Case cases[] = {
        {"copter_scum", 0x42, 1, false, false, true},
        {"copter_grunt", 0x42, 1, true, false, true},
        {"copter_thug", 0x42, 1.75f, false, false, true},
        {"copter_knight", 0x44, 2, true, false, true},
        {"copter_vorgal_01", 0x42, 1, false, true, false},
        {"copter_vorgal_04", 0x42, 1, false, true, true},
        {"copter_iron", 0x44, 1, false, false, false},
        {"copter_gold", 0x44, 1, false, false, false},
        {"", 0x42, 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        NPC* h = npc(c.kind, 2);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->m_meta, c.meta);
        EXPECT_FLOAT_EQ(h->m_max_health, DBG_HEALTH * c.health);
        // The glare sprite is named after the kind, so copter_grunt gets copter_grunt_gl; kinds
        // without a glare leave the name empty.
        EXPECT_EQ(h->m_spritename_glare, c.glare ? std::string(c.kind) + "_gl" : "");
        EXPECT_EQ((h->m_type & 0x100) != 0, c.vorgal);
        EXPECT_EQ(!part_sprites(h).empty(), c.layout);
        EXPECT_EQ(h->m_animationname, c.kind);
        // Every pilot has the gripper of four claws bound to its grip.
        Body* holder = as_body(h->m_zahvat.get());
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->m_children.size(), 4u);
    }
}

// Level 1 gives variant 1, for which this kind has no layout. The hull is then not resized and
// keeps its six corners, but the 0x100 bit is set all the same.
TEST_F(SpawnersTest, AVorgalTwoBelowItsVariantKeepsItsHexagonButIsMarked) {
    NPC* h = npc("copter_vorgal_02", 1);
    ASSERT_TRUE(h && h->m_mesh);
    EXPECT_EQ(h->m_mesh->m_vertices.size(), 6u);
    EXPECT_TRUE(part_sprites(h).empty());
    EXPECT_NE(h->m_type & 0x100, 0);
    // Its variant 2 is resized to its box and carries six parts.
    NPC* two = npc("copter_vorgal_02", 2);
    EXPECT_EQ(two->m_mesh->m_vertices.size(), 4u);
    EXPECT_EQ(part_sprites(two).size(), 6u);
}

TEST_F(SpawnersTest, ResizingTheHullToItsLayoutKeepsItsMass) {
    // The iron kind has no layout, so its hull is never resized and its mass can serve as the
    // measure. The tolerance is a share of that mass, leaving room for float rounding.
    NPC* bare = npc("copter_iron", 1);
    for (const char* kind : {"copter_scum", "copter_grunt", "copter_thug", "copter_vorgal_04"}) {
        SCOPED_TRACE(kind);
        NPC* h = npc(kind, 2);
        EXPECT_NEAR(h->m_mass, bare->m_mass, bare->m_mass * 1e-4f);
    }
}

TEST_F(SpawnersTest, TheTopKnightAndTheGunnerCarryTheirCannons) {
    std::vector<Body*> made = built([&] { npc("copter_knight", 4); });
    ASSERT_EQ(count_sprite(made, "cannon4"), 1);
    NPC* knight = nullptr;
    // The list holds everything the spawner made, cannon included, so the pilot has to be picked
    // out by its type.
    for (Body* b : made)
        if (NPC* n = dynamic_cast<NPC*>(b)) knight = n;
    ASSERT_TRUE(knight);
    EXPECT_NE(knight->m_tactics & 0x100, 0);
    // One level lower is variant 3, which must come without the cannon: it belongs to the top
    // variant alone.
    made = built([&] { npc("copter_knight", 3); });
    EXPECT_EQ(count_sprite(made, "cannon4"), 0);
    made = built([&] { npc("copter_gunner", 1); });
    ASSERT_EQ(count_sprite(made, "cannon5"), 1);
    for (Body* b : made) {
        if (NPC* n = dynamic_cast<NPC*>(b)) {
            // The gunner's tactics must be exactly 0x100, whereas for the knight above only that
            // bit is checked and others may be set.
            EXPECT_EQ(n->m_tactics, 0x100);
        }
    }
    for (Body* b : made)
        if (b->m_spritename == "cannon5") {
            EXPECT_EQ(b->m_shots_left, b->m_ammoclip_size);
            // Which of the three guns the cannon gets is left open; any of them passes.
            EXPECT_TRUE(b->m_arm == 97 || b->m_arm == 96 || b->m_arm == 103);
        }
}

TEST_F(SpawnersTest, APilotWithoutGearHasNoTwinAndPlatesBeyondItsRoomAreAllTaken) {
    NPC* bare = npc("copter_grunt", 1);
    EXPECT_FALSE(bare->m_twin.get());
    NPC* plated = npc("copter_grunt", 1, 0, 9, PLATE_IRON);
    // The capacity grows to the nine plates asked for, so none is refused for want of room.
    EXPECT_EQ(plated->m_armour_capacity, 9);
    EXPECT_EQ(plated->m_armour.size(), 9u);
    Body* twin = as_body(plated->m_twin.get());
    ASSERT_TRUE(twin);
    // The twin lies just after the last plate.
    std::vector<Node*> order = layer();
    auto at = [&](Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_EQ(at(twin), at(plated->m_armour.back().get()) + 1);
    // A weapon alone, without plates, is enough for a twin.
    NPC* armed = npc("copter_grunt", 1, 205);
    EXPECT_EQ(armed->m_weapons.size(), 1u);
    EXPECT_TRUE(armed->m_twin.get());
}

TEST_F(SpawnersTest, ACharacterTakesItsIdentityAndItsFlagsEvenUnequipped) {
    auto record = std::make_unique<Character>();
    record->m_name = "Rokh";
    record->m_fuseliage = "copter_knight";
    record->m_level = 2;
    record->m_belongs = 4;
    record->m_voice = "war";
    record->m_tembr = 1.2f;
    record->m_mantype = 3;
    record->m_weap1 = 205;
    record->m_plates = 2;
    record->m_plates_type = PLATE_IRON;
    record->m_flag1 = FLAG_A;
    record->m_flag2 = FLAG_B;
    record->m_flag3 = FLAG_C;
    // Without a record there is no pilot, even when equipment is asked for.
    EXPECT_EQ(spawn_character({0, 0}, nullptr, true, nullptr), nullptr);

    // Throwables are asked for but equip is off, so the item list must stay empty, along with
    // weapons and armour. Name, side, voice pitch and all three flags come from the record
    // regardless.
    NPC* bare = spawn_character({0, 0}, record.get(), false, nullptr, true);
    ASSERT_TRUE(bare);
    // The pilot points at this very record and does not take a copy.
    EXPECT_EQ(bare->character, record.get());
    EXPECT_EQ(bare->m_name, "Rokh");
    EXPECT_EQ(bare->m_belongs, 4);
    EXPECT_EQ(bare->m_mantype, 3);
    EXPECT_FLOAT_EQ(bare->m_tembr, 1.2f);
    EXPECT_EQ(bare->m_layer, 11);
    EXPECT_EQ(bare->m_scores, 200);
    EXPECT_EQ(bare->m_flags.size(), 3u);
    EXPECT_TRUE(bare->m_weapons.empty());
    EXPECT_TRUE(bare->m_armour.empty());
    EXPECT_TRUE(bare->m_items.empty());

    NPC* equipped = spawn_character({100, 0}, record.get(), true, nullptr, false);
    EXPECT_EQ(equipped->m_weapons.size(), 1u);
    EXPECT_EQ(equipped->m_armour.size(), 2u);
    EXPECT_EQ(equipped->m_flags.size(), 3u);
    EXPECT_TRUE(equipped->m_items.empty());
    // Throwables come only with equip and the throwables flag.
    NPC* thrower = spawn_character({200, 0}, record.get(), true, nullptr, true);
    // A throwable may end up in either list, so the two are added: the record's one weapon plus at
    // least one throwable makes 2.
    EXPECT_GE(thrower->m_items.size() + thrower->m_weapons.size(), 2u);
}

TEST_F(SpawnersTest, AVorgalIsABareLightHullWithBoosterPartsAndCannon) {
    NPC* h = nullptr;
    const std::vector<Body*> made = built([&] { h = spawn_vorgal({0, 0}, 5, nullptr); });
    ASSERT_TRUE(h);
    // The hull material is 0x44 here, while the vorgal kinds made through spawn_npc have 0x42.
    EXPECT_EQ(h->m_meta, 0x44);
    EXPECT_EQ(h->m_mesh->m_vertices.size(), 4u);
    // The health is a flat 10, not a multiple of DBG_HEALTH as for the other pilots.
    EXPECT_FLOAT_EQ(h->m_max_health, 10);
    EXPECT_NE(h->m_type & 0x100, 0);
    EXPECT_EQ(h->m_tactics, 0x100);
    EXPECT_EQ(h->m_voice, "vorgal");
    EXPECT_EQ(h->m_belongs, 5);
    EXPECT_EQ(part_sprites(h).size(), 7u);
    EXPECT_EQ(count_sprite(made, "cannon_vorgal_01"), 1);
    EXPECT_FALSE(h->m_twin.get());
}

TEST_F(SpawnersTest, TheVorgalMachinesLevelDecidesItsGunAndDecorations) {
    struct Case {
        float level;
        bool gun, cannon, small_wheels;
    };
    // The level is not rounded to a whole variant. At 2.5 the gun and cannon are already there and
    // the small wheels are still on; at 3 the wheels are gone.
    for (const Case& c :
         {Case{2, false, false, true}, Case{2.5f, true, true, true}, Case{3, true, true, false}}) {
        SCOPED_TRACE(c.level);
        Polypod* core = nullptr;
        const std::vector<Body*> made = built([&] {
            core = make_vorgal_machine({0, 0}, 2, nullptr, 1, 1, c.level, false);
        });
        ASSERT_TRUE(core);
        EXPECT_EQ(core->m_arm == 98, c.gun);
        Body* hull = nullptr;
        // The hull has no sprite of its own to search for, so it is found by its material, 68, and
        // the "empty" sprite. The core is ruled out first in case it matches as well.
        for (Body* b : made)
            if (b != core && b->m_meta == 68 && b->m_spritename == "empty") hull = b;
        ASSERT_TRUE(hull);
        EXPECT_EQ(count_child_sprite(hull, "cannon_vorgal_01") == 1, c.cannon);
        EXPECT_EQ(count_child_sprite(hull, "wheel_steel_03"), c.small_wheels ? 2 : 0);
        EXPECT_EQ(count_child_sprite(hull, "v_vorgal_02"), c.small_wheels ? 1 : 0);
        EXPECT_EQ(count_sprite(made, "h_vorgal_02"), 3);
    }
    // Breakable changes only the hull, from 20000 to 240 health. The core has 240 either way, so
    // the machine can be destroyed through it in both cases.
    for (bool breakable : {false, true}) {
        Polypod* core = nullptr;
        const std::vector<Body*> made = built([&] {
            core = make_vorgal_machine({0, 0}, 2, nullptr, 2, 1, 2, breakable);
        });
        for (Body* b : made) {
            if (b != core && b->m_meta == 68 && b->m_spritename == "empty") {
                EXPECT_FLOAT_EQ(b->m_max_health, breakable ? 240 : 20000);
            }
        }
        EXPECT_FLOAT_EQ(core->m_max_health, 240);
    }
}

// There are four hands with one or two claws each, so 4 or 8 claws in all, while the core's own
// parts and the single autocannon stay the same.
TEST_F(SpawnersTest, TheWheeledRobotsClawsHoldOneOrTwoFingers) {
    for (bool two : {false, true}) {
        SCOPED_TRACE(two);
        Polypod* core = nullptr;
        const std::vector<Body*> made = built([&] {
            core = make_wheeled_robot({0, 0}, 2, 1, 1, two, nullptr);
        });
        ASSERT_TRUE(core);
        EXPECT_EQ(core->m_children.size(), 17u);
        EXPECT_EQ(count_sprite(made, "claw_hand"), 4);
        EXPECT_EQ(count_sprite(made, "claw"), two ? 8 : 4);
        EXPECT_EQ(count_sprite(made, "autocannon"), 1);
        int finger_joints = 0;
        // A joint counts only when the body that holds it and the body at its other end are both
        // claws. Paired fingers give one such joint per hand, 4 in all, and single fingers give
        // none.
        for (Body* b : made)
            if (b->m_spritename == "claw")
                for (Joint* j : b->m_joints)
                    if (Body* other = as_body(j->m_b.get()); other && other->m_spritename == "claw")
                        ++finger_joints;
        EXPECT_EQ(finger_joints, two ? 4 : 0);
        // Everything holds together.
        EXPECT_EQ(joined(core, made).size(), made.size() - 0u);
    }
}

TEST_F(SpawnersTest, TheScumCartsLoadHangsOnItsRope) {
    struct Case {
        int load;
        int links, barrels, fuse, baskets;
        bool still;
    };
    // Load 0 has not even a rope. Loads 1 and 2 both hang on six links: the first carries a barrel
    // with a fuse of six pieces, the second three baskets.
    for (const Case& c :
         {Case{0, 0, 0, 0, 0, false}, Case{1, 6, 1, 6, 0, true}, Case{2, 6, 0, 0, 3, false}}) {
        SCOPED_TRACE(c.load);
        Polypod* cart = nullptr;
        const std::vector<Body*> made = built([&] {
            cart = make_scum_cart({0, 0}, 2, c.load, 1, 1, nullptr);
        });
        ASSERT_TRUE(cart);
        int links = 0, fuse = 0;
        for (Body* b : made) {
            // Links and fuse pieces are recognised by their build, not by a sprite: a link by its
            // material, 128, and a fuse piece by its three-cornered mesh.
            if (b->m_meta == 128) ++links;
            if (b->m_mesh && b->m_mesh->m_vertices.size() == 3u) ++fuse;
        }
        EXPECT_EQ(links, c.links);
        EXPECT_EQ(fuse, c.fuse);
        EXPECT_EQ(count_sprite(made, "barrel_hotpot"), c.barrels);
        // Baskets come with two sprites, and only their total is fixed.
        EXPECT_EQ(count_sprite(made, "basket_load_03") + count_sprite(made, "basket_load_04"), c.baskets);
        // Only the cart with the barrel has a vitality of 0; the empty cart and the one with
        // baskets must have some.
        EXPECT_EQ(cart->m_spasm_vitality == 0, c.still);
        // The gunner hangs under the cart as a creature of its own.
        int gunners = 0;
        for (Body* b : made)
            if (b->m_meta == 0x100200) {
                ++gunners;
                // A body that is its own owner does not count as part of the cart, though it was
                // made in the same call.
                EXPECT_EQ(b->m_owner.get(), b);
            }
        EXPECT_EQ(gunners, 1);
    }
}

} // namespace spawners_test
