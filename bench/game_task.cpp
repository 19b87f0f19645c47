// The game task's frame with its twelve phase lines written (DBG_LOG_DEPTH 3) and with them below the
// depth (1): 10,000 updates of an empty level each, in a temporary folder with the game's log open.
#include "app/registration.h"
#include "core/config.h"
#include "core/log.h"
#include "scenario/game_task.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

constexpr int UPDATES = 10000;

// A temporary game folder with the log open for the run.
struct LogFolder {
    LogFolder() : old(std::filesystem::current_path()) {
        dir = std::filesystem::temp_directory_path() / "zarvoleth_bench_game_task";
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        std::ofstream("strings.txt") << "\n";
        log = std::make_unique<Log>();
        log->init("bench");
    }
    ~LogFolder() {
        log.reset();
        std::filesystem::current_path(old);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path old, dir;
    std::unique_ptr<Log> log;
};

void updates(benchmark::State& state, int depth) {
    register_game();
    LogFolder folder;
    GameTask task;
    DBG_LOG_DEPTH = depth;
    for (auto _ : state)
        for (int i = 0; i < UPDATES; ++i) task.update();
    DBG_LOG_DEPTH = 1;
    state.counters["updates"] = UPDATES;
}

void BM_GameTaskTracesOn(benchmark::State& state) {
    updates(state, 3);
}
void BM_GameTaskTracesOff(benchmark::State& state) {
    updates(state, 1);
}
BENCHMARK(BM_GameTaskTracesOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameTaskTracesOff)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
