#include "scene/particle_system.h"
#include "scene/sprite.h"
#include "scene_support.h"

#include <cmath>
#include <cstring>

namespace particle_system_test {

using namespace scene_test;

namespace {
void put(std::string& b, size_t at, float f) {
    std::memcpy(&b[at], &f, 4); // the test machine is little-endian, as the file is
}

// A ".psi" file: every particle lives 1 s, moves 2 px per step straight up, no forces.
std::string psi(int emission, float lifetime, float radial = 0, float tangential = 0, float spread = 0) {
    std::string b(128, '\0');
    std::memcpy(&b[4], &emission, 4);
    put(b, 8, lifetime);
    put(b, 12, 1), put(b, 16, 1);      // life
    put(b, 20, 0), put(b, 24, spread); // direction, spread
    put(b, 32, 2), put(b, 36, 2);      // speed
    put(b, 48, radial), put(b, 52, radial);
    put(b, 56, tangential), put(b, 60, tangential);
    put(b, 64, 1), put(b, 68, 1); // size
    for (int i = 0; i < 4; ++i) put(b, 88 + 4 * i, 1), put(b, 104 + 4 * i, 1);
    return b;
}

struct ParticleFixture : ::testing::Test {
    HeadlessEngineScope engine;
    TempGameDir dir{TempGameDir::without_game_log};
};
} // namespace

TEST_F(ParticleFixture, StepsAndEmission) {
    dir.write("a.psi", psi(30, -1));
    // fps 0: one step of the call's dt with every update.
    ParticleSystem every("a.psi", nullptr, 0);
    ASSERT_TRUE(every.loaded());
    every.fire();
    every.update(0.02f);
    EXPECT_EQ(every.particles_alive(), 1); // 30 x 0.02 = 0.6 rounds to 1
    EXPECT_NEAR(every.emission_residue(), -0.4f, 1e-5);
    every.update(0.02f);
    EXPECT_EQ(every.particles_alive(), 1); // 0.6 - 0.4 = 0.2 rounds to 0
    EXPECT_NEAR(every.emission_residue(), 0.2f, 1e-5);

    // fps 50 with calls of 0.05 s: one step of 0.02 s per call, the residue stays below 0.02.
    ParticleSystem fixed("a.psi", nullptr, 50);
    fixed.fire();
    for (int i = 0; i < 5; ++i) {
        fixed.update(0.05f);
        EXPECT_LT(fixed.update_residue(), 0.02f);
    }
    EXPECT_NEAR(fixed.emission_residue() + float(fixed.particles_alive()), 30 * 0.02f * 5, 1e-4);

    // Straight up with spread 0: velocity (0, -speed); the position moves by it once per step.
    const Particle& p = every.particle(0);
    EXPECT_NEAR(p.vx, 0, 1e-5);
    EXPECT_FLOAT_EQ(p.vy, -2);
}

TEST_F(ParticleFixture, LifetimeStopAndLimit) {
    dir.write("two.psi", psi(100, 2));
    dir.write("many.psi", psi(100000, -1));
    ParticleSystem two("two.psi", nullptr, 0);
    two.fire_at(10, 10);
    for (int i = 0; i < 19; ++i) two.update(0.1f);
    EXPECT_GE(two.age(), 0);
    two.update(0.1f); // 2 s after firing: emission ends, particles live on
    EXPECT_EQ(two.age(), -2);
    int alive = two.particles_alive();
    EXPECT_GT(alive, 0);
    two.update(0.01f);
    EXPECT_LE(two.particles_alive(), alive);

    ParticleSystem many("many.psi", nullptr, 0);
    many.fire();
    many.update(0.1f);
    EXPECT_EQ(many.particles_alive(), ParticleSystem::MAX_PARTICLES);
    float residue = many.emission_residue();
    many.update(0.0000123f); // 1.23 particles due: none made, 0.23 carried
    EXPECT_EQ(many.particles_alive(), ParticleSystem::MAX_PARTICLES);
    EXPECT_NE(many.emission_residue(), residue);
    many.stop(true);
    EXPECT_EQ(many.particles_alive(), 0);
    many.update(0.1f);
    EXPECT_EQ(many.particles_alive(), 0);
}

TEST_F(ParticleFixture, MovingTheEmitter) {
    dir.write("a.psi", psi(1000, -1));
    ParticleSystem ps("a.psi", nullptr, 0);
    ps.fire_at(100, 100);
    ps.stop();
    ps.fire_at(500, 100); // after a stop: emits from the new point only
    ps.update(0.01f);
    ASSERT_GT(ps.particles_alive(), 0);
    for (int i = 0; i < ps.particles_alive(); ++i) EXPECT_NEAR(ps.particle(i).x, 500, 2.01f);

    ps.stop(true);
    ps.fire_at(0, 0);
    ps.move_to(100, 0); // running: this step's particles spread along the line
    ps.update(0.05f);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < ps.particles_alive(); ++i) {
        lo = std::min(lo, ps.particle(i).x);
        hi = std::max(hi, ps.particle(i).x);
    }
    EXPECT_LT(lo, 20);
    EXPECT_GT(hi, 80);

    float before = ps.particle(0).x;
    ps.move_to(150, 0, true);
    EXPECT_FLOAT_EQ(ps.particle(0).x, before + 50);
}

TEST_F(ParticleFixture, RadialAndTangentialAcceleration) {
    dir.write("r.psi", psi(0, -1, 100, 50));
    ParticleSystem ps("r.psi", nullptr, 0);
    EXPECT_GT(inv_sqrt_fast(0.0f), 1e18f); // so a particle on the emitter gets no direction at all
    EXPECT_NEAR(inv_sqrt_fast(4.0f), 0.5f, 1e-3);
    ps.info.emission = 1000;
    ps.info.speed_min = ps.info.speed_max = 0;
    ps.fire_at(0, 0);
    ps.update(0.001f);
    ASSERT_EQ(ps.particles_alive(), 1);
    const Particle& p = ps.particle(0);
    float x = p.x, y = p.y;
    ps.info.emission = 0;
    ps.update(0.1f);
    // Pushed away from the emitter (radial) and turned at right angles (tangential).
    float nx = x * inv_sqrt_fast(x * x + y * y), ny = y * inv_sqrt_fast(x * x + y * y);
    EXPECT_NEAR(p.vx, (100 * nx - 50 * ny) * 0.1f, 1e-3);
    EXPECT_NEAR(p.vy, (100 * ny + 50 * nx) * 0.1f, 1e-3);
}

TEST_F(ParticleFixture, RenderColoursEachParticleAndRestoresTheSprite) {
    dir.write("a.psi", psi(100, -1));
    Sprite s(0, 0, 0, 4, 4);
    s.set_color(0x12345678);
    ParticleSystem ps("a.psi", &s, 0);
    ps.info.color_start[0] = 1, ps.info.color_start[1] = 0.5f, ps.info.color_start[2] = 0,
    ps.info.color_start[3] = 1;
    ps.info.color_var = ps.info.alpha_var = 0;
    ps.fire_at(50, 60);
    ps.update(0.05f);
    ps.set_offset(1000, 0);
    int n = ps.particles_alive();
    ASSERT_GT(n, 0);
    auto quads = draw_quads(engine.get(), [&] { ps.render(); });
    ASSERT_EQ(int(quads.size()), n);
    EXPECT_EQ(quads[0].v[2].col, 0xFFFF8000u);
    EXPECT_NEAR(quads[0].v[0].x, ps.particle(0).x + 1000, 1e-3);
    EXPECT_EQ(s.color(3), 0x12345678u);

    ParticleSystem missing("none.psi", &s, 0);
    EXPECT_FALSE(missing.loaded());
    missing.fire();
    missing.update(1);
    EXPECT_TRUE(draw_quads(engine.get(), [&] { missing.render(); }).empty());
    dir.write("short.psi", "too short");
    EXPECT_FALSE(ParticleSystem("short.psi", &s, 0).loaded());
}

// Every field of the 128-byte file at its offset, little-endian; a file one byte short is refused.
TEST(ParticleFile, ByteLayout) {
    std::string b(128, '\0');
    for (int i = 1; i < 32; ++i) put(b, size_t(4 * i), float(i));
    int emission = 77;
    std::memcpy(&b[4], &emission, 4);
    b[28] = 1, b[29] = b[30] = b[31] = 0x55; // relative, and three unused bytes
    ParticleSystemInfo info;
    ASSERT_TRUE(decode_psi(b.data(), 128, info));
    EXPECT_EQ(info.emission, 77);
    EXPECT_EQ(info.lifetime, 2);
    EXPECT_EQ(info.particle_life_min, 3);
    EXPECT_EQ(info.particle_life_max, 4);
    EXPECT_EQ(info.direction, 5);
    EXPECT_EQ(info.spread, 6);
    EXPECT_TRUE(info.relative);
    EXPECT_EQ(info.speed_min, 8);
    EXPECT_EQ(info.speed_max, 9);
    EXPECT_EQ(info.gravity_min, 10);
    EXPECT_EQ(info.radial_accel_max, 13);
    EXPECT_EQ(info.tangential_accel_min, 14);
    EXPECT_EQ(info.size_start, 16);
    EXPECT_EQ(info.size_var, 18);
    EXPECT_EQ(info.spin_var, 21);
    EXPECT_EQ(info.color_start[0], 22);
    EXPECT_EQ(info.color_start[3], 25);
    EXPECT_EQ(info.color_end[0], 26);
    EXPECT_EQ(info.color_end[3], 29);
    EXPECT_EQ(info.color_var, 30);
    EXPECT_EQ(info.alpha_var, 31);
    EXPECT_FALSE(decode_psi(b.data(), 127, info));
    EXPECT_FALSE(decode_psi(nullptr, 128, info));
}

// A channel that runs past 1 (or below 0) is clamped, so it never bleeds into its neighbour.
TEST_F(ParticleFixture, ColourChannelsAreClampedNotCarried) {
    dir.write("a.psi", psi(100, -1));
    Sprite s(0, 0, 0, 4, 4);
    ParticleSystem ps("a.psi", &s, 0);
    ps.info.color_var = ps.info.alpha_var = 0;
    const float start[4] = {1.6f, -0.3f, 0.5f, 2.0f};
    std::memcpy(ps.info.color_start, start, sizeof start);
    std::memcpy(ps.info.color_end, start, sizeof start);
    ps.fire_at(0, 0);
    ps.update(0.02f);
    ASSERT_GT(ps.particles_alive(), 0);
    auto quads = draw_quads(engine.get(), [&] { ps.render(); });
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads[0].v[0].col, 0xFFFF0080u);
}

// The same seed and the same calls give the same particles.
TEST(ParticleRun, ASeededRunRepeatsExactly) {
    auto run = [](uint32_t seed) {
        HeadlessEngineScope engine(seed);
        TempGameDir dir{TempGameDir::without_game_log};
        dir.write("a.psi", psi(200, 3, 20, 10, 1.5f));
        ParticleSystem ps("a.psi", nullptr, 50);
        ps.info.speed_min = 0.5f;
        ps.fire_at(10, 20);
        std::vector<float> out;
        for (int i = 0; i < 40; ++i) {
            ps.move_to(10 + float(i), 20);
            ps.update(0.033f);
        }
        for (int i = 0; i < ps.particles_alive(); ++i)
            out.insert(out.end(),
                       {ps.particle(i).x, ps.particle(i).y, ps.particle(i).vx, ps.particle(i).age});
        return out;
    };
    const std::vector<float> a = run(7), b = run(7), c = run(8);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// A particle takes sixteen draws from the engine, in the order of its fields, and nothing else: a
// seeded run replays only while every emitter draws the same numbers in the same order.
TEST_F(ParticleFixture, EachParticleDrawsItsValuesInFieldOrder) {
    dir.write("a.psi", psi(100, -1));
    ParticleSystem ps("a.psi", nullptr, 0);
    ASSERT_TRUE(ps.loaded());
    ParticleSystemInfo& i = ps.info;
    i.particle_life_min = 1, i.particle_life_max = 2;
    i.direction = 0.5f, i.spread = 0.25f;
    i.speed_min = 3, i.speed_max = 4;
    i.gravity_min = 5, i.gravity_max = 6;
    i.radial_accel_min = 7, i.radial_accel_max = 8;
    i.tangential_accel_min = 9, i.tangential_accel_max = 10;
    i.size_start = 1, i.size_end = 3, i.size_var = 0.5f;
    i.spin_start = -1, i.spin_end = 1, i.spin_var = 0.25f;
    i.color_var = 0.5f, i.alpha_var = 0.75f;
    for (int c = 0; c < 4; ++c) i.color_start[c] = 0.1f * float(c), i.color_end[c] = 1 - 0.2f * float(c);
    ps.fire_at(10, 20);
    engine->random_seed(41);
    ps.update(0.05f); // 100 x 0.05: five particles
    ASSERT_EQ(ps.particles_alive(), 5);
    const int next = engine->random_int(0, 1 << 30);

    engine->random_seed(41);
    for (int n = 0; n < 5; ++n) {
        const Particle& p = ps.particle(n);
        EXPECT_EQ(p.terminal_age, engine->random_float(1, 2));
        // Where along the emitter's move, across and down: it has not moved, so only the jitter shows.
        engine->random_float(0, 1);
        engine->random_float(0, 1);
        const float jitter_x = engine->random_float(-2, 2), jitter_y = engine->random_float(-2, 2);
        EXPECT_EQ(p.x, 10 + jitter_x);
        EXPECT_EQ(p.y, 20 + jitter_y);
        const float angle = 0.5f - 3.14159265358979f / 2 + engine->random_float(0, 0.25f) - 0.125f;
        const float speed = engine->random_float(3, 4);
        EXPECT_FLOAT_EQ(p.vx, std::cos(angle) * speed);
        EXPECT_EQ(p.gravity, engine->random_float(5, 6));
        EXPECT_EQ(p.radial_accel, engine->random_float(7, 8));
        EXPECT_EQ(p.tangential_accel, engine->random_float(9, 10));
        EXPECT_EQ(p.size, engine->random_float(1, 2));
        EXPECT_EQ(p.spin, engine->random_float(-1, -0.5f));
        for (int c = 0; c < 4; ++c) {
            const float start = 0.1f * float(c), end = 1 - 0.2f * float(c);
            EXPECT_EQ(p.color[c],
                      engine->random_float(start, start + (end - start) * (c < 3 ? 0.5f : 0.75f)));
        }
    }
    EXPECT_EQ(engine->random_int(0, 1 << 30), next) << "sixteen draws a particle";
}

// A ".psi" file with numbers no emitter can use (an emission of 2^31 - 1 or below 0, NaN, huge speeds)
// loads with its values brought into range and one error line, and then runs and draws like any other.
TEST(ParticleFile, UnusableNumbersAreBroughtIntoRangeWithOneLine) {
    HeadlessEngineScope engine;
    TempGameDir dir;
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        int emission;
        size_t at; // a float field set to `value`, or 0 for none
        float value;
        const char* error;
    } cases[] = {
        {"huge emission", 2147483647, 0, 0,
         "ERROR: particle file huge.psi: emission = 2.14748e+09 is out of range 0..100000, 100000 is used."},
        {"emission below 0", -5, 0, 0,
         "ERROR: particle file huge.psi: emission = -5 is out of range 0..100000, 0 is used."},
        {"NaN emission bits", 0x7fc00000, 0, 0,
         "ERROR: particle file huge.psi: emission = 2.14329e+09 is out of range 0..100000, 100000 is used."},
        {"NaN speed", 100, 36, nan,
         "ERROR: particle file huge.psi: speed max = nan is out of range -1e+06..1e+06, 0 is used."},
        {"NaN lifetime", 100, 8, nan,
         "ERROR: particle file huge.psi: lifetime = nan is out of range -1e+06..1e+06, 0 is used"},
        {"infinite gravity", 100, 44, INFINITY,
         "ERROR: particle file huge.psi: gravity max = inf is out of range -1e+06..1e+06, 1e+06 is used."},
    };
    Sprite s(0, 0, 0, 4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string b = psi(c.emission, -1);
        if (c.at) put(b, c.at, c.value);
        dir.write("huge.psi", b);
        ParticleSystem ps("huge.psi", &s, 0);
        ASSERT_TRUE(ps.loaded());
        EXPECT_GE(ps.info.emission, 0);
        EXPECT_LE(ps.info.emission, PSI_MOST_EMISSION);
        EXPECT_TRUE(std::isfinite(ps.info.lifetime) && std::isfinite(ps.info.speed_max) &&
                    std::isfinite(ps.info.gravity_max));
        ps.fire_at(10, 10);
        for (int i = 0; i < 20; ++i) ps.update(0.5f);
        draw_quads(engine.get(), [&] { ps.render(); });
        const std::string errors = dir.errors();
        EXPECT_EQ(errors.find("ERROR: "), errors.rfind("ERROR: ")) << errors;
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    }
}

} // namespace particle_system_test
