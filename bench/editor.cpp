// The editor's work that grows with the level: the pick under the mouse, which the input task runs on
// every motion while an object is carried; the box selection over every body; the physics step of a
// level where a row of boxes rests on 100 pieces grouped into a frame (one large hull), beside the same
// level without the frame; a palette switch of each category (ROCKS and CONSTR read their object
// files from the shipped data); and a frame of a level of 5000 placed bodies with the editor on (a
// carried prototype that picks again at every motion, a selection drawn in the overlay) beside off.
#include "app/pre_task.h"
#include "app/registration.h"
#include "core/config.h"
#include "core/input_device.h"
#include "core/kernel.h"
#include "core/maths.h"
#include "editor/editor.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "physics/frame.h"
#include "physics/physic_task.h"
#include "physics/physics_world.h"
#include "scene/render_state.h"
#include "scene/sg.h"

#include <benchmark/benchmark.h>

#include <filesystem>

#include <memory>
#include <vector>

namespace {

constexpr int BODIES = 6000;

struct Level {
    explicit Level(int bodies, int grouped = 0) {
        register_game();
        sqrt_cash_create();
        if (!g_engine) engine_create(ENGINE_VERSION);
        if (g_engine) g_engine->random_seed(1);
        DBG_LOG_DEPTH = -1;
        g_physics_world.clear();
        sg = std::make_unique<SG>();
        Node* world = new Node();
        sg->add_to_root(world);
        // A grid of small static pieces, 30 units apart; rows 0 and 2 are dynamic boxes, so that whichever
        // way they fall one of them comes to rest on row 1, the row that is grouped into a frame.
        const int columns = 100;
        for (int i = 0; i < bodies; ++i) {
            Body* b = new Body();
            const int row = i / columns;
            const bool dynamic = row == 0 || row == 2;
            b->set_shape(float(i % columns) * 30, float(row) * 30, 20, 20, dynamic ? 1 : 0, 0, -1);
            sg->add(b, 0);
            all.push_back(b);
        }
        if (grouped > 0) {
            editor = std::make_unique<Editor>();
            for (int i = 0; i < grouped; ++i) editor->select(all[size_t(columns + i)]);
            editor->group_selection();
        }
        pre = std::make_unique<PreTask>();
        physics = std::make_unique<PhysicTask>();
        g_game_dt = g_prev_game_dt = 0.02f;
    }
    ~Level() {
        pre.reset();
        physics.reset();
        editor.reset();
        sg.reset();
        g_physics_world.clear();
    }
    std::unique_ptr<SG> sg;
    std::unique_ptr<Editor> editor;
    std::unique_ptr<PreTask> pre;
    std::unique_ptr<PhysicTask> physics;
    std::vector<Body*> all;
};

void BM_PickUnderMouse(benchmark::State& state) {
    Level level(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        const Vec2 p(float(i * 37 % 3000), float(i * 53 % 1800));
        benchmark::DoNotOptimize(level.sg->pick(p, false, false));
        ++i;
    }
    state.counters["bodies"] = double(state.range(0));
}
BENCHMARK(BM_PickUnderMouse)->Arg(1000)->Arg(BODIES)->Unit(benchmark::kMicrosecond);

void BM_BoxSelection(benchmark::State& state) {
    Level level(int(state.range(0)));
    std::vector<Node*> found;
    for (auto _ : state) {
        found.clear();
        level.sg->select_in_rect(Vec2(100, 100), Vec2(700, 500), found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["bodies"] = double(state.range(0));
    state.counters["selected"] = double(found.size());
}
BENCHMARK(BM_BoxSelection)->Arg(1000)->Arg(BODIES)->Unit(benchmark::kMicrosecond);

// The physics step of the level, with (range 0 = 100) or without (0) a frame of grouped bodies, and with
// the frames' taking in of the static pieces around them on (range 1 = 1) or off.
void BM_StepWithGroup(benchmark::State& state) {
    DBG_FRAMING = state.range(1) != 0;
    Level level(2000, int(state.range(0)));
    for (auto _ : state) {
        level.pre->update();
        level.physics->update();
    }
    state.counters["grouped"] = double(state.range(0));
    state.counters["framing"] = double(state.range(1));
    DBG_FRAMING = true;
}
BENCHMARK(BM_StepWithGroup)->Args({0, 1})->Args({100, 1})->Args({100, 0})->Unit(benchmark::kMillisecond);

// Each category's switch: the old prototypes freed, the new ones built (or read from their files).
void BM_PaletteSwitch(benchmark::State& state) {
    const char* category = PALLET_CATEGORIES[state.range(0)];
    Level level(0);
    Editor editor;
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(ZARVOLETH_DATA);
    for (auto _ : state) editor.set_pallet(category);
    std::filesystem::current_path(here);
    state.SetLabel(category);
    state.counters["prototypes"] = double(editor.m_pallet.m_children.size());
}
BENCHMARK(BM_PaletteSwitch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// A frame of the placed level: the world step, then with the editor on a motion of mouse 0 carrying a
// prototype (the pick among every body, the editor's move) and the overlay with 50 selected bodies.
void BM_FrameOfPlacedLevel(benchmark::State& state) {
    const bool on = state.range(0) != 0;
    Level level(5000);
    level.editor = std::make_unique<Editor>();
    InputDevice mouse;
    const std::vector<InputDevice*> saved = g_active_devices;
    g_active_devices = {&mouse};
    g_editor_on = on;
    if (on) {
        level.editor->put_on_cursor(level.editor->pallet_item());
        for (int i = 0; i < 50; ++i) level.editor->select(level.all[size_t(100 + i)]);
    }
    int i = 0;
    for (auto _ : state) {
        level.pre->update();
        level.physics->update();
        mouse.m_motion = Vec2(i++ % 2 ? 4.0f : -4.0f, 1.0f);
        mouse.move();
        level.editor->render();
    }
    level.editor->kill_held();
    g_editor_on = false;
    g_active_devices = saved;
    state.SetLabel(on ? "editor on" : "editor off");
    state.counters["bodies"] = 5000;
}
BENCHMARK(BM_FrameOfPlacedLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
