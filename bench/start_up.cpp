// Start-up to the first drawn frame of the title screen (the level the shipped configuration starts in)
// and of the main menu (MENUE.seria), through SDL's offscreen driver (software OpenGL) and headless: the
// time from the program's first step to the end of the first frame, the part of it the engine's set-up
// took (the window, the resource script and the pictures made ready at start), and the peak memory of the
// process (its largest resident set). Each start runs in a process of its own in a fresh copy of the
// shipped game folder; the starts of one kind alternate with the other's, five of each.
// It never fails: it only prints.
//
//   bench_start_up [runs, default 5]
#include "game_run.h"

#include <algorithm>
#include <sys/resource.h>

using bench_game::seconds;

namespace {

double g_start = 0, g_engine_ready = 0;
int g_frame = 0;

// The pipe a child writes its figures to.
int g_out = -1;

bool first_frame() {
    const bool stop = frame_func();
    if (++g_frame == 1) {
        const double at = seconds(CLOCK_MONOTONIC);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const double figures[3] = {(at - g_start) * 1000, (g_engine_ready - g_start) * 1000,
                                   double(usage.ru_maxrss) / 1024};
        if (write(g_out, figures, sizeof figures) != ssize_t(sizeof figures)) return true;
    }
    return stop;
}

struct Figures {
    std::vector<double> total, engine, rss;
};

void start(const std::string& level, bool gl, Figures& out) {
    int fds[2];
    if (pipe(fds) != 0) return;
    bench_game::Keys keys;
    if (!level.empty()) keys.push_back({"CORE_LOAD_LEVEL", level});
    bench_game::in_child(keys, gl, {}, [&] {
        close(fds[0]);
        g_out = fds[1];
        engine_keep_headless_calls(false);
        g_start = seconds(CLOCK_MONOTONIC);
        bench_game::run_game(2, gl, first_frame, [] { g_engine_ready = seconds(CLOCK_MONOTONIC); });
        close(g_out);
    });
    close(fds[1]);
    double figures[3];
    if (read(fds[0], figures, sizeof figures) == ssize_t(sizeof figures)) {
        out.total.push_back(figures[0]);
        out.engine.push_back(figures[1]);
        out.rss.push_back(figures[2]);
    }
    close(fds[0]);
}

void print(const char* what, std::vector<double> v, const char* unit) {
    if (v.empty()) {
        std::printf(" %s -", what);
        return;
    }
    std::sort(v.begin(), v.end());
    std::printf(" %s %.0f %s (%.0f-%.0f)", what, v[v.size() / 2], unit, v.front(), v.back());
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("start-up to the first drawn frame, median (min-max) of %d starts each\n", runs);
    for (const char* level : {"", "MENUE.seria"}) {
        Figures gl, headless;
        for (int i = 0; i < runs; ++i) {
            start(level, true, gl);
            start(level, false, headless);
        }
        for (const auto& [name, f] :
             {std::pair<const char*, Figures&>{"offscreen", gl}, {"headless", headless}}) {
            std::printf("%-12s %-9s", *level ? level : "title", name);
            print("first frame at", f.total, "ms");
            print("engine set-up", f.engine, "ms");
            print("peak RSS", f.rss, "MB");
            std::printf("\n");
        }
    }
    return 0;
}
