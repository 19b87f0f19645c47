// Creatures thinking among many bodies: 6000 bodies (walls, loose boxes and 30 creatures in two camps),
// timing per frame the AI task plus the creatures' force step, beside the same scene with the creatures'
// thinking switched off (the floor). It never fails: it only prints.
#include "actors/ai_task.h"
#include "actors/creature.h"
#include "app/pre_task.h"
#include "app/registration.h"
#include "core/config.h"
#include "core/frame_buffers.h"
#include "physics/physics_world.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/maths.h"
#include "core/node.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "physics/faction.h"
#include "scene/sg.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr float DT = 0.02f;
constexpr int FRAMES = 200;

uint32_t g_seed = 777;
float rnd(float lo, float hi) {
    g_seed = g_seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(g_seed >> 8) / float(1u << 24);
}

struct Figures {
    double mean_ms = 0;
    double p95_ms = 0;
    int orders = 0;
};

Figures run(int bodies, int creatures, bool thinking) {
    g_seed = 777;
    float table[8][8] = {};
    table[0][1] = table[1][0] = -100;
    g_faction_table = table;
    auto sg = std::make_unique<SG>();
    Node* world = new Node();
    sg->add_to_root(world);
    auto pre = std::make_unique<PreTask>();
    AITask ai;
    std::vector<Creature*> crowd;
    for (int i = 0; i < creatures; ++i) {
        Creature* c = new Creature();
        c->set_shape(rnd(-1500, 1500), rnd(-1500, 1500), 20, 20, 1, 0, -1);
        c->m_belongs = i % 2;
        c->m_ai = thinking;
        c->m_avoid = true;
        sg->add(c, 0);
        crowd.push_back(c);
    }
    for (int i = creatures; i < bodies; ++i) {
        bool wall = i % 4 == 0;
        Body* b = new Body();
        b->set_shape(rnd(-1500, 1500), rnd(-1500, 1500), wall ? 60 : 12, wall ? 8 : 12, wall ? 0 : 1, 0, -1);
        sg->add(b, 0);
    }
    std::vector<double> times;
    g_game_dt = g_prev_game_dt = DT;
    for (int f = 0; f < FRAMES; ++f) {
        pre->update();
        auto t0 = std::chrono::steady_clock::now();
        ai.update();
        for (Creature* c : crowd) {
            if (c->m_ai && c->m_avoid) c->avoid(40);
            c->apply_forces();
        }
        auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    Figures out;
    for (double t : times) out.mean_ms += t;
    out.mean_ms /= double(times.size());
    std::sort(times.begin(), times.end());
    out.p95_ms = times[size_t(double(times.size()) * 0.95)];
    for (Creature* c : crowd) out.orders += int(c->orders.size());
    sg.reset();
    g_physics_body_count = 0;
    g_faction_table = nullptr;
    return out;
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    int bodies = argc > 1 ? std::atoi(argv[1]) : PHYSICS_BODY_CAPACITY;
    int creatures = argc > 2 ? std::atoi(argv[2]) : 30;
    sqrt_cash_create();
    if (engine_create(0x152)) g_engine->random_seed(1);
    DBG_LOG_DEPTH = -1;
    std::printf("%-14s %6s %5s | %8s %8s | %6s\n", "scene", "bodies", "crtrs", "mean ms", "p95 ms", "orders");
    for (bool thinking : {false, true}) {
        Figures f = run(bodies, creatures, thinking);
        std::printf("%-14s %6d %5d | %8.3f %8.3f | %6d\n", thinking ? "thinking" : "floor (no AI)", bodies,
                    creatures, f.mean_ms, f.p95_ms, f.orders);
    }
    if (g_engine) g_engine->release();
    return 0;
}
