// The whole game's frame, its tasks run as the program runs them (input, game, thinking, physics, sound,
// picture, and the frame's lists before them), in a copy of the shipped game folder:
// - the arena (ARIA) for its first 120 frames after the frame that loads it: the worst frame beside the
//   median, where a first use of a sound or an effect shows;
// - a fight built here from the game's classes, as the level tool builds the shipped levels: 16 machines
//   with their blades (the player's and fifteen computer pilots in two camps) in a hall whose shelves
//   hold 3000 crates, cans and planks; each task's share of the frame and the CPU time of the whole
//   process per frame (the physics step's helper threads and the software rasteriser's included).
// Both run headless and through the sdl-gl backend on SDL's offscreen driver (software OpenGL); headless
// twice, one after the other: keeping each frame's drawing calls (as the tests that look at them do) and
// drawing nothing (as the program's --headless run and the whole-game tests do). Each task's time is read
// by the real clock, also headless where the game's clocks follow the frames' fixed steps. Every frame
// over twice the median is named with the task that took the most of it. Each run also says what it
// ended with: bodies, machines on the move, lights and live particles, and (headless) the last frame's
// quads and triples.
// Each run has its own process, so that no game state passes from one to the next.
// It never fails: it only prints.
//
//   bench_game_frame [frames of the fight, default 300] [--headless | --gl]
#include "game_run.h"

#include "actors/weapon.h"
#include "app/app.h"
#include "app/registration.h"
#include "core/class_codes.h"
#include "core/config.h"
#include "core/config_limits.h"
#include "core/factory.h"
#include "core/kernel.h"
#include "core/frame_buffers.h"
#include "core/log.h"
#include "core/maths.h"
#include "core/node.h"
#include "core/pm.h"
#include "core/profiler.h"
#include "core/input_task.h"
#include "app/pre_task.h"
#include "actors/ai_task.h"
#include "editor/editor.h"
#include "engine/engine.h"
#include "engine/engine_backend.h"
#include "engine/engine_draws.h"
#include "physics/body.h"
#include "physics/physic_task.h"
#include "physics/physics_world.h"
#include "scenario/game_task.h"
#include "scene/fx.h"
#include "scene/particle_system.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "scene/sound_levels.h"
#include "scene/sound_task.h"
#include "scene/sx.h"
#include "scene/video_task.h"
#include "ui/dm.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using bench_game::median;
using bench_game::seconds;
using bench_game::TASK_COUNT;
using bench_game::TASKS;

namespace {

// ---- the fight level ----

Body* body_at(float x, float y, float w, float h, float density, const char* sprite, float sw, float sh,
              int meta, int64_t id) {
    Body* b = new Body();
    b->set_shape(x, y, w, h, density, 0, -1);
    b->m_spritename = sprite;
    b->m_scale_x = w / sw;
    b->m_scale_y = h / sh;
    b->m_ambient = 0.8f;
    b->m_meta = meta;
    b->health = 1e8f;
    b->set_id(id);
    return b;
}

// A machine and the blade hung below it, as the shipped duel has them.
bool add_machine(SG& sg, int code, int64_t id, float x, float y, int belongs) {
    Body* machine = dynamic_cast<Body*>(create_object(code));
    if (!machine) return false;
    machine->set_shape(x, y, 44, 28, 10, 0, -1);
    machine->m_spritename = "rem_metall_02";
    machine->m_scale_x = 44.0f / 28;
    machine->m_scale_y = 28.0f / 18;
    machine->m_ambient = 0.8f;
    machine->m_meta = META_METAL;
    machine->health = 100;
    machine->m_belongs = belongs;
    machine->set_id(id);
    sg.add(machine);
    const float length = 60;
    Weapon* blade = new Weapon();
    blade->set_shape(x, y + length + 17, 13, 39, 30, 0, -1);
    blade->m_spritename = "rem_robot_08";
    blade->m_ambient = 0.8f;
    blade->m_name = "Blade";
    blade->m_type = ITEM_WEAPON;
    blade->m_meta = META_METAL;
    blade->m_bladeable = 1;
    blade->m_sharpness = 3;
    blade->set_id(id + 1);
    sg.add(blade);
    blade->m_owner.set(machine);
    blade->m_joineer1.set(blade);
    blade->m_jrad_x = length;
    blade->m_jrad_y = -17;
    blade->join_holder(machine, blade, length);
    return true;
}

constexpr int FIGHT_MACHINES = 16;
constexpr int FIGHT_LOOSE = 3000;

// The hall: a floor, walls and a ceiling; fifteen shelves on each side, each holding 100 loose bodies
// a little apart; the machines meet in the open middle. The duel's scene (900) arms them.
bool write_fight_level(const std::string& path) {
    sg_reset_level_defaults();
    SG sg;
    Node* world = new Node();
    world->set_id(2);
    sg.add_to_root(world);
    int64_t id = 1000;
    sg.add(body_at(0, 600, 7000, 60, 0, "rem_metall_03", 40, 18, 4, 101));
    sg.add(body_at(-3500, -300, 40, 1900, 0, "rem_metall_03", 40, 18, 4, 102));
    sg.add(body_at(3500, -300, 40, 1900, 0, "rem_metall_03", 40, 18, 4, 103));
    sg.add(body_at(0, -1200, 7000, 40, 0, "rem_metall_03", 40, 18, 4, 104));
    sg.add(body_at(0, 560, 30, 30, 20, "wood_gross_01", 30, 30, 2, 100)); // the pilots' flee point
    int loose = 0;
    for (int side = -1; side <= 1; side += 2)
        for (int shelf = 0; shelf < 15; ++shelf) {
            const float y = 520 - float(shelf) * 110, x0 = float(side) * 2200;
            sg.add(body_at(x0, y, 2100, 12, 0, "rem_metall_03", 40, 18, 4, id++));
            for (int k = 0; k < 100 && loose < FIGHT_LOOSE; ++k, ++loose) {
                const float x = x0 - 1000 + float(k) * 20.5f;
                switch (k % 3) {
                case 0:
                    sg.add(body_at(x, y - 6 - 9, 16, 18, 20, "wood_gross_01", 30, 30, 2, id++));
                    break;
                case 1:
                    sg.add(body_at(x, y - 6 - 12, 14, 24, 40, "oilcan_01", 20, 28, 4, id++));
                    break;
                default:
                    sg.add(body_at(x, y - 6 - 4, 16, 8, 20, "wood_gross_03", 35, 10, 2, id++));
                    break;
                }
            }
        }
    if (!add_machine(sg, PC_CODE, 200, 0, -100, 7)) return false;
    for (int i = 1; i < FIGHT_MACHINES; ++i) {
        const bool left = i % 2 == 0;
        const float x = (left ? -350.0f : 250.0f) + float(i % 4) * 30, y = -750 + float(i) * 45;
        if (!add_machine(sg, NPC_CODE, 300 + 10 * i, x, y, left ? 7 : 1)) return false;
    }
    LEVEL_ID = 900;
    DAY_TIME = 14;
    RENDER_SKY = true;
    ENV_EXTERNAL = false;
    LEVEL_HIGHT_X = 3400;
    LEVEL_HIGHT_Y = 500;
    LEVEL_LOW_X = -3400;
    LEVEL_LOW_Y = -1100;
    CROWD_SOUND = "crowd_arena";
    CROWD_MUSIC = "crowd_music";
    AMBIENT_LIGHT = 0.6f;
    return save_object(&sg, path);
}

// ---- one run of the game, in this process ----

struct FrameTimes {
    double wall = 0, cpu = 0; // the frame, ms
    double task[TASK_COUNT] = {};
};

std::vector<FrameTimes> g_frames;
bench_game::TaskClocks g_clocks;

bool timed_frame() {
    g_clocks.start_frame();
    const double wall0 = seconds(CLOCK_MONOTONIC), cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    const bool stop = frame_func();
    FrameTimes f;
    f.wall = (seconds(CLOCK_MONOTONIC) - wall0) * 1000;
    f.cpu = (seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1000;
    for (int t = 0; t < TASK_COUNT; ++t) f.task[t] = g_clocks.seconds(t) * 1000;
    g_frames.push_back(f);
    return stop;
}

// Runs the game in a child process in a fresh game folder; `report` prints from the child's frames.
template <class Report>
void in_child(const bench_game::Keys& keys, bool (*prepare)(const fs::path&), int frames, bool gl,
              bool keep_calls, Report report) {
    bench_game::in_child(keys, gl, prepare, [&] {
        engine_keep_headless_calls(keep_calls);
        if (!bench_game::run_game(frames, gl, timed_frame) || g_frames.empty()) {
            std::printf("  the game could not run here (%s)\n", gl ? "sdl-gl offscreen" : "headless");
            return;
        }
        int machines = 0, moving = 0;
        for (int i = 0; i < FIGHT_MACHINES && g_sg; ++i)
            if (Body* m = dynamic_cast<Body*>(g_sg->find(i == 0 ? 200 : 300 + 10 * i))) {
                ++machines;
                if (m->velocity().length() > 20) ++moving;
            }
        std::printf("  level %s, %d bodies in the frame's buffer at the end", g_current_level.c_str(),
                    g_physics_body_count);
        if (machines) std::printf(", %d machines of which %d moving", machines, moving);
        int quads = 0, triples = 0, lights = 0, particles = 0;
        if (FX* fx = FX::instance())
            for (const FXChannel& channel : fx->channels())
                for (const FXEmitter* e : channel.m_emitters)
                    particles += e->m_system ? e->m_system->particles_alive() : 0;
        for (int i = 0; i < g_physics_body_count; ++i)
            if (Body* b = g_physics_bodies[i])
                for (const FXEmitter* e : b->m_fx)
                    particles += e->m_system ? e->m_system->particles_alive() : 0;
        for (const EngineCall& c : engine_last_frame_calls()) {
            quads += c.kind == EngineCall::Quad;
            triples += c.kind == EngineCall::Triple;
        }
        for (Body* b : g_bright_bodies) lights += b != nullptr;
        std::printf("; at the end %d lights and %d particles alive", lights, particles);
        if (!gl && keep_calls) std::printf(", %d quads and %d triples in the last frame", quads, triples);
        std::printf("\n");
        report(g_frames);
    });
}

// Every frame from `first` on whose wall time is over twice the median of those frames, with the
// process's CPU time in it and the task that took the most of it: a frame whose CPU time stays near the
// median's waited for the core (a shared machine, or the physics helpers on the same core).
void slow_frames(const std::vector<FrameTimes>& frames, size_t first) {
    std::vector<double> wall;
    for (size_t i = first; i < frames.size(); ++i) wall.push_back(frames[i].wall);
    const double m = median(wall);
    int count = 0;
    std::printf("  frames over twice the median (%.2f ms):", m);
    for (size_t i = first; i < frames.size(); ++i) {
        const FrameTimes& f = frames[i];
        if (!(f.wall > 2 * m)) continue;
        int top = 0;
        for (int t = 1; t < TASK_COUNT; ++t)
            if (f.task[t] > f.task[top]) top = t;
        std::printf(" #%zu %.2f ms cpu %.2f (%s %.2f)", i, f.wall, f.cpu, TASKS[top], f.task[top]);
        ++count;
    }
    std::printf(count ? "\n" : " none\n");
}

// The worst frame by the process's CPU time, which a busy machine disturbs less than the wall clock.
void arena_report(const std::vector<FrameTimes>& frames) {
    std::vector<double> wall, cpu;
    std::vector<std::pair<double, int>> order;
    for (size_t i = 1; i < frames.size(); ++i) {
        wall.push_back(frames[i].wall);
        cpu.push_back(frames[i].cpu);
        order.push_back({frames[i].cpu, int(i)});
    }
    if (order.empty()) return;
    std::sort(order.rbegin(), order.rend());
    const FrameTimes& w = frames[size_t(order[0].second)];
    std::printf(
        "  load frame %.1f ms; frames 1-%zu: median %.2f ms (cpu %.2f), worst cpu %.2f ms (wall %.2f) at "
        "frame %d:",
        frames[0].wall, frames.size() - 1, median(wall), median(cpu), w.cpu, w.wall, order[0].second);
    for (int t = 0; t < TASK_COUNT; ++t) std::printf(" %s %.2f", TASKS[t], w.task[t]);
    std::printf("\n  the five worst by cpu:");
    for (size_t i = 0; i < 5 && i < order.size(); ++i)
        std::printf(" %.2f (#%d)", order[i].first, order[i].second);
    std::printf("\n");
    slow_frames(frames, 1);
}

int g_warmup = 60;

void fight_report(const std::vector<FrameTimes>& frames) {
    const size_t first = std::min(frames.size(), size_t(1 + g_warmup));
    const size_t n = frames.size() - first;
    if (n == 0) return;
    FrameTimes mean;
    std::vector<double> cpu;
    for (size_t i = first; i < frames.size(); ++i) {
        mean.wall += frames[i].wall / double(n);
        mean.cpu += frames[i].cpu / double(n);
        for (int t = 0; t < TASK_COUNT; ++t) mean.task[t] += frames[i].task[t] / double(n);
        cpu.push_back(frames[i].cpu);
    }
    std::printf("  %zu frames after %d: %.2f ms a frame, cpu %.2f ms (median %.2f); share of the frame:", n,
                g_warmup, mean.wall, mean.cpu, median(cpu));
    for (int t = 0; t < TASK_COUNT; ++t)
        std::printf(" %s %.2f ms %.0f%%", TASKS[t], mean.task[t],
                    mean.wall > 0 ? 100 * mean.task[t] / mean.wall : 0);
    std::printf("\n");
    slow_frames(frames, first);
}

bool prepare_fight(const fs::path& dir) {
    return write_fight_level((dir / "Data/Levels/FIGHT.seria").string());
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    int frames = 300;
    bool headless = true, gl = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless")
            gl = false;
        else if (a == "--gl")
            headless = false;
        else
            frames = std::max(1, std::atoi(argv[i]));
    }
    std::printf(
        "game frame: the arena's first 120 frames, and a fight of %d machines among %d loose bodies\n",
        FIGHT_MACHINES, FIGHT_LOOSE);
    struct Mode {
        bool gl, keep_calls;
        const char* name;
    };
    const Mode modes[] = {{false, true, "headless, keeping the drawing calls"},
                          {false, false, "headless, drawing nothing"},
                          {true, true, "sdl-gl offscreen"}};
    for (const Mode& m : modes) {
        if ((m.gl && !gl) || (!m.gl && !headless)) continue;
        std::printf("arena (ARIA), %s\n", m.name);
        in_child({{"CORE_LOAD_LEVEL", "ARIA.seria"}}, nullptr, 121, m.gl, m.keep_calls, arena_report);
    }
    for (const Mode& m : modes) {
        if ((m.gl && !gl) || (!m.gl && !headless)) continue;
        std::printf("fight, %s\n", m.name);
        in_child({{"CORE_LOAD_LEVEL", "FIGHT.seria"}}, prepare_fight, 1 + g_warmup + frames, m.gl,
                 m.keep_calls, fight_report);
    }
    return 0;
}
