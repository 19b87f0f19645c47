// Creatures thinking among many bodies: 6000 bodies (walls, loose boxes, route points and 30 creatures in
// two camps), timing per frame the AI task plus the creatures' force step, beside the same scene with the
// creatures' thinking switched off (the floor). The force step stands in for the pilots' force code: the
// body's forces and, for a thinking creature that avoids, its avoidance at a speed-sized radius.
// Then the same for computer pilots fighting: 30 armed pilots in two camps among the same bodies, some of
// them loot and loose weapons, timing the AI task plus the pilots' own force law (avoidance, look-ahead
// ray, damping), beside the same scene with nobody at the controls; and the pilots' search for loot on
// the way, walking the whole table with a sight ray per candidate beside rejecting by distance first.
// It never fails: it only prints. Arguments: bodies (6000), creatures (30), frames (300).
#include "actors/ai_task.h"
#include "actors/bonus.h"
#include "actors/creature.h"
#include "actors/npc.h"
#include "actors/weapon.h"
#include "app/pre_task.h"
#include "app/registration.h"
#include "core/config.h"
#include "core/frame_buffers.h"
#include "core/kernel.h"
#include "core/link.h"
#include "core/log.h"
#include "core/maths.h"
#include "core/node.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "physics/faction.h"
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
constexpr float FIELD = 1500;    // bodies lie within +-FIELD
constexpr float CAMP = 500;      // creatures lie within +-CAMP, so the camps meet
constexpr int ROUTE_POINTS = 80; // a ring of route points

uint32_t g_seed = 777;
float rnd(float lo, float hi) {
    g_seed = g_seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(g_seed >> 8) / float(1u << 24);
}

struct Figures {
    double think_ms = 0; // mean AITask::update per frame
    double force_ms = 0; // mean force step of the creatures per frame
    double p95_ms = 0;   // 95th percentile of the two together
    int attacks = 0;     // attack orders held at the end
    int routes = 0;      // creatures heading for a route point at the end
};

// Hangs the weapon on the pilot's machine.
void arm_pilot(NPC* n, Weapon* w) {
    if (n->take_weapon(w, false)) return;
    w->m_owner.set(n);
    n->m_weapons.emplace_back(w);
}

Figures run(int bodies, int creatures, int frames, bool thinking) {
    g_seed = 777;
    float table[8][8] = {};
    table[0][1] = table[1][0] = -100;
    g_faction_table = table;
    g_physics_world.clear();
    auto sg = std::make_unique<SG>();
    Node* world = new Node();
    sg->add_to_root(world);
    auto pre = std::make_unique<PreTask>();
    AITask ai;
    std::vector<Creature*> crowd;
    for (int i = 0; i < creatures; ++i) {
        Creature* c = new Creature();
        c->set_shape(rnd(-CAMP, CAMP), rnd(-CAMP, CAMP), 20, 20, 1, 0, -1);
        c->m_belongs = i % 2;
        c->m_ai = thinking;
        c->m_avoid = true;
        sg->add(c, 0);
        crowd.push_back(c);
    }
    std::vector<Body*> ring;
    for (int i = 0; i < ROUTE_POINTS; ++i) {
        float a = 2 * float(M_PI) * float(i) / ROUTE_POINTS;
        Body* p = new Body();
        p->set_shape(std::cos(a) * 900, std::sin(a) * 900, 4, 4, 0, 0, -1);
        p->m_layer = 0;
        sg->add(p, 0);
        ring.push_back(p);
    }
    for (int i = 0; i < ROUTE_POINTS; ++i) {
        ring[size_t(i)]->m_routs.push_back(new SLink(ring[size_t((i + 1) % ROUTE_POINTS)]));
        ring[size_t(i)]->m_routs.back()->m_rout = 1;
    }
    for (int i = creatures + ROUTE_POINTS; i < bodies; ++i) {
        bool wall = i % 4 == 0;
        Body* b = new Body();
        b->set_shape(rnd(-FIELD, FIELD), rnd(-FIELD, FIELD), wall ? 60 : 12, wall ? 8 : 12, wall ? 0 : 1, 0,
                     -1);
        sg->add(b, 0);
    }
    // A third of the crowd also walks the ring, more weakly than it fights.
    for (int i = 0; i < creatures; i += 3)
        crowd[size_t(i)]->give_order(Order(ORDER_ROUTE, 1e4f, 1, nullptr, nullptr, 0, 0));

    std::vector<double> think_times, force_times, totals;
    g_game_dt = g_prev_game_dt = DT;
    StepContext step(DT);
    for (int f = 0; f < frames; ++f) {
        pre->update();
        auto t0 = std::chrono::steady_clock::now();
        ai.update();
        auto t1 = std::chrono::steady_clock::now();
        for (Creature* c : crowd) {
            if (c->m_ai && c->m_avoid) c->avoid(120);
            c->apply_forces(step);
        }
        auto t2 = std::chrono::steady_clock::now();
        think_times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        force_times.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        totals.push_back(think_times.back() + force_times.back());
    }
    Figures out;
    for (double t : think_times) out.think_ms += t;
    for (double t : force_times) out.force_ms += t;
    out.think_ms /= double(frames);
    out.force_ms /= double(frames);
    std::sort(totals.begin(), totals.end());
    out.p95_ms = totals[size_t(double(totals.size()) * 0.95)];
    for (Creature* c : crowd) {
        for (const Order& o : c->orders) out.attacks += o.type == ORDER_ATTACK;
        out.routes += c->route_point.get() != nullptr;
    }
    sg.reset();
    g_physics_world.clear();
    g_faction_table = nullptr;
    return out;
}

// The pilots' loot search as a walk of the whole table with a sight ray for every body of a loot
// kind, the distance tested after the ray: the yardstick for NPC::seek_pickup.
bool seek_pickup_by_table(NPC* n) {
    struct Kind {
        int kind;
        float reach, speed;
    };
    static const Kind kinds[] = {{1, 150, 500}, {2, 300, 10}, {32, 200, 100}};
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || !b->is_active() || !is_a(b, BONUS_CODE) || !b->m_owner.is_null()) continue;
        const int kind = static_cast<Bonus*>(b)->m_type & 0x3ffff;
        const Kind* k = nullptr;
        for (const Kind& c : kinds)
            if (c.kind == kind) k = &c;
        if (!k || !n->can_see(b, 0)) continue;
        const Vec2 d = b->position() - n->position();
        if (d.length() >= k->reach || b->velocity().length() > k->speed) continue;
        n->steering = d * (2 / d.length());
        return true;
    }
    return false;
}

struct PilotFigures {
    double think_ms = 0, force_ms = 0, p95_ms = 0;
    double seek_box_ms = 0, seek_table_ms = 0; // all pilots' loot search once, per frame
    int attacks = 0, found_box = 0, found_table = 0;
};

PilotFigures run_pilots(int bodies, int pilots, int frames, bool piloted) {
    g_seed = 999;
    float table[8][8] = {};
    table[0][1] = table[1][0] = -100;
    g_faction_table = table;
    g_physics_world.clear();
    auto sg = std::make_unique<SG>();
    Node* world = new Node();
    sg->add_to_root(world);
    auto pre = std::make_unique<PreTask>();
    AITask ai;
    std::vector<NPC*> crowd;
    for (int i = 0; i < pilots; ++i) {
        NPC* n = new NPC();
        n->set_shape(rnd(-CAMP, CAMP), rnd(-CAMP, CAMP), 30, 30, 1, 0, -1);
        n->m_belongs = i % 2;
        n->m_ai = piloted;
        n->m_thrust = PH_THRUST_NPC;
        sg->add(n, 0);
        Weapon* w = new Weapon();
        w->m_type = 0x40;
        w->set_shape(n->position().x + 40, n->position().y, 40, 8, 1, 0, -1);
        sg->add(w, 0);
        w->m_joineer1.set(w);
        arm_pilot(n, w);
        crowd.push_back(n);
    }
    int made = 2 * pilots;
    for (int i = made; i < bodies; ++i) {
        const int pick = i % 20;
        Body* b = nullptr;
        if (pick < 2) {
            // Loot: coins and consumables.
            Bonus* loot = new Bonus();
            loot->m_type = pick == 0 ? 1 : 2;
            b = loot;
            b->set_shape(rnd(-FIELD, FIELD), rnd(-FIELD, FIELD), 10, 10, 1, 0, -1);
        } else if (pick == 2 && i % 40 == 2) {
            Weapon* loose = new Weapon();
            loose->m_type = 0x40;
            b = loose;
            b->set_shape(rnd(-FIELD, FIELD), rnd(-FIELD, FIELD), 40, 8, 1, 0, -1);
        } else {
            const bool wall = i % 4 == 0;
            b = new Body();
            b->set_shape(rnd(-FIELD, FIELD), rnd(-FIELD, FIELD), wall ? 60 : 12, wall ? 8 : 12, wall ? 0 : 1,
                         0, -1);
            if (wall) b->m_layer = 11;
        }
        sg->add(b, 0);
    }

    std::vector<double> think_times, force_times, totals;
    PilotFigures out;
    g_game_dt = g_prev_game_dt = DT;
    StepContext step(DT);
    for (int f = 0; f < frames; ++f) {
        pre->update();
        auto t0 = std::chrono::steady_clock::now();
        ai.update();
        auto t1 = std::chrono::steady_clock::now();
        for (NPC* n : crowd) n->apply_forces(step);
        auto t2 = std::chrono::steady_clock::now();
        think_times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        force_times.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        totals.push_back(think_times.back() + force_times.back());
        if (piloted && f % 10 == 0) {
            const Vec2 kept[2] = {crowd[0]->steering, crowd[1]->steering};
            auto s0 = std::chrono::steady_clock::now();
            for (NPC* n : crowd) out.found_box += n->seek_pickup();
            auto s1 = std::chrono::steady_clock::now();
            for (NPC* n : crowd) out.found_table += seek_pickup_by_table(n);
            auto s2 = std::chrono::steady_clock::now();
            out.seek_box_ms += std::chrono::duration<double, std::milli>(s1 - s0).count();
            out.seek_table_ms += std::chrono::duration<double, std::milli>(s2 - s1).count();
            crowd[0]->steering = kept[0];
            crowd[1]->steering = kept[1];
        }
    }
    for (double t : think_times) out.think_ms += t;
    for (double t : force_times) out.force_ms += t;
    out.think_ms /= double(frames);
    out.force_ms /= double(frames);
    const int searches = (frames + 9) / 10;
    out.seek_box_ms /= double(searches);
    out.seek_table_ms /= double(searches);
    std::sort(totals.begin(), totals.end());
    out.p95_ms = totals[size_t(double(totals.size()) * 0.95)];
    for (NPC* n : crowd)
        for (const Order& o : n->orders) out.attacks += o.type == ORDER_ATTACK;
    sg.reset();
    g_physics_world.clear();
    g_faction_table = nullptr;
    return out;
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    int bodies = argc > 1 ? std::atoi(argv[1]) : PHYSICS_BUFFER_SIZE;
    int creatures = argc > 2 ? std::atoi(argv[2]) : 30;
    int frames = argc > 3 ? std::atoi(argv[3]) : 300;
    bodies = std::clamp(bodies, creatures + ROUTE_POINTS, PHYSICS_BUFFER_SIZE);
    frames = std::max(frames, 1);
    sqrt_cash_create();
    if (engine_create(0x152)) g_engine->random_seed(1);
    DBG_LOG_DEPTH = -1;
    std::printf("%-14s %6s %5s | %9s %9s %9s %9s | %7s %6s\n", "scene", "bodies", "crtrs", "think ms",
                "force ms", "total ms", "p95 ms", "attacks", "routes");
    for (bool thinking : {false, true}) {
        Figures f = run(bodies, creatures, frames, thinking);
        std::printf("%-14s %6d %5d | %9.3f %9.3f %9.3f %9.3f | %7d %6d\n",
                    thinking ? "thinking" : "floor (no AI)", bodies, creatures, f.think_ms, f.force_ms,
                    f.think_ms + f.force_ms, f.p95_ms, f.attacks, f.routes);
    }
    std::printf("\n%-14s %6s %5s | %9s %9s %9s %9s | %7s | %11s %11s %5s\n", "scene", "bodies", "pilots",
                "AI ms", "force ms", "total ms", "p95 ms", "attacks", "seek box ms", "seek tbl ms", "found");
    for (bool piloted : {false, true}) {
        PilotFigures f = run_pilots(bodies, creatures, frames, piloted);
        std::printf("%-14s %6d %5d | %9.3f %9.3f %9.3f %9.3f | %7d | %11.3f %11.3f %2d/%2d\n",
                    piloted ? "pilots fight" : "no pilots", bodies, creatures, f.think_ms, f.force_ms,
                    f.think_ms + f.force_ms, f.p95_ms, f.attacks, f.seek_box_ms, f.seek_table_ms, f.found_box,
                    f.found_table);
    }
    if (g_engine) g_engine->release();
    return 0;
}
