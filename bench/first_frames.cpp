// Every shipped level's first frames after its load, headless and drawing nothing, as the program's
// --headless run and the whole-game tests run it: the median frame, the worst frame and their ratio by the
// process's CPU time (the physics step's helper threads included), with the task that took the most of
// the worst, and every file the engine read in a frame that loaded no level (a sound, a particle file or
// a picture first used in play: a stall the load should have taken).
// Each level runs in a process of its own in a fresh copy of the shipped game folder, seeded.
// It never fails: it only prints.
//
//   bench_first_frames [frames, default 1200] [LEVEL.seria ...]
#include "game_run.h"

#include "engine/engine_files.h"

#include <algorithm>
#include <map>

namespace fs = std::filesystem;
using bench_game::median;
using bench_game::seconds;
using bench_game::TASK_COUNT;
using bench_game::TASKS;

namespace {

struct Frame {
    double wall = 0, cpu = 0; // ms
    double task[TASK_COUNT] = {};
    bool loaded = false; // a level was loaded in this frame
    std::vector<std::string> reads;
};

std::vector<Frame> g_frames;
std::vector<std::string> g_frame_level; // the level each frame ran in
std::vector<std::string> g_reads;
bench_game::TaskClocks g_clocks;

bool timed_frame() {
    g_clocks.start_frame();
    const std::string level = g_current_level;
    g_reads.clear();
    const double wall0 = seconds(CLOCK_MONOTONIC), cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    const bool stop = frame_func();
    Frame f;
    f.wall = (seconds(CLOCK_MONOTONIC) - wall0) * 1000;
    f.cpu = (seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1000;
    for (int t = 0; t < TASK_COUNT; ++t) f.task[t] = g_clocks.seconds(t) * 1000;
    f.loaded = g_current_level != level;
    f.reads = g_reads;
    g_frames.push_back(std::move(f));
    g_frame_level.push_back(g_current_level);
    return stop;
}

void report(const std::string& level) {
    std::vector<double> cpu, wall;
    size_t worst = 0;
    std::map<std::string, int> late;
    std::vector<std::string> visited;
    for (size_t i = 0; i < g_frames.size(); ++i) {
        const Frame& f = g_frames[i];
        if (f.loaded) {
            visited.push_back(std::to_string(i) + ":" + g_current_level);
            continue;
        }
        for (const std::string& name : f.reads) ++late[g_frame_level[i] + ": " + name];
        cpu.push_back(f.cpu);
        wall.push_back(f.wall);
        if (!worst || f.cpu > g_frames[worst].cpu) worst = i;
    }
    const double m = median(cpu);
    std::printf("%-22s", level.c_str());
    if (cpu.empty()) {
        std::printf(" no frame after the load\n");
        return;
    }
    const Frame& w = g_frames[worst];
    int top = 0;
    for (int t = 1; t < TASK_COUNT; ++t)
        if (w.task[t] > w.task[top]) top = t;
    std::printf(
        " median %.3f ms (wall %.3f), worst %.2f ms at #%zu (%s %.2f): worst / median %.1f; files read "
        "after the load: %zu\n",
        m, median(wall), w.cpu, worst, TASKS[top], w.task[top], m > 0 ? w.cpu / m : 0, late.size());
    for (const auto& [name, count] : late)
        std::printf("    %s%s\n", name.c_str(), count > 1 ? " (again)" : "");
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    int frames = 1200;
    std::vector<std::string> levels;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.find(".seria") != std::string::npos)
            levels.push_back(a);
        else
            frames = std::max(1, std::atoi(argv[i]));
    }
    if (levels.empty()) {
        for (const auto& e : fs::directory_iterator(fs::path(ZARVOLETH_DATA) / "Data/Levels"))
            if (e.path().extension() == ".seria") levels.push_back(e.path().filename().string());
        std::sort(levels.begin(), levels.end());
    }
    std::printf("first frames: each shipped level's first %d headless frames after its load, by cpu time\n",
                frames);
    for (const std::string& level : levels)
        bench_game::in_child({{"CORE_LOAD_LEVEL", level}}, false, {}, [&] {
            engine_keep_headless_calls(false);
            engine_watch_file_reads(&g_reads);
            if (!bench_game::run_game(frames + 1, false, timed_frame))
                std::printf("%-22s the game could not run here\n", level.c_str());
            else
                report(level);
            engine_watch_file_reads(nullptr);
        });
    return 0;
}
