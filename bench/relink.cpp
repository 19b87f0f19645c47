// Loading a level file of 6000 linked bodies: each body owned by the one before it and joined to the
// one after it, so every body carries two links and a joint to resolve by id after the read.
#include "app/registration.h"
#include "core/factory.h"
#include "core/node.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "physics/joint.h"
#include "scene/sg.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

// Sets both the size of the written level and the divisor of the per-body heap figure, so the two
// stay in step when it changes.
constexpr int BODIES = 6000;

// The first call builds and saves the level, and later calls in the same process return the kept
// path. The benchmarks call it before their loops, which keeps the writing out of the measured
// time.
const std::string& level_file() {
    register_game();
    static std::string path;
    if (!path.empty()) return path;
    path = (std::filesystem::temp_directory_path() / "zarvoleth_bench_relink.seria").string();
    Node layer;
    layer.set_id(10);
    Body* previous = nullptr;
    for (int i = 0; i < BODIES; ++i) {
        Body* b = new Body();
        // Ids run from 1000 to 6999, clear of the layer's 10, so a link stored as an id names one
        // object.
        b->set_id(1000 + i);
        layer.add(b, 0);
        // The first body has no predecessor, so 6000 bodies give 5999 owner links and 5999 joints.
        if (previous) {
            b->m_owner.set(previous);
            previous->create_joint(previous, b, 5, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 999, true, 1e6f, false, "",
                                   false);
        }
        previous = b;
    }
    *layer.m_master.id_field() = 1;
    if (!save_object(&layer, path)) std::fprintf(stderr, "could not write %s\n", path.c_str());
    return path;
}

struct Scene {
    Scene() : engine(engine_create(ENGINE_VERSION)), sg(std::make_unique<SG>()) {}
    ~Scene() {
        // The scene graph must go before the engine is released. Left to the automatic member
        // destruction, it would go after this body had run.
        sg.reset();
        if (engine) engine->release();
    }
    Engine* engine;
    std::unique_ptr<SG> sg;
};

void BM_LoadAndRelink(benchmark::State& state) {
    const std::string& path = level_file();
    Scene scene;
    for (auto _ : state) {
        Node* level = new Node();
        // The order matters: the level is read, attached to the root, and only then are its ids
        // resolved.
        if (!load_object(level, path) || !scene.sg->add_to_root(level) || !level->relink())
            state.SkipWithError("the level did not load");
        // Removing the level is kept off the clock.
        state.PauseTiming();
        scene.sg->kill(level);
        scene.sg->root()->purge_dead();
        state.ResumeTiming();
    }
    state.counters["bodies"] = BODIES;
}
BENCHMARK(BM_LoadAndRelink)->Unit(benchmark::kMillisecond);

// The heap a loaded body holds: what the level's load leaves allocated, divided by the bodies.
void BM_HeapPerBody(benchmark::State& state) {
    const std::string& path = level_file();
    Scene scene;
    double per_body = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        Node* level = new Node();
        if (!load_object(level, path) || !scene.sg->add_to_root(level) || !level->relink())
            state.SkipWithError("the level did not load");
        // The count starts before the level node is allocated, so that node and the joints are
        // shared out too: growth of 6,000,000 bytes would give 1000 per body.
        per_body = double(mallinfo2().uordblks - before) / BODIES;
        state.PauseTiming();
        scene.sg->kill(level);
        scene.sg->root()->purge_dead();
        state.ResumeTiming();
    }
    // Each pass overwrites the figure, so the last one is reported.
    state.counters["bytes_per_body"] = per_body;
    state.counters["sizeof_Body"] = double(sizeof(Body));
}
BENCHMARK(BM_HeapPerBody)->Unit(benchmark::kMillisecond)->Iterations(3);

// Loads once outside the loop, then resolves the same attached level again on each pass.
void BM_RelinkOnly(benchmark::State& state) {
    const std::string& path = level_file();
    Scene scene;
    Node* level = new Node();
    load_object(level, path);
    scene.sg->add_to_root(level);
    for (auto _ : state)
        if (!level->relink()) state.SkipWithError("relink failed");
    state.counters["bodies"] = BODIES;
}
BENCHMARK(BM_RelinkOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
