// The menu's frame with forty long lines: the longest a dialog line may be (2048 bytes) shown as forty
// help boxes (rich text wrapped to 300 pixels, as the menu's popups draw the dialog file's lines) and as
// forty plain button lines, on the headless engine keeping its drawing calls (as the drawing tests do).
// Each figure is the calling thread's CPU time of drawing the widgets per frame: the median and the range
// (least to most) over the frames, and the quads each frame pushes.
//
// With --no-calls the headless engine drops its calls as they come (as the program's --headless run and
// the whole-game tests do), so that only the game's side of the drawing is timed.
//
//   bench_text_frame [frames, default 200] [--no-calls]
#include "app/registration.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/log.h"
#include "engine/engine_backend.h"
#include "engine/engine_draws.h"
#include "scene/draw_context.h"
#include "scene/font_table.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "ui/button.h"
#include "ui/replica.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

double thread_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// A dialog line of `bytes` bytes: words of the alphabet the fonts draw, spaces between them.
std::string long_line(size_t bytes, int seed) {
    static const char* words[] = {"Zarvoleth", "arena", "machine", "blade", "gold", "champion", "crowd"};
    std::string s;
    for (int i = seed; s.size() < bytes; ++i) s += std::string(words[i % 7]) + " ";
    s.resize(bytes);
    return s;
}

enum class Kind { Boxes, Buttons };

void run(Engine* engine, Kind kind, int frames) {
    new SG();
    g_sg->add_to_root(new Node());
    std::vector<Body*> widgets;
    for (int i = 0; i < 40; ++i) {
        const std::string text = long_line(2048, i);
        if (kind == Kind::Boxes) {
            Replica* box = new Replica();
            box->attach(nullptr, 0, text.c_str(), 999999);
            box->set_density(0);
            box->m_layer = 0;
            box->m_gui = true;
            box->m_ambient = 1;
            box->m_centered = 1;
            box->m_maxlength = 300;
            box->position() = Vec2(-300 + float(i % 4) * 200, -250 + float(i / 4) * 50);
            box->load();
            g_sg->add(box, 0);
            widgets.push_back(box);
        } else {
            Button* b = new Button();
            b->setup(-300 + float(i % 4) * 200, -250 + float(i / 4) * 50, 180, 30, "", "", "", 2, 1.0f, "",
                     text.c_str());
            g_sg->add(b, 0);
            b->load();
            widgets.push_back(b);
        }
    }
    std::vector<double> times;
    size_t quads = 0;
    for (int f = 0; f < frames + 1; ++f) {
        DrawScope scope(engine, g_game_dt);
        engine->gfx_begin_scene(0);
        const double t0 = thread_ms();
        for (Body* w : widgets) w->render(); // as the menu's screen pass draws each widget
        const double t = thread_ms() - t0;
        engine->gfx_end_scene();
        if (f == 0) continue; // the first frame compiles the texts
        times.push_back(t);
    }
    for (const EngineCall& c : engine_last_frame_calls())
        if (c.kind == EngineCall::Quad) ++quads;
    std::sort(times.begin(), times.end());
    std::printf("%-34s %10.3f %10.3f %10.3f %8zu\n",
                kind == Kind::Boxes ? "40 help boxes of 2048 bytes" : "40 button lines of 2048 bytes",
                times[times.size() / 2], times.front(), times.back(), quads);
    delete g_sg;
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    int frames = 200;
    bool calls = true;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--no-calls")
            calls = false;
        else
            frames = std::max(1, std::atoi(argv[i]));
    }
    engine_keep_headless_calls(calls);
    engine_select_backend(EngineBackend::Headless);
    Engine* engine = engine_create(ENGINE_VERSION);
    if (!engine || !engine->system_initiate()) {
        std::printf("text frame: the headless engine cannot start here\n");
        return 0;
    }
    DBG_LOG_DEPTH = 0;
    std::filesystem::current_path(ZARVOLETH_DATA);
    g_resources = new ResourceManager("media.script");
    g_resources->precache(0);
    for (const char* name : {"font_text4", "font_text4_blur", "font_small4", "font_small4_blur"})
        CORE_FONTS.push_back(g_resources->get_font(name));
    g_real_dt = g_game_dt = 1.0f / 60;
    DBG_RENDER_GRAPHICS = DBG_RENDER_BODY = DBG_RENDER_SG = true;
    std::printf("menu frame with long lines, headless %s its calls, %d frames\n",
                calls ? "keeping" : "dropping", frames);
    std::printf("%-34s %10s %10s %10s %8s\n", "texts", "median ms", "least ms", "most ms", "quads");
    run(engine, Kind::Boxes, frames);
    run(engine, Kind::Buttons, frames);
    delete g_resources;
    g_resources = nullptr;
    engine->system_shutdown();
    engine->release();
    return 0;
}
