// KADISH's heavy frames, headless, as the program runs them: the dawn duel's frame that drops the cage
// (126 bars built in one frame over the screen) and the hammer-ball series' match frames (team B's orders
// against team A, the ball with its fuse or saw blade), each beside the departure level, where only a talk
// waits for its first click. The duel's opponent is taken down by the
// benchmark and every dialog line passes at once, as a player clicking them away. Each run is a process of
// its own in a fresh copy of the shipped game folder, seeded. It only prints.
//
//   bench_kadish_frames [frames, default 900]
#include "game_run.h"

#include "actors/creature.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/orders.h"

namespace fs = std::filesystem;
using bench_game::median;
using bench_game::seconds;

namespace {

struct Timed {
    double cpu = 0; // ms
    bool loaded = false;
    int step = -1;
    bool cage = false;
};

std::vector<Timed> g_frames;
int g_scene = 0;

Script_ID* record(int id) {
    PM* pm = PM::instance();
    Profile* p = pm ? pm->get_profile(0) : nullptr;
    return p ? p->find_script(id) : nullptr;
}

// Every playing dialog moved on, as the player's clicks do.
void click_through() {
    for (Dialog* d : DM::dialogs())
        for (int guard = 0; d->m_play_state == 1 && guard < 20; ++guard) {
            if (d->m_line_timer <= 0 && !d->show_line()) break;
            d->next(true);
        }
}

bool timed_frame() {
    const std::string level = g_current_level;
    // The departure's talk is left waiting: its frames are those of a level where nothing works.
    if (g_scene != 280) click_through();
    // The duel's opponent goes down once the fight is on, as the player's blows take it.
    if (Script_ID* r = record(270); r && g_scene == 270 && r->m_step == 3 && !LIST5.empty())
        if (Creature* c = as_creature(LIST5[0].get())) c->destroy();
    const bool had_cage = !LINK7.is_null();
    const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    const bool stop = frame_func();
    const double ms = (seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1000;
    Script_ID* r = record(g_scene);
    g_frames.push_back(
        {ms, g_current_level != level, r ? r->m_step : -1, g_scene == 270 && !had_cage && !LINK7.is_null()});
    return stop;
}

// The default profile, active, standing at the level with the scene's record at the part.
bool prepare(const fs::path& dir, const char* level, int scene, int part) {
    std::ifstream in(dir / "Saves/default_profile.seria");
    std::stringstream s;
    s << in.rdbuf();
    std::string p = s.str();
    for (const auto& [key, value] :
         bench_game::Keys{{"m_active", "true"}, {"m_name", "Bench"}, {"m_level_file", level}})
        p = std::regex_replace(p, std::regex("\n" + key + "=[^\r\n]*"), "\n" + key + "=" + value);
    // The record's part: its m_state follows its ID in the record's block.
    p = std::regex_replace(
        p, std::regex("(\nID=" + std::to_string(scene) + "\r?\n(?:[^\n]*\n)*?m_state=)[^\r\n]*"),
        "${1}" + std::to_string(part));
    std::ofstream(dir / "Saves/profile_01.seria", std::ios::binary) << p;
    return true;
}

void run(const char* name, const char* level, int scene, int part, int frames) {
    bench_game::in_child(
        {{"CORE_LOAD_LEVEL", level}}, false,
        [=](const fs::path& dir) { return prepare(dir, level, scene, part); },
        [&] {
            g_scene = scene;
            if (!bench_game::run_game(frames, false, timed_frame) || g_frames.empty()) {
                std::printf("%-22s the game could not run here\n", name);
                return;
            }
            size_t load = 0;
            while (load < g_frames.size() && !g_frames[load].loaded) ++load;
            std::vector<double> usual, play;
            double cage = -1;
            for (size_t i = load + 10; i < g_frames.size(); ++i) {
                usual.push_back(g_frames[i].cpu);
                if (scene == 245 && g_frames[i].step == 4) play.push_back(g_frames[i].cpu);
            }
            for (const Timed& t : g_frames)
                if (t.cage) cage = t.cpu;
            std::printf("%-22s median frame %6.2f ms", name, median(usual));
            if (scene == 245)
                std::printf(", match frames %zu, median %6.2f ms, worst %6.2f ms", play.size(), median(play),
                            play.empty() ? 0.0 : *std::max_element(play.begin(), play.end()));
            if (scene == 270) {
                if (cage >= 0)
                    std::printf(", cage frame %8.2f ms", cage);
                else
                    std::printf(", the cage did not drop");
            }
            std::printf("\n");
        });
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    const int frames = argc > 1 ? std::max(200, std::atoi(argv[1])) : 900;
    std::printf("KADISH, headless, CPU time per frame\n");
    run("bare departure", "KADISH_senehirim.seria", 280, 0, frames);
    run("hammer-ball match", "KADISH_hammerball.seria", 245, 0, frames);
    run("dawn duel and cage", "KADISH_wind.seria", 270, 1, frames);
    return 0;
}
