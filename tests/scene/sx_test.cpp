// The sound manager on the headless engine: categories and their slots, the overflow fade, distance
// attenuation, level and pitch slots, the music fade, variants, impact sounds and the blast.
#include "core/node.h"
#include "physics/body.h"
#include "scene/hooks.h"
#include "scene/sound_levels.h"
#include "scene/sound_task.h"
#include "sound_support.h"

#include <set>

namespace sx_test {

using namespace sound_test;

namespace {
// A body at a point, owned by the test.
std::unique_ptr<Body> body_at(float x, float y) {
    auto b = std::make_unique<Body>();
    b->position() = Vec2(x, y);
    b->old_position() = Vec2(x, y);
    return b;
}

// The sound in the first taken slot of a category, or null.
SoundChannel* first(const SX& sx, int category) {
    for (int i = 0; i < SX::CATEGORY[category].slots; ++i)
        if (sx.slot(category, i)) return sx.slot(category, i);
    return nullptr;
}

int taken(const SX& sx, int category) {
    int n = 0;
    for (int i = 0; i < SX::CATEGORY[category].slots; ++i) n += sx.slot(category, i) != nullptr;
    return n;
}
} // namespace

TEST(Sound, NewestFirstCategoriesPushTheOldestOutToFade) {
    SoundWorld w;
    Node source;
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(w.sx->play_at(1, "long.wav", &source, 100, 1, nullptr, nullptr, nullptr, false, false),
                  1.0f);
    EXPECT_EQ(w.sx->channel_count(), 9);
    EXPECT_EQ(taken(*w.sx, 1), 8);
    ASSERT_EQ(w.sx->overflow().size(), 1u);
    SoundChannel* oldest = w.sx->overflow()[0];
    EXPECT_FLOAT_EQ(oldest->m_base_volume, 50);
    // The newest sound sits in slot 0.
    SoundChannel* newest = w.sx->slot(1, 0);
    w.frames(30); // half a second at 50 base-volume units per second
    ASSERT_EQ(w.sx->overflow().size(), 1u);
    EXPECT_NEAR(oldest->m_base_volume, 25, 0.5f);
    w.frames(31);
    EXPECT_TRUE(w.sx->overflow().empty());
    EXPECT_EQ(w.sx->channel_count(), 8);
    EXPECT_EQ(w.sx->slot(1, 0), newest);

    // Sounds end with their effect; the slots close up.
    w.frames(80);
    EXPECT_EQ(w.sx->channel_count(), 0);
    EXPECT_EQ(taken(*w.sx, 1), 0);
}

TEST(Sound, HeldCategoriesLetOnlyALouderSoundIn) {
    SoundWorld w;
    Node source;
    // Category 9 holds for ever: a new sound takes a slot only from one below 0.75 of its weight.
    for (int i = 0; i < 3; ++i)
        w.sx->play_at(9, "long.wav", &source, 20, 1, nullptr, nullptr, nullptr, true, false);
    EXPECT_EQ(taken(*w.sx, 9), 3);
    EXPECT_EQ(w.sx->play_at(9, "long.wav", &source, 26, 1, nullptr, nullptr, nullptr, true, false), -1.0f)
        << "weight 13: 13 x 0.75 is not above 10";
    EXPECT_EQ(w.sx->play_at(9, "long.wav", &source, 28, 1, nullptr, nullptr, nullptr, true, false), 1.0f)
        << "weight 14: 14 x 0.75 is above 10";
    EXPECT_EQ(w.sx->overflow().size(), 1u);
    EXPECT_EQ(w.sx->category_delay(9), -1.0f);
    // force starts a sound newest-first whatever the hold.
    EXPECT_EQ(w.sx->play_at(9, "long.wav", &source, 1, 1, nullptr, nullptr, nullptr, true, true), 1.0f);

    // Category 2 holds for 0.2 s after a sound starts: meanwhile a quieter explosion is refused,
    // afterwards the newest always wins.
    for (int i = 0; i < 5; ++i)
        w.sx->play_at(2, "long.wav", &source, 100, 1, nullptr, nullptr, nullptr, false, false);
    EXPECT_EQ(w.sx->play_at(2, "long.wav", &source, 60, 1, nullptr, nullptr, nullptr, false, false), -1.0f);
    w.frames(13); // 0.217 s
    EXPECT_EQ(w.sx->category_delay(2), 0.0f);
    EXPECT_EQ(w.sx->play_at(2, "long.wav", &source, 60, 1, nullptr, nullptr, nullptr, false, false), 1.0f);
    EXPECT_FLOAT_EQ(w.sx->slot(2, 0)->m_base_volume, 30);
}

// 100 is full volume: a call asking for more (the vortex's 200) plays at full, a negative one silent.
TEST(Sound, VolumeAboveFullIsPlayedAtFull) {
    const struct { float asked, base; } cases[] = {{200, 50}, {100, 50}, {101, 50}, {40, 20}, {-30, 0}};
    for (const auto& c : cases) {
        SoundWorld w;
        Node source;
        SCOPED_TRACE(c.asked);
        ASSERT_EQ(w.sx->play_at(1, "long.wav", &source, c.asked, 1, nullptr, nullptr, nullptr, false, true),
                  1.0f);
        EXPECT_FLOAT_EQ(first(*w.sx, 1)->m_base_volume, c.base);
    }
}

TEST(Sound, LoudnessFallsWithDistanceAndFollowsTheListener) {
    SoundWorld w;
    EXPECT_FLOAT_EQ(SX::attenuation(1, 50, 0), 50);
    EXPECT_NEAR(SX::attenuation(1, 50, 400), 25, 1e-4);
    EXPECT_EQ(SX::attenuation(1, 50, 800.5f), 0);
    EXPECT_NEAR(SX::attenuation(9, 50, 200), 25, 1e-4) << "category 9 is heard up to 400";
    EXPECT_NEAR(SX::attenuation(1, 50, 800), 0, 1e-4) << "silent at the range";

    auto near_body = body_at(0, 400), far_body = body_at(-1000, 0);
    w.sx->play_at(1, "long.wav", near_body.get(), 100, 1, nullptr, nullptr, nullptr, false, false);
    EXPECT_NEAR(w.sx->slot(1, 0)->m_volume, 25, 0.1f) << "half the weight at half the range";
    w.sx->play_at(17, "long.wav", far_body.get(), 100, 1, nullptr, nullptr, nullptr, true, false);
    EXPECT_EQ(w.sx->slot(17, 0)->m_volume, 0);
    // The camera moves to the far body: the next update hears it at full weight.
    g_camera = Vec2(-1000, 0);
    w.frames(1);
    EXPECT_FLOAT_EQ(w.sx->slot(17, 0)->m_volume, 50);
    // With exactly one player, its creature listens instead of the camera; with two, the camera again.
    auto player = body_at(-1000, 800), second = body_at(0, 0);
    g_players.push_back(PlayerRow{Link(player.get())});
    w.frames(1);
    EXPECT_NEAR(w.sx->slot(17, 0)->m_volume, 0, 1e-3);
    g_players.push_back(PlayerRow{Link(second.get())});
    w.frames(1);
    EXPECT_FLOAT_EQ(w.sx->slot(17, 0)->m_volume, 50);
    g_players.clear();
}

TEST(Sound, LevelSlotsFollowTheSourceAndOneShotsOutliveIt) {
    SoundWorld w;
    auto body = body_at(0, 0);
    float loop_level = -1, shot_level = 2;
    // A slot holding -1 is reset to 0, which is also the result.
    EXPECT_EQ(w.sx->play_at(17, "long.wav", body.get(), 50, 1, &loop_level, nullptr, nullptr, true, false),
              0.0f);
    EXPECT_EQ(loop_level, 0);
    EXPECT_EQ(w.sx->play_at(1, "short.wav", body.get(), 50, 1, &shot_level, nullptr, nullptr, false, false),
              2.0f);
    // The one-shot ends while its source lives: its slot becomes -1 again.
    w.frames(12);
    EXPECT_EQ(shot_level, -1.0f);
    EXPECT_EQ(w.sx->channel_count(), 1);
    // A looping sound stops when its slot goes negative.
    loop_level = -0.5f;
    w.frames(1);
    EXPECT_EQ(w.sx->channel_count(), 0);
    EXPECT_EQ(loop_level, -1.0f);

    // With the source gone a loop stops at the next update, a one-shot plays on and no longer reads
    // the slots its source owned.
    auto* slots = new float[2]{1, 1};
    w.sx->play_at(17, "long.wav", body.get(), 50, 1, &slots[0], &slots[1], nullptr, true, false);
    w.sx->play_at(1, "long.wav", body.get(), 50, 1, &slots[0], &slots[1], nullptr, false, false);
    SoundChannel* shot = w.sx->slot(1, 0);
    body.reset();
    EXPECT_FALSE(shot->slots_readable());
    delete[] slots; // the caller's slots go with it (a read would be caught by the address sanitizer)
    w.frames(1);
    EXPECT_EQ(w.sx->channel_count(), 1);
    EXPECT_EQ(w.sx->slot(1, 0), shot);
    EXPECT_EQ(w.sx->slot(17, 0), nullptr);
}

TEST(Sound, MusicFadesWhenTheStageIntensityDrops) {
    SoundWorld w;
    scene_test::TempGameDir::write_file("music.wav", wav(6.0f, 8000));
    w.sx->play_music("music.wav", 80, 1);
    ASSERT_TRUE(w.sx->is_music_playing());
    EXPECT_EQ(w.sx->channel_count(), 0) << "the music is not counted";
    EXPECT_FLOAT_EQ(w.sx->music()->m_base_volume, 40);
    EXPECT_EQ(w.sx->music()->m_volume_scale, &g_music_volume);
    g_music_intensity = 1;
    w.frames(30);
    EXPECT_EQ(w.sx->music_level(), 1.0f);
    g_music_intensity = 0;
    w.frames(60); // a second: a quarter of the level
    EXPECT_NEAR(w.sx->music_level(), 0.75f, 0.01f);
    w.sx->play_music("missing.wav", 80, 1);
    EXPECT_NEAR(w.sx->music_level(), 0.75f, 0.01f) << "a missing music changes nothing";
    w.frames(60 * 3 + 5);
    EXPECT_FALSE(w.sx->is_music_playing());
    EXPECT_EQ(w.sx->music_level(), 0);
}

TEST(Sound, VariantsOfTheFamilies) {
    SoundWorld w;
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string v = w.sx->pick_variant("war_attack_05");
        ASSERT_EQ(v.size(), 13u) << v;
        EXPECT_EQ(v.substr(0, 11), "war_attack_");
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(*seen.begin(), "war_attack_01");
    EXPECT_EQ(*seen.rbegin(), "war_attack_08");
    EXPECT_EQ(w.sx->pick_variant("war_hey_01"), "war_hey_01");
    EXPECT_EQ(w.sx->pick_variant("abc"), "abc");
    EXPECT_EQ(w.sx->pick_variant("fire_0"), "fire_0") << "the family is compared whole";
    EXPECT_EQ(w.sx->pick_variant("unknown_01"), "unknown_01");
    for (int i = 0; i < 50; ++i) {
        std::string v = w.sx->pick_variant("Vorgal_engage_01");
        EXPECT_TRUE(v >= "Vorgal_engage_01" && v <= "Vorgal_engage_05") << v;
    }
}

namespace {
// Every material sound as one short effect.
std::string impact_script() {
    std::string s;
    const std::pair<const char*, int> families[] = {{"ice", 3},    {"floater", 4}, {"gold", 2},
                                                    {"metall", 5}, {"stone", 3},   {"wood", 3},
                                                    {"glass", 2},  {"organic", 3}, {"manhit", 6}};
    for (auto [family, count] : families)
        for (int i = 1; i <= count; ++i)
            s += "Sound \"" + std::string(family) + "_0" + std::to_string(i) +
                 "\" { filename = \"long.wav\" }\n";
    return s;
}
} // namespace

TEST(Sound, ImpactsSoundByMaterialAndLoad) {
    SoundWorld w(impact_script());
    auto a = body_at(0, 0), b = body_at(10, 0);
    struct Case {
        int meta_a, meta_b;
        float mass_a;
        const char* family_a;
        const char* family_b; // null: no sound for b
        float pitch_a;        // 0: random
    } cases[] = {
        {4, 1, 0, "metall_", "stone_", 1.0f},                  // static bodies play at pitch 1
        {4, 0x100, 9000, "metall_", nullptr, 15000.0f / 9501}, // 15000 / (1 x 500 + mass + 1)
        {0x10000, 2, 0, "gold_", "wood_", 1.0f},
        {0x40 | 4, 0x10, 0, "floater_", "glass_", 1.0f},
        {0x200, 0x80, 0, "organic_", "organic_", 1.0f},
        {0x20, 0, 0, "manhit_", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family_a);
        w.sx->unlock_all();
        a->m_meta = c.meta_a, b->m_meta = c.meta_b;
        a->m_mass = c.mass_a, b->m_mass = 0;
        EXPECT_TRUE(w.sx->play_impact(a.get(), b.get(), 100));
        ASSERT_NE(first(*w.sx, 6), nullptr) << w.dir.errors();
        EXPECT_EQ(first(*w.sx, 6)->m_name.rfind(c.family_a, 0), 0u) << first(*w.sx, 6)->m_name;
        if (c.pitch_a != 0)
            EXPECT_NEAR(first(*w.sx, 6)->m_pitch, c.pitch_a, 1e-3);
        else
            EXPECT_TRUE(first(*w.sx, 6)->m_pitch >= 0.8f && first(*w.sx, 6)->m_pitch <= 1.2f);
        if (c.family_b)
            EXPECT_EQ(first(*w.sx, 7)->m_name.rfind(c.family_b, 0), 0u) << first(*w.sx, 7)->m_name;
        else
            EXPECT_EQ(first(*w.sx, 7), nullptr);
    }
    // (Slots fill from the last one down while a category holds its louder sounds.)
    // Frost comes first; a wood body that moves takes the wood pitch range.
    w.sx->unlock_all();
    a->m_meta = 4, a->m_frost_level = 0.5f, b->m_meta = 2, b->m_mass = 100000;
    w.sx->play_impact(a.get(), b.get(), 100);
    EXPECT_EQ(first(*w.sx, 6)->m_name.rfind("ice_", 0), 0u);
    EXPECT_NEAR(first(*w.sx, 7)->m_pitch, 0.65f, 1e-4);
    EXPECT_FLOAT_EQ(first(*w.sx, 6)->m_base_volume, 100 * 0.65f * 0.5f);

    // Below the threshold nothing plays; gold lowers the threshold.
    w.sx->unlock_all();
    a->m_frost_level = 0, a->m_meta = 4;
    EXPECT_TRUE(w.sx->play_impact(a.get(), b.get(), 9));
    EXPECT_EQ(w.sx->channel_count(), 0);
    a->m_meta = 0x10000;
    w.sx->play_impact(a.get(), b.get(), 9);
    EXPECT_EQ(w.sx->channel_count(), 2);
    EXPECT_FALSE(w.sx->play_impact(a.get(), nullptr, 100));

    // A load average of 36 or more plays no impact at all.
    w.sx->unlock_all();
    Node source;
    for (int i = 0; i < 40; ++i)
        w.sx->play_at(0, "long.wav", &source, 10, 1, nullptr, nullptr, nullptr, false, false);
    w.frames(20);
    ASSERT_GE(w.sx->load_average(), 36);
    const int before = w.sx->channel_count();
    a->m_meta = 4;
    EXPECT_TRUE(w.sx->play_impact(a.get(), b.get(), 1e6f));
    EXPECT_EQ(w.sx->channel_count(), before);
}

TEST(Sound, BlastLowersTheVolumesAndRingsWithoutDividingByZero) {
    SoundWorld w;
    g_blast_time = 1.5f + 1.0f / 60;
    g_game_dt = 1.0f / 60;
    update_blast();
    EXPECT_NEAR(g_blast_level, 0.5f, 1e-5);
    EXPECT_EQ(g_blast_shown, g_blast_level);
    EXPECT_NEAR(g_ring_level, 0.5f / 1.0f * 0.75f, 1e-5) << "with the volume before this step";
    EXPECT_NEAR(g_effect_volume, 0.5f, 1e-5);
    EXPECT_NEAR(g_music_volume, 0.5f, 1e-5);
    g_blast_time = 3;
    update_blast();
    EXPECT_NEAR(g_effect_volume, 0.05f, 1e-5) << "not below 0.05";
    EXPECT_NEAR(g_ring_level, 0.99444f / 0.5f * 0.75f, 1e-3);
    // The effects switched off: the ringing stays silent.
    SFX_VOLUME = 0;
    g_effect_volume = 0;
    update_blast();
    EXPECT_EQ(g_ring_level, 0);
    EXPECT_EQ(g_effect_volume, 0);
    g_blast_time = 0.001f;
    SFX_VOLUME = 1;
    update_blast();
    EXPECT_EQ(g_blast_time, 0);
    EXPECT_EQ(g_effect_volume, 1);
}

TEST(Sound, MissingSoundsSwitchesAndUnlocking) {
    SoundWorld w;
    Node source;
    EXPECT_EQ(w.sx->play_at(1, "nothing_here", &source, 50, 1, nullptr, nullptr, nullptr, false, false),
              -1.0f);
    EXPECT_EQ(w.sx->play_at(1, "nothing_here", &source, 50, 1, nullptr, nullptr, nullptr, false, false),
              -1.0f);
    EXPECT_EQ(scene_test::count_of(w.dir.errors(), "ERROR: SX::play failed to get effect = nothing_here"), 1)
        << "once per name";
    EXPECT_EQ(w.sx->channel_count(), 0);
    EXPECT_EQ(w.sx->play_at(1, "long.wav", nullptr, 50, 1, nullptr, nullptr, nullptr, false, false), -1.0f)
        << "no source";
    DBG_SOUND = false;
    EXPECT_EQ(w.sx->play_at(1, "long.wav", &source, 50, 1, nullptr, nullptr, nullptr, false, false), -1.0f);
    DBG_SOUND = true;

    float level = 1;
    w.sx->play_at(17, "long.wav", &source, 50, 1, &level, nullptr, nullptr, true, false);
    w.sx->play_music("long.wav", 50, 2);
    w.sx->mute_all();
    w.sx->unlock_all();
    EXPECT_EQ(w.sx->channel_count(), 0);
    EXPECT_FALSE(w.sx->is_music_playing());
    EXPECT_EQ(level, -1.0f) << "the source lives";
    EXPECT_NE(scene_test::TempGameDir::file_text("client.log").find("SX::unlock_all successful."),
              std::string::npos);
}

} // namespace sx_test
