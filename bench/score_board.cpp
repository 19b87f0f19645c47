// The score board recompiles its whole text for every icon it shows: the time of one such step (an icon
// appended and the board laid out again) on a board that holds 10, 100 and 1000 icons already, with the
// game's fonts and sprites, headless. It never fails: it only prints. Argument: steps per figure (50).
#include "app/registration.h"
#include "core/config.h"
#include "engine/engine.h"
#include "engine/engine_backend.h"
#include "scene/font_table.h"
#include "scene/resource_manager.h"
#include "ui/replica.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    register_game();
    engine_select_backend(EngineBackend::Headless);
    Engine* engine = engine_create(ENGINE_VERSION);
    if (!engine || !engine->system_initiate()) {
        std::printf("score board: the headless engine cannot start here\n");
        return 0;
    }
    DBG_LOG_DEPTH = -1;
    std::filesystem::current_path(ZARVOLETH_DATA);
    g_resources = new ResourceManager("media.script");
    g_resources->precache(3);
    g_resources->precache(1);
    for (const char* name : {"font_text4", "font_text4_blur", "font_small4", "font_small4_blur"})
        CORE_FONTS.push_back(g_resources->get_font(name));
    std::printf("%8s %14s %10s\n", "icons", "step ms", "text bytes");
    for (int icons : {10, 100, 1000}) {
        Replica board;
        board.attach(nullptr, 2, "", 9999);
        board.m_backname.clear();
        std::string text = "{scale=1}";
        for (int i = 0; i < icons; ++i) text += (i % 13 == 12) ? "{sprite=fame}@" : "{sprite=fame}";
        board.m_text = text;
        board.load();
        double total = 0;
        for (int s = 0; s < steps; ++s) {
            auto t0 = std::chrono::steady_clock::now();
            board.m_text += "{sprite=fame}";
            board.load();
            auto t1 = std::chrono::steady_clock::now();
            total += std::chrono::duration<double, std::milli>(t1 - t0).count();
        }
        std::printf("%8d %14.3f %10zu\n", icons, total / steps, board.m_text.size());
    }
    delete g_resources;
    g_resources = nullptr;
    engine->release();
    return 0;
}
