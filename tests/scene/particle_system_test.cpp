#include "scene/particle_system.h"
#include "scene/sprite.h"
#include "scene_support.h"

#include <cmath>
#include <cstring>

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
