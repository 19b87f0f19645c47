// The effect channels: the shipped table, thinning by performance and detail, emitters that follow an
// object through its level slot, fades, drawing and unlocking.
#include "physics/body.h"
#include "scene/fx.h"
#include "scene/particle_system.h"
#include "sound_support.h"

#include <cstring>
#include <filesystem>
#include <set>

namespace fx_test {

using namespace sound_test;

namespace {
void put(std::string& b, size_t at, float f) {
    std::memcpy(&b[at], &f, 4);
}

// A ".psi" whose particles live 5 s, barely move and keep their size.
std::string long_lived_psi() {
    std::string b(128, '\0');
    int emission = 100;
    std::memcpy(&b[4], &emission, 4);
    put(b, 8, 1);
    put(b, 12, 5), put(b, 16, 5);
    put(b, 24, 6.28f);
    put(b, 32, 0.01f), put(b, 36, 0.01f);
    put(b, 64, 1), put(b, 68, 1);
    for (int i = 0; i < 4; ++i) put(b, 88 + 4 * i, 1), put(b, 104 + 4 * i, 1);
    return b;
}

// The shipped sprites and particle files in a temporary game folder, an FX on them, and a channel of
// long-lived particles under id 100.
struct EffectWorld {
    SoundWorld sound;
    std::unique_ptr<FX> fx;
    EffectWorld() {
        EXPECT_TRUE(sound.dir.copy_shipped({"Media/Sprites", "Media/Particles", "media.script"}));
        sound.resources->parse_resource_script(nullptr, "media.script");
        sound.dir.errors();
        scene_test::TempGameDir::write_file("test.psi", long_lived_psi());
        DBG_RENDER_FX = true; // the sound world's fresh level shows the view centre unshaken
        fx = std::make_unique<FX>();
        fx->add_channel(FXChannel(100, "sparcle", "test.psi"));
    }
    ~EffectWorld() {
        fx.reset();
        DBG_RENDER_FX = false;
    }
    const std::list<FXEmitter*>& emitters(int id) { return fx->channel(id)->m_emitters; }
    // Frames of the headless loop, each drawing every channel on the screen; the quads of the last.
    std::vector<EngineCall> frames(int n) {
        run_frames(sound.engine.get(), n, [this] {
            sound.engine->gfx_begin_scene(0);
            fx->update();
            sound.engine->gfx_end_scene();
        });
        std::vector<EngineCall> quads;
        for (const EngineCall& c : engine_last_frame_calls())
            if (c.kind == EngineCall::Quad) quads.push_back(c);
        return quads;
    }
};

std::unique_ptr<Body> body_at(float x, float y) {
    auto b = std::make_unique<Body>();
    b->set_shape(x, y, 20, 20, 10, 0, -1);
    return b;
}
} // namespace

TEST(Effects, TheSixtyShippedChannelsLoad) {
    EffectWorld w;
    EXPECT_EQ(w.fx->channels().size(), 61u) << "sixty and the test's own";
    std::set<int> ids;
    for (const FXChannel& c : w.fx->channels()) {
        EXPECT_TRUE(c.m_loaded);
        if (c.m_id != 100) ids.insert(c.m_id);
    }
    EXPECT_EQ(ids.size(), 60u);
    for (int missing : {4, 12, 14, 15, 37, 57}) EXPECT_EQ(ids.count(missing), 0u) << missing;
    EXPECT_EQ(*ids.rbegin(), 65);
    const std::string errors = w.sound.dir.errors();
    EXPECT_EQ(errors.find("ERROR: "), std::string::npos) << errors;

    // A channel whose sprite or file is missing is left out with its error line.
    EXPECT_FALSE(w.fx->add_channel(FXChannel(200, "no_sprite", "test.psi")));
    EXPECT_FALSE(w.fx->add_channel(FXChannel(201, "sparcle", "none.psi")));
    EXPECT_EQ(w.fx->channel(200), nullptr);
    const std::string refused = w.sound.dir.errors();
    EXPECT_NE(refused.find("ERROR: FXChannel::load failed, can't get m_sprite = no_sprite"),
              std::string::npos);
    EXPECT_NE(refused.find("ERROR: FXChannel::load failed, can't get ps_test = none.psi"), std::string::npos);
}

TEST(Effects, ThinningByPerformanceDistanceAndScreen) {
    EffectWorld w;
    EXPECT_FALSE(w.fx->fire(nullptr, 57, 0, 0, 100)) << "no channel 57";
    // On a slow machine effects far from the camera shrink to 30 % and under 3 particles are not started.
    g_perf_factor = 0.5f;
    EXPECT_TRUE(w.fx->fire(nullptr, 100, 1000, 0, 10));
    EXPECT_FALSE(w.fx->fire(nullptr, 100, 1000, 0, 9));
    EXPECT_TRUE(w.fx->fire(nullptr, 100, 1000, 0, 1, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, true)) << "exact";
    EXPECT_EQ(w.emitters(100).size(), 2u);
    // Emission scales by clamp(perf + 0.2, 0.5, 1): 0.7 of the thinned count.
    EXPECT_EQ(w.emitters(100).front()->m_system->info.emission, 2);
    EXPECT_FLOAT_EQ(w.emitters(100).front()->m_system->info.lifetime, 0.1f) << "no lifetime given";
    g_perf_factor = 1;
    EXPECT_FALSE(w.fx->fire(nullptr, 100, 0, 0, 2));

    // Short effects of an off-screen body are skipped; long ones are started.
    auto body = body_at(0, 0);
    body->m_on_screen = false;
    EXPECT_FALSE(w.fx->fire(body.get(), 100, 0, 0, 50, 9.9f));
    EXPECT_TRUE(w.fx->fire(body.get(), 100, 0, 0, 50, 10));
    DBG_RENDER_FX = false;
    EXPECT_FALSE(w.fx->fire(nullptr, 100, 0, 0, 50, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, true));
}

TEST(Effects, AnEmitterFollowsItsObjectThroughTheLevelSlot) {
    EffectWorld w;
    auto body = body_at(100, 50);
    float level = -1;
    ASSERT_TRUE(w.fx->fire(body.get(), 100, 0, 0, 60, 99, &level));
    EXPECT_EQ(level, 0) << "spawning marks the slot as used";
    FXEmitter* e = w.emitters(100).front();
    EXPECT_EQ(e->m_color_mode, 2);
    level = 1;
    auto quads = w.frames(6);
    ASSERT_FALSE(quads.empty());
    // Drawn around the body: world (100, 50), camera at the origin, view centre (400, 300).
    EXPECT_NEAR((quads[0].v[0].x + quads[0].v[2].x) / 2, 500, 4);
    EXPECT_NEAR((quads[0].v[0].y + quads[0].v[2].y) / 2, 350, 4);
    // The emitter moves with the body.
    body->position() = Vec2(300, 50);
    body->old_position() = Vec2(300, 50);
    w.frames(1);
    EXPECT_NEAR(e->m_start.x, 300, 1e-3);
    EXPECT_EQ(e->m_system->info.emission, 60) << "the file's values come back after each frame";
    // At 0 the emission stops for good; once its particles are gone the emitter ends and marks the slot.
    level = 0;
    w.frames(1);
    EXPECT_EQ(e->m_system->info.emission, 0);
    level = 1;
    w.frames(60 * 6);
    EXPECT_TRUE(w.emitters(100).empty());
    EXPECT_EQ(level, -1.0f);

    // An emitter whose object is gone leaves the slot alone and stops emitting.
    float* slot = new float(1);
    ASSERT_TRUE(w.fx->fire(body.get(), 100, 0, 0, 60, 99, slot));
    w.frames(2);
    body.reset();
    delete slot;
    w.frames(1);
    EXPECT_EQ(w.emitters(100).front()->m_system->info.emission, 0);
}

TEST(Effects, FadesAndUnlocking) {
    EffectWorld w;
    auto emitted = [&w](float emission_fade) {
        w.fx->unlock_all();
        w.fx->fire(nullptr, 100, 0, 0, 300, 1, nullptr, nullptr, 0, 0, 0, emission_fade, 0, 0, true);
        // An unattached emitter with a lifetime above 1 would not emit: 1 is the longest.
        int most = 0;
        for (int i = 0; i < 66; ++i) {
            w.frames(1);
            if (!w.emitters(100).empty())
                most = std::max(most, w.emitters(100).front()->m_system->particles_alive());
        }
        return most;
    };
    const int full = emitted(0), faded = emitted(1);
    EXPECT_NEAR(full, 300, 15);
    EXPECT_NEAR(faded, 150, 15) << "the emission falls linearly to 0 over the lifetime";

    auto body = body_at(0, 0);
    float level = 1;
    w.fx->fire(body.get(), 100, 0, 0, 60, 99, &level);
    w.fx->fire(nullptr, 7, 0, 0, 60);
    w.fx->unlock_all();
    for (const FXChannel& c : w.fx->channels()) EXPECT_TRUE(c.m_emitters.empty()) << c.m_id;
    EXPECT_EQ(level, -1.0f);
    EXPECT_TRUE(w.frames(1).empty()) << "nothing is drawn after unlocking";
}

// A particle file is read once: the emitters after the first take what was read, even once the file
// is gone, and each starts from the file's values whatever an earlier emitter changed in its own copy.
// A file that cannot be read is tried again.
TEST(Effects, AParticleFileIsReadOnceForEveryEmitter) {
    EffectWorld w;
    const ParticleSystemInfo* read = w.fx->particle_file("test.psi");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(w.fx->particle_file("test.psi"), read);
    std::filesystem::remove("test.psi");
    ASSERT_TRUE(w.fx->fire(nullptr, 100, 0, 0, 50, 2));
    FXEmitter* first = w.emitters(100).front();
    ASSERT_TRUE(first->m_system->loaded());
    EXPECT_FLOAT_EQ(first->m_system->info.particle_life_max, 5);
    first->m_system->info.particle_life_max = 1;
    auto body = body_at(0, 0);
    body->m_on_screen = true;
    const bool body_fx = DBG_RENDER_BODY_FX;
    DBG_RENDER_BODY_FX = true;
    ASSERT_TRUE(body->add_fx({.path = "test.psi", .sprite = "sparcle", .count = 50, .lifetime = 2}));
    DBG_RENDER_BODY_FX = body_fx;
    EXPECT_FLOAT_EQ(body->m_fx.front()->m_system->info.particle_life_max, 5);
    EXPECT_EQ(body->m_fx.front()->m_system->info.sprite, w.fx->channel(100)->m_sprite);
    // Both name the file by the manager's one copy of its path.
    std::string_view stored;
    w.fx->particle_file(std::string("test.psi"), &stored);
    EXPECT_EQ(stored, "test.psi");
    EXPECT_EQ(first->m_path, "test.psi");
    EXPECT_EQ(first->m_path.data(), stored.data());
    EXPECT_EQ(body->m_fx.front()->m_path.data(), stored.data());

    EXPECT_EQ(w.fx->particle_file("later.psi"), nullptr);
    scene_test::TempGameDir::write_file("later.psi", long_lived_psi());
    EXPECT_NE(w.fx->particle_file("later.psi"), nullptr);
}

} // namespace fx_test
