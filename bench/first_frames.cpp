// Every shipped level's first frames after its load, headless and drawing nothing, as the program's
// --headless run and the whole-game tests run it: the median frame, the worst frame and their ratio by the
// process's CPU time (the physics step's helper threads included), with the task that took the most of
// the worst, and every file the game opened in a frame that loaded no level (a sound, a particle file or
// a picture the engine first used in play, an object or a recording the loader first read in play: a
// stall the load should have taken).
// Each level runs in a process of its own in a fresh copy of the shipped game folder, seeded. With
// --runs N each level runs N times and each frame counts with its least time over the runs: the seeded
// runs do the same work frame by frame, so a stall of the game's own shows in every run, while a frame
// the busy machine slowed once (another process on the core, its caches gone) does not.
// It never fails: it only prints.
//
//   bench_first_frames [frames, default 1200] [--runs N, default 1] [--spans] [LEVEL.seria ...]
//
// --spans also prints the eight worst frames with their start and end by CLOCK_MONOTONIC (of the last
// run), to pick a frame's samples out of `perf record -k CLOCK_MONOTONIC`.
#include "game_run.h"

#include "platform/game_path.h"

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
    double start = 0;         // CLOCK_MONOTONIC, s
    double task[TASK_COUNT] = {};
    bool loaded = false; // a level was loaded in this frame
    std::string level;   // the level the frame ran in
    std::vector<std::string> reads;
};

std::vector<Frame> g_frames;
std::vector<std::string> g_reads;
bench_game::TaskClocks g_clocks;

bool timed_frame() {
    g_clocks.start_frame();
    const std::string level = g_current_level;
    g_reads.clear();
    const double wall0 = seconds(CLOCK_MONOTONIC), cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    const bool stop = frame_func();
    Frame f;
    f.start = wall0;
    f.wall = (seconds(CLOCK_MONOTONIC) - wall0) * 1000;
    f.cpu = (seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1000;
    for (int t = 0; t < TASK_COUNT; ++t) f.task[t] = g_clocks.seconds(t) * 1000;
    f.loaded = g_current_level != level;
    f.level = g_current_level;
    f.reads = g_reads;
    g_frames.push_back(std::move(f));
    return stop;
}

// The frames of a run, one a line, for the parent to read back: names hold no blanks.
void write_frames(const fs::path& path) {
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return;
    for (const Frame& f : g_frames) {
        std::fprintf(out, "%d %.6f %.6f %.6f %s %zu", f.loaded ? 1 : 0, f.wall, f.cpu, f.start,
                     f.level.empty() ? "-" : f.level.c_str(), f.reads.size());
        for (double t : f.task) std::fprintf(out, " %.6f", t);
        for (const std::string& r : f.reads) std::fprintf(out, " %s", r.c_str());
        std::fprintf(out, "\n");
    }
    std::fclose(out);
}

std::vector<Frame> read_frames(const fs::path& path) {
    std::vector<Frame> frames;
    FILE* in = std::fopen(path.c_str(), "r");
    if (!in) return frames;
    for (;;) {
        Frame f;
        int loaded = 0;
        char level[512] = {};
        size_t reads = 0;
        if (std::fscanf(in, "%d %lf %lf %lf %511s %zu", &loaded, &f.wall, &f.cpu, &f.start, level, &reads) !=
            6)
            break;
        f.loaded = loaded != 0;
        f.level = std::string(level) == "-" ? "" : level;
        for (double& t : f.task)
            if (std::fscanf(in, "%lf", &t) != 1) t = 0;
        for (size_t i = 0; i < reads; ++i) {
            char name[1024] = {};
            if (std::fscanf(in, "%1023s", name) == 1) f.reads.push_back(name);
        }
        frames.push_back(std::move(f));
    }
    std::fclose(in);
    return frames;
}

// Frame by frame the least time over the runs (each task's too), the reads of every run; false when
// the runs did not load their levels at the same frames, and so are not the same work.
bool merge(std::vector<Frame>& into, const std::vector<Frame>& run) {
    if (into.empty()) {
        into = run;
        return true;
    }
    if (run.size() != into.size()) return false;
    for (size_t i = 0; i < run.size(); ++i) {
        Frame& f = into[i];
        const Frame& r = run[i];
        if (f.loaded != r.loaded || f.level != r.level) return false;
        if (r.cpu < f.cpu) {
            f.cpu = r.cpu;
            f.wall = r.wall;
            std::copy(std::begin(r.task), std::end(r.task), std::begin(f.task));
        }
        f.start = r.start;
        for (const std::string& name : r.reads)
            if (std::find(f.reads.begin(), f.reads.end(), name) == f.reads.end()) f.reads.push_back(name);
    }
    return true;
}

void report(const std::string& level, const std::vector<Frame>& frames, bool spans) {
    std::vector<double> cpu, wall;
    size_t worst = 0;
    bool any = false;
    std::map<std::string, int> late;
    double load = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        if (f.loaded) {
            load += f.cpu;
            continue;
        }
        for (const std::string& name : f.reads) ++late[f.level + ": " + name];
        cpu.push_back(f.cpu);
        wall.push_back(f.wall);
        if (!any || f.cpu > frames[worst].cpu) worst = i;
        any = true;
    }
    const double m = median(cpu);
    std::printf("%-22s", level.c_str());
    if (cpu.empty()) {
        std::printf(" no frame after the load\n");
        return;
    }
    const Frame& w = frames[worst];
    int top = 0;
    for (int t = 1; t < TASK_COUNT; ++t)
        if (w.task[t] > w.task[top]) top = t;
    std::printf(
        " median %.3f ms (wall %.3f), worst %.2f ms at #%zu (%s %.2f): worst / median %.1f; files opened "
        "after the load: %zu; load %.0f ms\n",
        m, median(wall), w.cpu, worst, TASKS[top], w.task[top], m > 0 ? w.cpu / m : 0, late.size(), load);
    if (spans) {
        std::vector<size_t> order;
        for (size_t i = 0; i < frames.size(); ++i)
            if (!frames[i].loaded) order.push_back(i);
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return frames[a].cpu > frames[b].cpu; });
        for (size_t k = 0; k < order.size() && k < 8; ++k) {
            const Frame& f = frames[order[k]];
            std::printf("    frame #%zu %.3f ms: %.6f .. %.6f\n", order[k], f.cpu, f.start,
                        f.start + f.wall / 1000);
        }
    }
    for (const auto& [name, count] : late)
        std::printf("    %s%s\n", name.c_str(), count > 1 ? " (again)" : "");
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    int frames = 1200, runs = 1;
    bool spans = false;
    std::vector<std::string> levels;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.find(".seria") != std::string::npos)
            levels.push_back(a);
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--spans")
            spans = true;
        else
            frames = std::max(1, std::atoi(argv[i]));
    }
    if (levels.empty()) {
        for (const auto& e : fs::directory_iterator(fs::path(ZARVOLETH_DATA) / "Data/Levels"))
            if (e.path().extension() == ".seria") levels.push_back(e.path().filename().string());
        std::sort(levels.begin(), levels.end());
    }
    std::printf("first frames: each shipped level's first %d headless frames after its load, by cpu time",
                frames);
    if (runs > 1) std::printf(", each frame's least of %d runs", runs);
    std::printf("\n");
    const fs::path record =
        fs::temp_directory_path() / ("zarvoleth_first_frames_" + std::to_string(getpid()));
    for (const std::string& level : levels) {
        std::vector<Frame> least;
        bool ran = true, same = true;
        for (int run = 0; run < runs && ran; ++run) {
            fs::remove(record);
            bench_game::in_child({{"CORE_LOAD_LEVEL", level}}, false, {}, [&] {
                engine_keep_headless_calls(false);
                watch_file_opens(&g_reads);
                if (bench_game::run_game(frames + 1, false, timed_frame)) write_frames(record);
                watch_file_opens(nullptr);
            });
            const std::vector<Frame> frames_of_run = read_frames(record);
            if (frames_of_run.empty())
                ran = false;
            else if (!merge(least, frames_of_run))
                same = false;
        }
        fs::remove(record);
        if (!ran) {
            std::printf("%-22s the game could not run here\n", level.c_str());
            continue;
        }
        report(level, least, spans);
        if (!same)
            std::printf(
                "    (the runs loaded levels at different frames: the runs unlike the first are left out)\n");
    }
    return 0;
}
