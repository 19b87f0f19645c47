// The fighters' records and the scripted random draws.
#include "core/character.h"
#include "actors/engine_services.h"
#include "core/factory.h"
#include "core/property.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace records_test {

namespace {

// Ser writes into a binary stream so that line ends reach the returned text untranslated. A failed
// Ser is recorded with EXPECT_TRUE because a fatal ASSERT cannot be used in a function that
// returns a value, so the caller still gets whatever was written.
std::string text_of(ISerializable& object) {
    std::ostringstream out(std::ios::binary);
    EXPECT_TRUE(object.Ser(out));
    return out.str();
}

// The keys come back in the order properties() holds them, so comparing the result with a list
// checks the order as well as the names.
std::vector<std::string> keys_of(const ISerializable& object) {
    std::vector<std::string> keys;
    for (const Property* p : object.properties()) keys.push_back(p->key());
    return keys;
}

} // namespace

TEST(CharacterRecord, DeclaresItsThirtyKeysInOrderWithTheirDefaults) {
    Character c;
    std::vector<std::string> expected = {"m_classname",
                                         "m_code",
                                         "m_id",
                                         "m_name",
                                         "m_prefix",
                                         "m_fuseliage",
                                         "m_portray",
                                         "m_sign",
                                         "m_human",
                                         "m_belongs",
                                         "m_genre",
                                         "m_voice",
                                         "m_mantype",
                                         "m_talkative",
                                         "m_prop",
                                         "m_tembr",
                                         "m_level",
                                         "m_weap1",
                                         "m_weap2",
                                         "m_weap3",
                                         "m_plates",
                                         "m_plates_type",
                                         "m_flag1",
                                         "m_flag2",
                                         "m_flag3",
                                         "m_color",
                                         "m_scale_x",
                                         "m_scale_y",
                                         "m_relation",
                                         "m_dead",
                                         "m_killed_by_player",
                                         "m_killed_with_honor"};
    // Vector equality covers length and position: a key added, dropped or moved fails here, and a
    // new property needs its place in the list above.
    EXPECT_EQ(keys_of(c), expected);
    EXPECT_EQ(c.m_classname, "Character");
    EXPECT_EQ(c.m_code, 0x200003);
    EXPECT_EQ(c.m_fuseliage, "hammer");
    EXPECT_EQ(c.m_human, "human_idle1");
    EXPECT_EQ(c.m_voice, "war");
    EXPECT_EQ(c.m_prop, "prop_01");
    EXPECT_FLOAT_EQ(c.m_talkative, 0.99f);
    EXPECT_EQ(c.m_level, 1);
    // With the top byte at 0xff the value is negative as a signed int, so the bits are compared as
    // unsigned.
    EXPECT_EQ(uint32_t(c.m_color), 0xff888888u);
    EXPECT_EQ(c.m_relation, 100.0f);
    EXPECT_TRUE(c.m_killed_with_honor);
    EXPECT_FALSE(c.m_dead);
}

TEST(CharacterRecord, RoundTripsEveryValueAndTheColourThroughASignedInt) {
    Character a;
    a.m_id = 7;
    a.m_name = "Borun";
    a.m_fuseliage = "wasp";
    a.m_belongs = 3;
    a.m_weap2 = 201;
    // 0xfe102030 is above the largest int, and the cast turns it into -32497616.
    a.m_color = static_cast<int>(0xfe102030u);
    a.m_scale_y = 1.25f;
    a.m_dead = true;
    a.m_killed_with_honor = false;
    std::string text = text_of(a);
    // The colour has to stand in the text as signed decimal, m_color=-32497616, not as hex or as a
    // large unsigned number.
    EXPECT_NE(text.find("m_color=" + std::to_string(static_cast<int>(0xfe102030u))), std::string::npos);

    Character b;
    std::istringstream in(text);
    // Fatal on failure, since the field checks below mean nothing if the block was not read.
    ASSERT_TRUE(b.Deser(in));
    EXPECT_EQ(b.m_id, 7);
    EXPECT_EQ(b.m_name, "Borun");
    EXPECT_EQ(b.m_fuseliage, "wasp");
    EXPECT_EQ(b.m_belongs, 3);
    EXPECT_EQ(b.m_weap2, 201);
    EXPECT_EQ(uint32_t(b.m_color), 0xfe102030u);
    EXPECT_EQ(b.m_scale_y, 1.25f);
    EXPECT_TRUE(b.m_dead);
    EXPECT_FALSE(b.m_killed_with_honor);
    // Writing the copy again and comparing whole texts also covers the written keys that are not
    // checked one by one above.
    EXPECT_EQ(text_of(b), text);

    // The default colour survives a round trip too.
    Character plain, back;
    std::istringstream in2(text_of(plain));
    ASSERT_TRUE(back.Deser(in2));
    EXPECT_EQ(uint32_t(back.m_color), 0xff888888u);
}

TEST(CharacterRecord, KeysMissingFromTheBlockKeepTheirDefaults) {
    Character c;
    // A block written by hand with only four keys; 2097155 is 0x200003 in decimal. The object is
    // new, so each field not named here must still hold what its constructor gave it.
    std::istringstream in("{\nm_classname=Character\nm_code=2097155\nm_id=4\nm_name=Tall\n}\n");
    ASSERT_TRUE(c.Deser(in));
    EXPECT_EQ(c.m_id, 4);
    EXPECT_EQ(c.m_name, "Tall");
    EXPECT_EQ(c.m_fuseliage, "hammer");
    EXPECT_TRUE(c.m_killed_with_honor);
    EXPECT_EQ(uint32_t(c.m_color), 0xff888888u);
    EXPECT_EQ(c.m_voice, "war");
}

TEST(BiographyRecord, RoundTripsAndKeepsDefaultsForMissingKeys) {
    Biography a(5, 203, "saber", "won at the pit");
    // The code has its top bit set, so it is held as the negative int -2147483645 and the expected
    // value needs the same cast.
    EXPECT_EQ(a.m_code, static_cast<int>(0x80000003u));
    EXPECT_EQ(a.m_classname, "Biography");
    Biography b;
    std::istringstream in(text_of(a));
    ASSERT_TRUE(b.Deser(in));
    EXPECT_EQ(b.m_type, 5);
    EXPECT_EQ(b.m_param1, 203);
    EXPECT_EQ(b.m_param2, "saber");
    EXPECT_EQ(b.m_text, "won at the pit");

    Biography c;
    // Even m_code is left out of this block, and reading must still succeed.
    std::istringstream in2("{\nm_classname=Biography\nm_param1=9\n}\n");
    ASSERT_TRUE(c.Deser(in2));
    EXPECT_EQ(c.m_param1, 9);
    EXPECT_EQ(c.m_type, 0);
    EXPECT_EQ(c.m_text, "");
    EXPECT_EQ(c.m_param2, "");
}

TEST(BiographyRecord, EqualsComparesTheNumberAndTheTextOfTheEntryOnly) {
    Biography base(3, 4, "rank", "first");
    // Type and text both differ from base, yet 4 and "rank" match, which is enough for equality in
    // both directions.
    Biography same_other_type(7, 4, "rank", "other text");
    Biography other_number(3, 5, "rank", "first");
    // Only the capital letter differs, so the comparison is case-sensitive.
    Biography other_text(3, 4, "Rank", "first");
    EXPECT_TRUE(base.equals(same_other_type));
    EXPECT_TRUE(same_other_type.equals(base));
    EXPECT_FALSE(base.equals(other_number));
    EXPECT_FALSE(base.equals(other_text));
    // A record of another class never equals.
    Biography odd(3, 4, "rank", "first");
    // The code is changed after construction so that the number and text still match base and the
    // code alone decides the result.
    odd.m_code = 0x3;
    EXPECT_FALSE(base.equals(odd));
}

TEST(BiographyRecord, TheFactoryMakesBothRecords) {
    // The caller owns what create_object returns. A null result would fail the casts below too, as
    // dynamic_cast of null gives null.
    std::unique_ptr<ISerializable> c(create_object(0x200003));
    std::unique_ptr<ISerializable> b(create_object(static_cast<int>(0x80000003u)));
    ASSERT_NE(dynamic_cast<Character*>(c.get()), nullptr);
    ASSERT_NE(dynamic_cast<Biography*>(b.get()), nullptr);
}

TEST(EngineServices, ScriptedDrawsAreClampedIntoTheRangeAndRunOutAtTheLowEnd) {
    {
        // While it lives, this object answers random_int and random_float with the pushed values,
        // first in, first out.
        ScriptedDraws script;
        script.push(7);
        script.push(-3);
        script.push(0.95);
        script.push(2.4);
        EXPECT_EQ(random_int(1, 15), 7);
        // The scripted -3 lies below the range 0 to 19 and is raised to 0.
        EXPECT_EQ(random_int(0, 19), 0);
        EXPECT_FLOAT_EQ(random_float(0, 1), 0.95f);
        EXPECT_EQ(random_int(3, 4), 3);               // 2.4 clamped to the low end
        EXPECT_FLOAT_EQ(random_float(0.5f, 2), 0.5f); // ran out
        // Four values were pushed but five draws are counted: the one made after the script ran
        // out counts too.
        EXPECT_EQ(script.draws(), 5);
        {
            // The newer script takes over. The outer one is used up and would give the low end, 3,
            // so drawing 4 shows that the inner one answered.
            ScriptedDraws inner;
            inner.push(4);
            EXPECT_EQ(random_int(3, 4), 4);
        }
        // The end of the inner scope puts the outer script back, so scripts have to be destroyed
        // in the reverse order of their creation.
        EXPECT_EQ(g_random_script, &script);
    }
    EXPECT_EQ(g_random_script, nullptr);
}

TEST(EngineServices, TheEnginesGeneratorDrawsBothEndsOfAnIntRange) {
    bool own = false;
    // An engine is created only when none exists yet, and own remembers that, so an engine set up
    // elsewhere is not released at the end.
    if (!g_engine) own = engine_create(0x152) != nullptr;
    ASSERT_NE(g_engine, nullptr);
    // A fixed seed keeps the draws the same from run to run.
    g_engine->random_seed(11);
    bool low = false, high = false;
    for (int i = 0; i < 400; ++i) {
        int v = random_int(3, 4);
        ASSERT_TRUE(v == 3 || v == 4);
        // Both flags gather over the 400 draws; a generator that left out the upper end would
        // never set high.
        low |= v == 3;
        high |= v == 4;
        float f = random_float(0.25f, 0.5f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.5f);
    }
    EXPECT_TRUE(low && high);
    if (own) g_engine->release();
}

} // namespace records_test
