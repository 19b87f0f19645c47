// A small headless world for the physics tests: a fresh level state, the square-root table, the engine's
// generator, a level scene with a world layer, and the two tasks that run a physics frame. The game's
// physics world and the level state start empty and are emptied whole at the end, so nothing a test
// stepped or set is left for the next one. The millisecond clock is held at a fixed time and moves only
// with the steps: what the game times by it (a Polypod's pulsing gait, a pilot's pause between items,
// the wind) repeats however loaded the machine is.
#pragma once

#include "app/app.h"
#include "core/config.h"
#include "core/frame_buffers.h"
#include "core/kernel.h"
#include "core/maths.h"
#include "core/node.h"
#include "app/pre_task.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "physics/joint.h"
#include "physics/physic_task.h"
#include "physics/physics_world.h"
#include "platform/clock.h"
#include "scene/sg.h"

#include "../support/fresh_level.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace physics_test {

class World {
  public:
    // The clock's time while a world holds it, a while after a program's start as in the game.
    static constexpr double CLOCK_START = 100.0;

    explicit World(int seed = 1) {
        // A world made inside another leaves the clock to the outer one.
        m_holds_clock = !clock_is_held();
        if (m_holds_clock) clock_hold(m_clock = CLOCK_START);
        sqrt_cash_create();
        if (!g_engine) m_own_engine = engine_create(0x152) != nullptr;
        g_engine->random_seed(seed);
        g_physics_world.clear();
        m_sg = std::make_unique<SG>();
        m_world = new Node();
        m_sg->add_to_root(m_world);
        m_pre = std::make_unique<PreTask>();
        m_physics = std::make_unique<PhysicTask>();
        g_game_dt = g_prev_game_dt = 0.02f;
    }
    ~World() {
        m_pre.reset();
        m_physics.reset();
        m_sg.reset();
        g_physics_world.clear();
        if (m_own_engine && g_engine) g_engine->release();
        if (m_holds_clock) clock_release();
    }

    // A body shaped as a box (n = -1) or an n-gon, added to the world layer.
    Body* add(float x, float y, float w, float h, float density, int n = -1) {
        Body* b = new Body();
        b->set_shape(x, y, w, h, density, 0, n);
        m_sg->add(b, 0);
        return b;
    }
    // A static box: density 0, never woken.
    Body* wall(float x, float y, float w, float h) { return add(x, y, w, h, 0); }

    Joint* join(Body* a, Body* b, int type, float radius, Vec2 shift_a, Vec2 shift_b) {
        a->create_joint(a, b, type, radius, 0, 1.0f, shift_a.x, shift_a.y, shift_b.x, shift_b.y, 0, 0, 0, 999,
                        true, Joint::FOREVER, false, "", false);
        return a->m_joints.back();
    }

    // One frame of the two tasks at a fixed step.
    void step(int frames = 1, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) {
            begin_frame(dt);
            run_physics();
        }
    }
    // A frame in two halves, for what runs between them (thinking): the clock and the pre-physics task
    // (the buffers filled), then the physics step.
    void begin_frame(float dt = 0.02f) {
        g_prev_game_dt = g_game_dt;
        g_game_dt = dt;
        g_game_clock += dt;
        if (m_holds_clock) clock_hold(m_clock += dt);
        m_pre->update();
    }
    void run_physics() { m_physics->update(); }

    // A body made by the test, added to the world layer.
    template <class T> T* adopt(T* body) {
        m_sg->add(body, 0);
        return body;
    }

    Node* world() { return m_world; }

  private:
    test_support::FreshLevel m_level;
    bool m_holds_clock = false;
    double m_clock = 0;
    bool m_own_engine = false;
    std::unique_ptr<SG> m_sg;
    Node* m_world = nullptr;
    std::unique_ptr<PreTask> m_pre;
    std::unique_ptr<PhysicTask> m_physics;
};

// Every body's pose and velocities, bit for bit, in buffer order.
inline std::vector<uint32_t> state_bits() {
    std::vector<uint32_t> out;
    auto put = [&out](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        out.push_back(u);
    };
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b) continue;
        put(b->position().x);
        put(b->position().y);
        put(b->old_position().x);
        put(b->old_position().y);
        put(b->angle());
        put(b->old_angle());
        put(b->velocity().x);
        put(b->velocity().y);
        put(b->angular_velocity());
    }
    return out;
}

inline uint64_t state_hash() {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t u : state_bits()) {
        h ^= u;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace physics_test
