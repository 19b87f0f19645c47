// KELETE's last stand, headless, as the program runs it: the stand's first 20 s beside its last 20 s. As the
// clock runs, more vehicles and saw copters come and the blur of the whole picture is applied every frame;
// the figures show what the end costs against the start. The frame callback clicks the lines on as a player
// would; nobody fights, so the enemies stay. One run, a process of its own in a fresh copy of the shipped
// game folder, seeded. It only prints.
//
//   bench_last_stand [--gl]
#include "game_run.h"

#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/physics_world.h"
#include "ui/dm.h"

namespace fs = std::filesystem;
using bench_game::median;
using bench_game::seconds;

namespace {

struct Timed {
    double cpu = 0;  // ms
    int step = -1;   // the scene's step
    float clock = 0; // the stand's seconds left
    int bodies = 0;
    size_t enemies = 0;
};

std::vector<Timed> g_frames;

int stand_step() {
    PM* pm = PM::instance();
    Profile* p = pm ? pm->get_profile(0) : nullptr;
    const Script_ID* r = p ? p->find_script(346) : nullptr;
    return r && g_current_level == "KELETE_clock3.seria" ? r->m_step : -1;
}

bool timed_frame() {
    // The lines clicked on as they show.
    for (Dialog* d : DM::dialogs())
        if (d->m_play_state == 1 && d->m_line_timer <= 0) d->next(true);
    const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    const bool stop = frame_func();
    const double ms = (seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1000;
    g_frames.push_back({ms, stand_step(), TIMER, g_physics_body_count, LIST10.size() + LIST5.size()});
    return stop;
}

bool prepare(const fs::path& dir) {
    std::ifstream in(dir / "Saves/default_profile.seria");
    std::stringstream s;
    s << in.rdbuf();
    std::string p = s.str();
    for (const auto& [key, value] :
         bench_game::Keys{{"m_active", "true"}, {"m_name", "Bench"}, {"m_level_file", "KELETE_clock3.seria"}})
        p = std::regex_replace(p, std::regex("\n" + key + "=[^\r\n]*"), "\n" + key + "=" + value);
    std::ofstream(dir / "Saves/profile_01.seria", std::ios::binary) << p;
    return true;
}

void report(const char* name, const std::vector<Timed>& frames) {
    std::vector<double> cpu;
    double worst = 0, sum = 0;
    int bodies = 0;
    size_t enemies = 0;
    for (const Timed& t : frames) {
        cpu.push_back(t.cpu);
        worst = std::max(worst, t.cpu);
        sum += t.cpu;
        bodies = std::max(bodies, t.bodies);
        enemies = std::max(enemies, t.enemies);
    }
    std::printf(
        "%-14s %5zu frames: median %6.2f ms, mean %6.2f ms, worst %7.2f ms; up to %zu enemies, %d bodies\n",
        name, frames.size(), median(cpu), frames.empty() ? 0.0 : sum / double(frames.size()), worst, enemies,
        bodies);
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    const bool gl = argc > 1 && std::string(argv[1]) == "--gl";
    std::printf("KELETE_clock3.seria (the last stand), %s, CPU time per frame\n",
                gl ? "offscreen GL" : "headless");
    bench_game::in_child({{"CORE_LOAD_LEVEL", "KELETE_clock3.seria"}}, gl, prepare, [gl] {
        // The caption, the talk and the two minutes at 60 frames a second, with room for the slow motion of
        // the blows.
        if (!bench_game::run_game(60 * 240, gl, timed_frame) || g_frames.empty()) {
            std::printf("the game could not run here\n");
            return;
        }
        std::vector<Timed> first, last;
        for (const Timed& t : g_frames) {
            if (t.step != 2) continue;
            if (t.clock > 100) first.push_back(t);
            if (t.clock <= 20 && t.clock > 0) last.push_back(t);
        }
        if (first.empty() || last.empty()) {
            int steps[8] = {};
            for (const Timed& t : g_frames)
                if (t.step >= -1 && t.step < 7) ++steps[t.step + 1];
            std::printf(
                "the stand did not run its two minutes (%zu frames; by step: none %d, 0: %d, 1: %d, 2: %d, "
                "3: %d, 4: %d)\n",
                g_frames.size(), steps[0], steps[1], steps[2], steps[3], steps[4], steps[5]);
            return;
        }
        report("first 20 s", first);
        report("last 20 s", last);
        std::printf("last / first median: %.2f\n", median([&] {
                                                       std::vector<double> v;
                                                       for (const Timed& t : last) v.push_back(t.cpu);
                                                       return v;
                                                   }()) /
                                                       std::max(1e-9, median([&] {
                                                                    std::vector<double> v;
                                                                    for (const Timed& t : first)
                                                                        v.push_back(t.cpu);
                                                                    return v;
                                                                }())));
    });
    return 0;
}
