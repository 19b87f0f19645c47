// Body as an object: its saved keys and defaults, loading, copying, relations and a file of bodies.
#include "physics_world.h"
#include "../support/temp_game_dir.h"

#include "core/config.h"
#include "core/factory.h"
#include "core/mesh.h"
#include "core/property.h"
#include "physics/faction.h"
#include "physics/replayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace body_test {

using physics_test::World;

namespace {

// The order matters as much as the names: two tests below walk this table by index and expect the
// same sequence in the property list and in the saved text. A new key has to go in at the place
// where Body declares it, and the expected count of 85 has to follow.
const char* const BODY_KEYS[] = {"m_meta",
                                 "m_scores",
                                 "m_mesh",
                                 "health",
                                 "health_low",
                                 "m_belongs",
                                 "m_priority",
                                 "m_lightcolor.r",
                                 "m_lightcolor.g",
                                 "m_lightcolor.b",
                                 "m_lighttype",
                                 "m_brightshift",
                                 "m_ambient",
                                 "m_fDensity",
                                 "m_fDensity2",
                                 "m_dump",
                                 "m_winded",
                                 "m_aero",
                                 "m_fCoF",
                                 "m_fCoR",
                                 "m_glow",
                                 "m_glow_min",
                                 "m_glow_max",
                                 "m_glowdensity",
                                 "m_glowcolor",
                                 "m_glowcounter",
                                 "m_energy",
                                 "m_ec",
                                 "m_impact_emmission",
                                 "m_layer",
                                 "m_shadensity",
                                 "m_shadensity_ambient",
                                 "m_irate",
                                 "m_sharpness",
                                 "m_bladeable",
                                 "m_spikeable",
                                 "m_extra_shock",
                                 "m_jaws",
                                 "m_explosive",
                                 "m_explosive_timer",
                                 "m_explosive_type",
                                 "m_explode_type",
                                 "m_spasmtype",
                                 "m_spasm",
                                 "m_spasm_vitality",
                                 "m_spasm_dump",
                                 "m_spasm_moto",
                                 "m_spasm_firestab",
                                 "m_spasm_shock",
                                 "m_stuck",
                                 "m_wheeling",
                                 "m_collisions",
                                 "m_ttl",
                                 "m_ttl_desolvetime",
                                 "m_salute",
                                 "m_effect_type",
                                 "m_effect_subtype",
                                 "m_effect_x",
                                 "m_effect_y",
                                 "m_effect_value",
                                 "m_motionblured",
                                 "m_collision_effect",
                                 "m_freeze_resist",
                                 "m_fire_resist",
                                 "m_arm",
                                 "m_arm_level",
                                 "m_arm_axis",
                                 "m_extra_stvol",
                                 "m_recoil_time",
                                 "m_ammoclip_size",
                                 "m_stvolshift_x",
                                 "m_stvolshift_y",
                                 "m_level",
                                 "m_importent",
                                 "m_shock_value",
                                 "m_isoverlay",
                                 "m_halo_harm",
                                 "m_halogen",
                                 "m_help_index",
                                 "m_wheel",
                                 "m_wheel_angle",
                                 "m_wheel_radius",
                                 "m_smile_family",
                                 "m_smile_ttl",
                                 "m_replayer"};
constexpr int BODY_KEY_COUNT = sizeof(BODY_KEYS) / sizeof(BODY_KEYS[0]);

// Works for any ISerializable, so the same helper serves a single body and a whole node tree.
// Comparing two of these texts covers every written key at once, including those with no check of
// their own.
std::string text_of(ISerializable& object) {
    std::ostringstream out(std::ios::binary);
    object.Ser(out);
    return out.str();
}

// The value text of a key line in a block (the first occurrence).
std::string value_of(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Saved lines end in \r\n and getline removes only the \n. Without this step the value of
        // health would be "1e+008\r" and no comparison would match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The search is pinned to position 0 and the key includes its "=", so "health" does not
        // match the line "health_low=12". For "health=1e+008" the key has 6 characters and
        // substr(7) gives "1e+008".
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    // A marker of its own keeps an absent key apart from a key saved with an empty value.
    return "<missing>";
}

class BodyTest : public ::testing::Test {
  protected:
    // Googletest builds a new fixture for each TEST_F, so every test starts with its own world,
    // and bodies added in one test are not seen by another.
    World world;
};

} // namespace

TEST_F(BodyTest, DeclaresItsKeysAfterTheDrawableOnesInOrder) {
    Body body;
    const auto& props = body.properties();
    ASSERT_EQ(BODY_KEY_COUNT, 85);
    // Guards the indexing below: with a shorter list, first could be negative or props[2] out of
    // range, so the test has to stop here and not merely record a failure.
    ASSERT_GE(int(props.size()), BODY_KEY_COUNT + 2);
    // Counted from the end, so keys added to the base classes do not upset the check. With 100
    // properties, first is 15 and the Body keys fill 15 to 99.
    int first = int(props.size()) - BODY_KEY_COUNT;
    for (int i = 0; i < BODY_KEY_COUNT; ++i) EXPECT_EQ(props[first + i]->key(), BODY_KEYS[i]) << i;
    EXPECT_EQ(props[0]->key(), "m_classname");
    EXPECT_EQ(props[1]->key(), "m_code");
    EXPECT_EQ(props[2]->key(), "m_iId");
    EXPECT_NE(body.find_property("m_spritename"), nullptr);
    EXPECT_EQ(body.m_classname, "Body");
    EXPECT_EQ(body.m_code, 0x1f);
}

TEST_F(BodyTest, DefaultBuiltBody) {
    Body b;
    EXPECT_EQ(b.health, 1e8f);
    EXPECT_EQ(b.m_max_health, 1e8f);
    EXPECT_EQ(b.health_low, 12);
    EXPECT_FLOAT_EQ(b.m_fCoF, 0.2f);
    EXPECT_FLOAT_EQ(b.m_fCoR, 0.3f);
    EXPECT_FLOAT_EQ(b.m_cur_fCoF, 0.2f);
    EXPECT_EQ(b.m_layer, 3);
    EXPECT_EQ(b.m_collisions, -1);
    EXPECT_EQ(b.m_ttl_desolvetime, 2);
    EXPECT_EQ(b.m_meta, 1);
    EXPECT_EQ(b.m_irate, CORE_IRATE);
    // ASSERT rather than EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(b.m_mesh, nullptr);
    EXPECT_EQ(b.m_mesh->m_size, 0);
    ASSERT_NE(b.m_replayer, nullptr);
    // Density 1 without vertices gives no mass: the body is static until it is shaped.
    EXPECT_EQ(b.m_mass, 0);
    // An inverse mass of 0 stands for a body that no impulse can move; it is stored as 0 rather
    // than as the result of dividing by a zero mass.
    EXPECT_EQ(b.m_inv_mass, 0);
    EXPECT_TRUE(b.is_static());
    std::string text = text_of(b);
    EXPECT_EQ(value_of(text, "m_glowcolor"), "-1");
    // The saved form has three exponent digits, where glibc's printf would give 1e+08. The
    // comparison is on text, so the two spellings are not interchangeable here.
    EXPECT_EQ(value_of(text, "health"), "1e+008");
    // The key line of a nested object carries a number, not its contents: 268435459 is 0x10000003,
    // and the 16387 on the next line is 0x4003, the code from which the factory test below gets a
    // Replayer.
    EXPECT_EQ(value_of(text, "m_mesh"), "268435459");
    EXPECT_EQ(value_of(text, "m_replayer"), "16387");
}

TEST_F(BodyTest, WritesAndReadsEveryKeyInOrder) {
    Body b;
    // The last argument picks the number of vertices: -1 gives the four that are checked after
    // loading, while the file test passes 6 and gets six.
    b.set_shape(10, -20, 40, 20, 3, 0, -1);
    // 0x10002 is 65538, which needs more than 16 bits; a narrowing anywhere on the way would bring
    // it back as 2.
    b.m_meta = 0x10002;
    // Has to lie within 0 to 7, since loading resets a faction outside that range to 0 and the
    // comparison would then fail.
    b.m_belongs = 5;
    // 0.5 is exact in binary and in decimal text, so the loaded value can be compared with plain
    // equality.
    b.m_lightcolor.g = 0.5f;
    b.m_importent = true;
    b.m_smile_family = "smile";
    b.m_layer = 9;
    b.m_replayer->record(0.02f, 1, 2, 0.5f);
    std::string text = text_of(b);

    // The Body keys follow the drawable keys in the table's order.
    size_t at = text.find("m_animation_speed=");
    ASSERT_NE(at, std::string::npos);
    for (int i = 0; i < BODY_KEY_COUNT; ++i) {
        // The leading newline and the "=" make this match a whole key at the start of a line.
        // Searching on from the previous hit enforces the order: a key written too early is not
        // found again. Other lines may stand between two keys, such as those of a nested object.
        size_t next = text.find(std::string("\n") + BODY_KEYS[i] + "=", at);
        ASSERT_NE(next, std::string::npos) << BODY_KEYS[i];
        // Moves past the newline just matched, so the next search has to find a later line.
        at = next + 1;
    }

    Body c;
    std::istringstream in(text);
    ASSERT_TRUE(c.Deser(in));
    EXPECT_EQ(c.m_meta, 0x10002);
    EXPECT_EQ(c.m_belongs, 5);
    EXPECT_EQ(c.m_lightcolor.g, 0.5f);
    EXPECT_TRUE(c.m_importent);
    EXPECT_EQ(c.m_smile_family, "smile");
    EXPECT_EQ(c.m_layer, 9);
    ASSERT_NE(c.m_mesh, nullptr);
    EXPECT_EQ(c.m_mesh->m_size, 4);
    ASSERT_NE(c.m_replayer, nullptr);
    EXPECT_EQ(c.m_replayer->m_count, 1);
    // Loading computes the mass from the shape that was read.
    EXPECT_NEAR(c.m_mass, b.m_mass, 1e-3f * b.m_mass);
    // Writing the loaded body again must give the same bytes, which also catches lost digits and
    // keys that are not checked one by one above.
    EXPECT_EQ(text_of(c), text);
}

TEST_F(BodyTest, LoadingBringsTheFactionIntoRange) {
    // The faction table is 8 by 8, so 8 is the first index beyond it. Values out of range on
    // either side become 0 and are not clamped to the nearest end: 9 gives 0, not 7.
    for (int stored : {9, -3, 8}) {
        Body b;
        b.m_belongs = stored;
        std::string text = text_of(b);
        Body c;
        std::istringstream in(text);
        ASSERT_TRUE(c.Deser(in));
        EXPECT_EQ(c.m_belongs, 0) << stored;
    }
}

TEST_F(BodyTest, RelationsUseTheFactionTableAtTheThresholds) {
    // The row is the faction of the body that is asked, the column that of the other. The entries
    // are asymmetric on purpose: b towards a reads table[2][1] = 50, and with the indices swapped
    // it would read -50 and fail.
    float table[8][8] = {};
    table[1][2] = -50;
    table[2][1] = 50;
    table[3][4] = -50.5f;
    // The global points at an array on this test's stack, so it has to be cleared before the
    // function returns. The checks in between are EXPECTs, which do not leave early and skip the
    // reset.
    g_faction_table = table;
    Body a, b, c, d;
    a.m_belongs = 1;
    b.m_belongs = 2;
    c.m_belongs = 3;
    d.m_belongs = 4;
    // The limits differ: exactly -50 is not yet an enemy, while exactly 50 already counts as a
    // friend. Only -50.5 falls below the enemy limit.
    EXPECT_FALSE(a.is_enemy(&b));
    EXPECT_TRUE(b.is_friend(&a));
    EXPECT_TRUE(c.is_enemy(&d));
    EXPECT_FALSE(d.is_friend(&c));
    g_faction_table = nullptr;
    // Without a table every relation is neutral; with it, this same pair would have given -50.
    EXPECT_EQ(a.relation(&b), 0);
}

TEST_F(BodyTest, CopyHasItsOwnMeshAndRecorder) {
    Body* a = world.add(100, 50, 30, 10, 2);
    a->m_replayer->record(0.02f, 0, 0, 0);
    a->m_sharpness = 3;
    Body copy(*a);
    // Equal pointers would mean that reshaping one body changes the other, so the copy needs
    // separate storage holding equal vertices.
    EXPECT_NE(copy.m_mesh, a->m_mesh);
    ASSERT_EQ(copy.m_mesh->m_size, a->m_mesh->m_size);
    for (int i = 0; i < copy.m_mesh->m_size; ++i) {
        EXPECT_EQ(copy.m_mesh->m_vertices[i].x, a->m_mesh->m_vertices[i].x);
        EXPECT_EQ(copy.m_mesh->m_vertices[i].y, a->m_mesh->m_vertices[i].y);
    }
    EXPECT_NE(copy.m_replayer, a->m_replayer);
    // The source has one recorded entry and the copy none: a copy starts its own history.
    EXPECT_EQ(copy.m_replayer->m_count, 0);
    EXPECT_EQ(copy.m_sharpness, 3);
    EXPECT_EQ(copy.m_mass, a->m_mass);
    EXPECT_TRUE(copy.m_twin.is_null());
    EXPECT_TRUE(copy.m_bubble.is_null());
    EXPECT_EQ(copy.position().x, 100);
}

// The copy takes every saved value through the body's descriptors, but for the recorder; the wheel
// link comes with its node, the copy's mesh object stays its own.
TEST_F(BodyTest, CopyTakesEverySavedValueButTheRecorder) {
    Body* a = world.add(100, 50, 30, 10, 2);
    Body* wheel = world.add(0, 0, 5, 5, 1);
    // Taken before any value changes; the loop reads it to tell from the old value which keys hold
    // bools.
    std::string text = text_of(*a);
    // Every numeric key gets a value of its own (bools and the faction keep theirs).
    int n = 0;
    for (const char* key : BODY_KEYS) {
        const std::string k = key, old = value_of(text, k);
        // These keys cannot take an arbitrary number: two hold nested objects, the faction has a
        // limited range, the wheel is a link set further down, and bools are written as words.
        if (k == "m_mesh" || k == "m_replayer" || k == "m_belongs" || k == "m_wheel" || old == "true" ||
            old == "false" || old == "<missing>")
            continue;
        const Property* p = a->find_property(k);
        ASSERT_NE(p, nullptr) << k;
        std::istringstream none;
        // Each number is used once, so a copy that mixes up two keys shows as a mismatch. The name
        // key takes the other branch and uses up no number. The stream is empty, so parse has only
        // the value text to work from.
        ASSERT_TRUE(p->parse(k == "m_smile_family" ? "smile" : std::to_string(++n), none, a)) << k;
    }
    a->m_wheel_link.set(wheel);
    a->m_stuck = true;
    a->m_replayer->record(0.02f, 0, 0, 0);
    Mesh* own_mesh = nullptr;
    Body copy;
    // Remembered before copy_from, to show afterwards that the existing mesh object was filled and
    // not replaced by another.
    own_mesh = copy.m_mesh;
    copy.copy_from(*a);
    const std::string from = text_of(*a), to = text_of(copy);
    for (const char* key : BODY_KEYS) {
        if (std::string(key) == "m_replayer") continue;
        EXPECT_EQ(value_of(to, key), value_of(from, key)) << key;
    }
    EXPECT_EQ(copy.m_wheel_link.get(), wheel);
    EXPECT_EQ(copy.m_mesh, own_mesh);
    // The text comparison sees only the key line of m_mesh, which does not tell how many vertices
    // there are, so the size is compared separately.
    EXPECT_EQ(copy.m_mesh->m_vertices.size(), a->m_mesh->m_vertices.size());
    EXPECT_EQ(copy.m_replayer->m_count, 0);
    EXPECT_EQ(copy.m_smile_family, "smile");
}

TEST_F(BodyTest, AFileOfBodiesRoundTrips) {
    test_support::TempGameDir dir{test_support::TempGameDir::without_game_log};
    const std::string path = dir.file("bodies.seria");

    Node holder;
    for (int i = 0; i < 3; ++i) {
        Body* b = new Body();
        // For i = 2 the last argument is 6 and the body gets six vertices; the other two pass -1
        // and get four. The differing shapes show whether each body reads back its own mesh.
        b->set_shape(10.0f * i, 5, 20 + i, 10, 1 + i, 0, i == 2 ? 6 : -1);
        b->m_belongs = i;
        b->set_id(100 + i);
        holder.add(b, 0);
    }
    Body* first = static_cast<Body*>(holder.m_children.front());
    // The link runs from the first body to the last, which has id 102 and comes later among the
    // children, so the reader meets the reference before its target.
    first->m_wheel_link.set(holder.m_children.back());
    ASSERT_TRUE(save_object(&holder, path));

    Node read;
    ASSERT_TRUE(load_object(&read, path));
    // Stops the test on a wrong count, since the loop and front() below need all three children.
    ASSERT_EQ(read.m_children.size(), 3u);
    auto it = read.m_children.begin();
    for (int i = 0; i < 3; ++i, ++it) {
        // The static_cast that follows checks nothing at run time, so the class is confirmed
        // first.
        ASSERT_TRUE(is_a(*it, BODY_CODE));
        Body* b = static_cast<Body*>(*it);
        EXPECT_EQ(b->m_belongs, i);
        EXPECT_EQ(b->m_mesh->m_size, i == 2 ? 6 : 4);
    }
    EXPECT_EQ(static_cast<Body*>(read.m_children.front())->m_wheel_link.id(), 102);
    EXPECT_EQ(text_of(read), text_of(holder));
}

TEST_F(BodyTest, TheFactoryMakesBodies) {
    // create_object hands back a raw pointer, and the unique_ptr deletes it through the base
    // class, which relies on a virtual destructor in ISerializable.
    std::unique_ptr<ISerializable> b(create_object(0x1f));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_classname, "Body");
    std::unique_ptr<ISerializable> r(create_object(0x4003));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_classname, "Replayer");
    std::unique_ptr<ISerializable> j(create_object(0x20000003));
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->m_classname, "Joint");
}

TEST(ReplayerText, RoundTripsAndRejectsBrokenBlocks) {
    Replayer r;
    r.record(0.02f, 1, 2, 0.1f);
    r.record(0.02f, 3, 4, 0.2f);
    r.record(0.02f, 5, 6, 0.3f);
    // The third stamp is 0.04 and not 0.06: with steps of 0.02 the entries lie at 0, 0.02 and
    // 0.04, so the step of the first call does not count.
    EXPECT_FLOAT_EQ(r.m_times[2], 0.04f);
    std::ostringstream out(std::ios::binary);
    ASSERT_TRUE(r.Ser(out));
    Replayer s;
    std::istringstream in(out.str());
    ASSERT_TRUE(s.Deser(in));
    ASSERT_EQ(s.m_count, 3);
    EXPECT_EQ(s.m_positions[1].y, 4);

    // The last two blocks fail on their frame: one names another class, the other has no opening
    // brace.
    const char* broken[] = {
        "{\r\nm_classname=Replayer\r\nm_code=16387\r\n}\r\n",                // the count must come next
        "{\r\nm_classname=Replayer\r\nm_size=1000000000\r\n0\r\n1\r\n}\r\n", // cut short, however large
        "{\r\nm_classname=Mesh\r\nm_size=0\r\n}\r\n",
        "m_classname=Replayer\r\n",
    };
    for (const char* text : broken) {
        // A new object for each text, so nothing left by one failed load can influence the next.
        Replayer t;
        std::istringstream bad(text);
        EXPECT_FALSE(t.Deser(bad)) << text;
    }
}

} // namespace body_test
