// MELKA's bazaar, headless, as the program runs it: the frame that builds the bazaar with every weapon of
// the profile on its shelf (46 weapons with their gems, and one more built and taken down for the offer's
// icon) beside the same bazaar with bare shelves, and a purchase of the merchant (the weapon built on its
// shelf, the purse remade and the next offer drawn, its icon weapon built and taken down again). Each run
// is a process of its own in a fresh copy of the shipped game folder, seeded. It only prints.
//
//   bench_bazaar [frames after the build, default 120]
#include "game_run.h"

#include "core/stage.h"
#include "scenario/shop.h"

#include <cstdint>

namespace fs = std::filesystem;
using bench_game::median;
using bench_game::seconds;

namespace {

struct Timed {
    double cpu = 0; // ms
    bool loaded = false;
};

std::vector<Timed> g_frames;
double g_purchase = -1; // ms of the purchase frame, -1 before it
bool g_bought = false;
int g_purchase_at = 0;

bool timed_frame() {
    const std::string level = g_current_level;
    const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    // The purchase, as the BUY box's OK makes it, inside its frame.
    const bool buy = int(g_frames.size()) == g_purchase_at && LEVEL_INIT;
    if (buy) g_bought = shop_buy(1);
    const bool stop = frame_func();
    const double ms = (seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1000;
    if (buy) g_purchase = ms;
    g_frames.push_back({ms, g_current_level != level});
    return stop;
}

// The default profile, active and standing at the bazaar, with a purse to buy from and the weapons
// unlocked (every one, or none).
bool prepare(const fs::path& dir, bool stocked) {
    std::ifstream in(dir / "Saves/default_profile.seria");
    std::stringstream s;
    s << in.rdbuf();
    std::string p = s.str();
    const uint64_t lock = stocked ? 0xFFFFFFFFFFFFull : 0;
    for (const auto& [key, value] : bench_game::Keys{{"m_active", "true"},
                                                     {"m_name", "Bench"},
                                                     {"m_level_file", "MELKA_bazaar.seria"},
                                                     {"m_coins", std::string(2000, 'A')},
                                                     {"m_weapon_lock", std::to_string(lock)}})
        p = std::regex_replace(p, std::regex("\n" + key + "=[^\r\n]*"), "\n" + key + "=" + value);
    std::ofstream(dir / "Saves/profile_01.seria", std::ios::binary) << p;
    return true;
}

void run(const char* name, bool stocked, int frames) {
    bench_game::in_child(
        {{"CORE_LOAD_LEVEL", "MELKA_bazaar.seria"}}, false,
        [stocked](const fs::path& dir) { return prepare(dir, stocked); },
        [&] {
            g_purchase_at = 60;
            if (!bench_game::run_game(frames, false, timed_frame) || g_frames.empty()) {
                std::printf("%-16s the game could not run here\n", name);
                return;
            }
            // The frame that loads the level and builds the bazaar (the scene runs in the frame of the load),
            // the frame after it and the usual frame.
            size_t load = 0;
            while (load < g_frames.size() && !g_frames[load].loaded) ++load;
            if (load + 1 >= g_frames.size()) {
                std::printf("%-16s the bazaar did not load\n", name);
                return;
            }
            std::vector<double> usual;
            for (size_t i = load + 10; i < g_frames.size(); ++i)
                if (int(i) != g_purchase_at) usual.push_back(g_frames[i].cpu);
            std::printf("%-16s load and build frame %8.2f ms, next frame %6.2f ms, median frame %6.2f ms",
                        name, g_frames[load].cpu, g_frames[load + 1].cpu, median(usual));
            if (g_purchase >= 0)
                std::printf(", purchase frame %8.2f ms%s", g_purchase, g_bought ? "" : " (nothing bought)");
            std::printf("\n");
        });
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    const int frames = argc > 1 ? std::max(80, std::atoi(argv[1])) : 120;
    std::printf("MELKA_bazaar.seria, headless, CPU time per frame\n");
    run("bare shelves", false, frames);
    run("46 on shelves", true, frames);
    return 0;
}
