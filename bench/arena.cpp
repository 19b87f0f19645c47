// The arena's per-frame sweeps among a full body table: kill_outside_box walking 6000 bodies (all inside,
// so the table stays whole and every frame does the same work), and prune_wave_all with 3 waves of 5
// computer pilots against 4 opponents, each timed per frame beside the bare frame (the pre-physics task
// that fills the buffers). It never fails: it only prints. Arguments: bodies (6000), frames (300).
#include "actors/npc.h"
#include "app/pre_task.h"
#include "app/registration.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/maths.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "physics/physics_world.h"
#include "scenario/cutscenes.h"
#include "scenario/orders.h"
#include "scene/sg.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr float FIELD = 1500;
constexpr int WAVES = 3, WAVE_SIZE = 5, OPPONENTS = 4;

uint32_t g_seed = 777;
// Linear congruential step, wrapping modulo 2^32. The low 8 bits are dropped and the 24 left fit a
// float exactly, so the fraction of the range runs from 0 to just under 1.
float rnd(float lo, float hi) {
    g_seed = g_seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(g_seed >> 8) / float(1u << 24);
}

double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Mean ms per frame of the pre-physics task alone and of the task plus the work.
struct Figures {
    double bare_ms = 0, with_ms = 0;
};

// Each frame runs the pre-physics task twice, once alone and once followed by the work, so with_ms
// minus bare_ms leaves the cost of the work. With waves set, work is never called and the pruning
// of the wave lists takes its place.
Figures run(int bodies, int frames, bool waves, const std::function<void()>& work) {
    // Restarting the sequence here keeps the layout of a run independent of the runs before it.
    g_seed = 777;
    g_physics_world.clear();
    auto sg = std::make_unique<SG>();
    Node* world = new Node();
    sg->add_to_root(world);
    auto pre = std::make_unique<PreTask>();
    // The bounds lie at 1600 on each side, 100 beyond the farthest a body's centre can be placed.
    g_arena_bounds[0] = FIELD + 100;
    g_arena_bounds[1] = FIELD + 100;
    g_arena_bounds[2] = -FIELD - 100;
    g_arena_bounds[3] = -FIELD - 100;
    std::vector<NPC*> pilots;
    const int fighters = waves ? WAVES * WAVE_SIZE + OPPONENTS : 0;
    for (int i = 0; i < fighters; ++i) {
        NPC* n = new NPC();
        n->set_shape(rnd(-500, 500), rnd(-500, 500), 20, 25, 70, 70, 6);
        sg->add(n, 0);
        n->m_owner.set(n);
        n->set_max_health(100);
        n->set_health(100);
        pilots.push_back(n);
    }
    // The pilots count towards the total: with 6000 bodies and 19 pilots, 5981 plain ones are
    // made.
    for (int i = fighters; i < bodies; ++i) {
        Body* b = new Body();
        b->set_shape(rnd(-FIELD, FIELD), rnd(-FIELD, FIELD), 12, 12, 1, 0, -1);
        sg->add(b, 0);
    }
    std::vector<std::vector<Link>> wave_lists(WAVES);
    std::vector<Link> opponents;
    for (int i = 0; i < fighters; ++i) {
        Link l;
        l.set(pilots[size_t(i)]);
        // Integer division deals pilots 0-4, 5-9 and 10-14 to the three waves; 15-18 become the
        // opponents.
        if (i < WAVES * WAVE_SIZE)
            wave_lists[size_t(i / WAVE_SIZE)].push_back(l);
        else
            opponents.push_back(l);
    }
    g_game_dt = g_prev_game_dt = g_real_dt = 0.02f;
    Figures out;
    for (int f = 0; f < frames; ++f) {
        auto t0 = std::chrono::steady_clock::now();
        pre->update();
        out.bare_ms += ms_since(t0);
        auto t1 = std::chrono::steady_clock::now();
        pre->update();
        if (waves)
            for (std::vector<Link>& w : wave_lists) prune_wave_all(w, opponents, true, 100, false);
        else
            work();
        out.with_ms += ms_since(t1);
        // Done outside the timed span, so orders left on the pilots neither pile up over the
        // frames nor add to the figures.
        for (NPC* p : pilots) p->orders.clear();
    }
    out.bare_ms /= frames;
    out.with_ms /= frames;
    sg.reset();
    g_physics_world.clear();
    return out;
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    int bodies = argc > 1 ? std::atoi(argv[1]) : 6000;
    int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    // At least 19, so that the wave run's pilots fit in the total. atoi gives 0 for text that is
    // no number, which also ends up as 19.
    bodies = std::clamp(bodies, WAVES * WAVE_SIZE + OPPONENTS, PHYSICS_BUFFER_SIZE);
    // Zero and negative counts become 1, since run divides its sums by this.
    frames = std::max(frames, 1);
    sqrt_cash_create();
    if (engine_create(0x152)) g_engine->random_seed(1);
    DBG_LOG_DEPTH = -1;
    std::printf("%-30s %6s | %12s %12s %12s\n", "work", "bodies", "bare ms", "with ms", "work ms");
    // The bounds are globals read at each call, after run has set them, so nothing needs
    // capturing.
    const Figures box = run(bodies, frames, false, [] {
        kill_outside_box(Vec2(g_arena_bounds[0], g_arena_bounds[1]),
                         Vec2(g_arena_bounds[2], g_arena_bounds[3]), 30);
    });
    std::printf("%-30s %6d | %12.4f %12.4f %12.4f\n", "kill_outside_box", bodies, box.bare_ms, box.with_ms,
                box.with_ms - box.bare_ms);
    const Figures waves = run(bodies, frames, true, [] {});
    std::printf("%-30s %6d | %12.4f %12.4f %12.4f\n", "prune_wave_all 3x5 against 4", bodies, waves.bare_ms,
                waves.with_ms, waves.with_ms - waves.bare_ms);
    return 0;
}
