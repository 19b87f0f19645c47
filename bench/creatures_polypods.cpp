// Polypods walking among many bodies: legged Polypods (a core with four jointed legs each) in two camps on
// a floor among static walls and boxes, 6000 bodies in all. Per frame it times the AI task and the whole
// physics step (every body's forces, among them the Polypods' legs driven through their chains' spasm,
// then joints and contacts), beside the same scene with the Polypods' thinking switched off (the floor:
// no steering, so no leg forces). It also prints how far the Polypods walked on average (the length of their
// paths), to show they did. It never fails: it only prints. Arguments: bodies (6000), Polypods (100), frames
// (300).
#include "actors/ai_task.h"
#include "actors/polypod.h"
#include "app/pre_task.h"
#include "app/registration.h"
#include "core/config.h"
#include "core/frame_buffers.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/maths.h"
#include "core/node.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "physics/faction.h"
#include "physics/joint.h"
#include "physics/physic_task.h"
#include "physics/physics_world.h"
#include "scene/sg.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr float DT = 0.02f;
constexpr float FIELD = 1500; // loose bodies lie within +-FIELD
constexpr float FLOOR_Y = 400;
constexpr int LEGS = 4;

uint32_t g_seed = 4242;
float rnd(float lo, float hi) {
    g_seed = g_seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(g_seed >> 8) / float(1u << 24);
}

struct Figures {
    double think_ms = 0; // mean AITask::update per frame
    double step_ms = 0;  // mean whole physics step per frame (every body's forces, joints, contacts)
    double p95_ms = 0;   // 95th percentile of think + step
    double walked = 0;   // mean length of the path a Polypod's core took
    int attacks = 0;     // Polypods holding an attack order at the end
    int alive = 0;       // Polypods left at the end
};

Polypod* make_walker(SG& sg, float x, float y, int camp) {
    Polypod* core = new Polypod();
    core->set_shape(x, y, 30, 24, 20, 20, -1);
    core->m_type = Polypod::LEGS;
    core->m_tactics = Polypod::PULSE_LUNGE | Polypod::HIT_AND_RUN;
    core->m_spasmtype = 0x100;
    core->m_spasm_vitality = 0.3f;
    core->m_spasm_dump = 0.5f;
    core->m_belongs = camp;
    sg.add(core, 0);
    for (int i = 0; i < LEGS; ++i) {
        const float ax = -12 + 24 * float(i) / (LEGS - 1);
        Body* leg = new Body();
        leg->set_shape(x + 2 * ax, y + 14, 24, 5, 10, 0, -1);
        leg->m_spasmtype = 0x2;
        leg->m_spasm_dump = 1.5f;
        leg->m_layer = 0; // as a sophit's walking legs: they touch nothing
        leg->m_belongs = camp;
        sg.add(leg, 0);
        leg->m_owner.set(core);
        core->create_joint(core, leg, Joint::AIM_B, 14, 0, 1, ax, 10, 0, 0, 0, 0, 0, 3, true, Joint::FOREVER,
                           false, "", false);
    }
    return core;
}

Figures run(int bodies, int walkers, int frames, bool thinking) {
    g_seed = 4242;
    float table[8][8] = {};
    table[1][2] = table[2][1] = -100;
    g_faction_table = table;
    g_physics_world.clear();
    auto sg = std::make_unique<SG>();
    Node* world = new Node();
    sg->add_to_root(world);
    auto pre = std::make_unique<PreTask>();
    auto physics = std::make_unique<PhysicTask>();
    AITask ai;

    Body* floor = new Body();
    floor->set_shape(0, FLOOR_Y + 20, 4 * FIELD, 40, 0, 0, -1);
    sg->add(floor, 0);
    std::vector<Link> crowd; // a Polypod may be gone by the end
    std::vector<Vec2> last;
    std::vector<double> path;
    for (int i = 0; i < walkers; ++i) {
        // Two camps facing each other across the middle of the floor.
        const int camp = 1 + i % 2;
        const float x = (camp == 1 ? -1 : 1) * rnd(150, 900);
        Polypod* p = make_walker(*sg, x, FLOOR_Y - 30, camp);
        p->m_ai = thinking;
        crowd.emplace_back(p);
        last.push_back(p->position());
        path.push_back(0);
    }
    const int used = 2 + walkers * (1 + LEGS);
    for (int i = used; i < bodies; ++i) {
        const bool wall = i % 4 == 0;
        Body* b = new Body();
        b->set_shape(rnd(-FIELD, FIELD), rnd(-FIELD, FLOOR_Y - 300), wall ? 60 : 12, wall ? 8 : 12, 0, 0, -1);
        b->m_layer = wall ? 3 : 4; // static clutter: walls block sight, boxes stand aside
        sg->add(b, 0);
    }

    std::vector<double> think_times, step_times, totals;
    g_game_dt = g_prev_game_dt = DT;
    for (int f = 0; f < frames; ++f) {
        g_prev_game_dt = g_game_dt;
        g_game_dt = DT;
        g_game_clock += DT;
        pre->update();
        auto t0 = std::chrono::steady_clock::now();
        ai.update();
        auto t1 = std::chrono::steady_clock::now();
        physics->update();
        auto t2 = std::chrono::steady_clock::now();
        think_times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        step_times.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        totals.push_back(think_times.back() + step_times.back());
        for (size_t i = 0; i < crowd.size(); ++i)
            if (Polypod* p = as_polypod(crowd[i].get())) {
                path[i] += double((p->position() - last[i]).length());
                last[i] = p->position();
            }
    }
    Figures out;
    for (double t : think_times) out.think_ms += t;
    for (double t : step_times) out.step_ms += t;
    out.think_ms /= double(frames);
    out.step_ms /= double(frames);
    std::sort(totals.begin(), totals.end());
    out.p95_ms = totals[std::min(totals.size() - 1, size_t(double(totals.size()) * 0.95))];
    for (size_t i = 0; i < crowd.size(); ++i) {
        Polypod* p = as_polypod(crowd[i].get());
        if (!p) continue;
        ++out.alive;
        out.walked += path[i];
        for (const Order& o : p->orders)
            if (o.type == ORDER_ATTACK) {
                ++out.attacks;
                break;
            }
    }
    if (out.alive) out.walked /= double(out.alive);
    physics.reset();
    pre.reset();
    sg.reset();
    g_physics_world.clear();
    g_faction_table = nullptr;
    return out;
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    int bodies = argc > 1 ? std::atoi(argv[1]) : PHYSICS_BUFFER_SIZE;
    int walkers = argc > 2 ? std::atoi(argv[2]) : 100;
    int frames = argc > 3 ? std::atoi(argv[3]) : 300;
    walkers = std::clamp(walkers, 1, (PHYSICS_BUFFER_SIZE - 2) / (1 + LEGS));
    bodies = std::clamp(bodies, 2 + walkers * (1 + LEGS), PHYSICS_BUFFER_SIZE);
    frames = std::max(frames, 1);
    sqrt_cash_create();
    if (engine_create(0x152)) g_engine->random_seed(1);
    DBG_LOG_DEPTH = -1;
    std::printf("%-14s %6s %6s | %9s %9s %9s | %8s %7s %6s\n", "scene", "bodies", "pods", "think ms",
                "step ms", "p95 ms", "walked", "attacks", "alive");
    for (bool thinking : {false, true}) {
        Figures f = run(bodies, walkers, frames, thinking);
        std::printf("%-14s %6d %6d | %9.3f %9.3f %9.3f | %8.1f %7d %6d\n",
                    thinking ? "walking" : "floor (no AI)", bodies, walkers, f.think_ms, f.step_ms, f.p95_ms,
                    f.walked, f.attacks, f.alive);
    }
    if (g_engine) g_engine->release();
    return 0;
}
