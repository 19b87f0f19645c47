// One frame of the render pipeline with 1000 and with 6000 drawn bodies on the headless engine:
// the CPU time of the scene walk (the bodies' drawing, lighting and status) and of the whole frame,
// and the draw calls the frame makes.
//
//   bench_render_frame [frames per figure, default 50] [--gl]
//
// With --gl the frames go through the sdl-gl backend on SDL's offscreen driver (software OpenGL), and
// the GPU draw calls (batches) per frame are printed as well.
#include "app/registration.h"
#include "core/config.h"
#include "core/frame_buffers.h"
#include "physics/physics_world.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/maths.h"
#include "core/mesh.h"
#include "core/node.h"
#include "engine/engine_backend.h"
#include "physics/body.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/video_task.h"
#include "scene/font_table.h"
#include "ui/replica.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Counts {
    int quads = 0, triples = 0, lines = 0;
};
Counts count_calls() {
    Counts c;
    for (const EngineCall& call : engine_last_frame_calls()) {
        if (call.kind == EngineCall::Quad) ++c.quads;
        if (call.kind == EngineCall::Triple) ++c.triples;
        if (call.kind == EngineCall::Line) ++c.lines;
    }
    return c;
}

// n bodies on a grid that fills the screen, every one drawn; a few of them are lights.
void fill_scene(int n) {
    static const char* sprites[] = {"rem_metall_02", "wood_gross_01", "rem_robot_06", "oilcan_01"};
    const int columns = 100;
    for (int i = 0; i < n; ++i) {
        Body* b = new Body();
        const float x = -380 + float(i % columns) * 7.6f,
                    y = -280 + float(i / columns) * (560.0f / float(n / columns + 1));
        b->set_shape(x, y, 20, 14, 1, 0, 4);
        b->m_spritename = sprites[i % 4];
        b->m_shadensity = 1;
        if (i % 500 == 0) {
            b->m_brightness = 20000;
            b->m_lightcolor = Color4{1, 0.8f, 0.5f, 1};
        }
        g_sg->add(b);
        b->load();
        b->set_active(1);
        physics_buffer_append(b);
        if (b->m_brightness != 0) g_bright_bodies.push_back(b);
    }
}

// The rich text of the HUD, rewritten every frame: the compile of a 300-byte markup with 10 inline
// sprites, and one line drawn with 50 glare copies, as a changed counter shows it.
void text_figures(Engine* engine, int frames) {
    if (CORE_FONTS.empty())
        for (const char* name : {"font_text4", "font_text4_blur", "font_small4", "font_small4_blur"})
            CORE_FONTS.push_back(g_resources->get_font(name));
    std::string markup;
    for (int i = 0; i < 10; ++i) markup += "x" + std::to_string(i) + " {sprite=emoticon_smile} ";
    while (markup.size() < 300) markup += "gold ";
    markup.resize(300);
    Replica box;
    box.m_fontid = 2;
    box.m_maxlength = 300;
    box.m_backname.clear();
    box.m_text = markup;
    box.load();
    const int runs = frames * 20;
    auto t0 = Clock::now();
    for (int i = 0; i < runs; ++i) box.compile_text(markup);
    const double compile_us = ms_since(t0) * 1000.0 / runs;

    Replica counter;
    counter.m_fontid = 2;
    counter.m_backname.clear();
    counter.m_text = "{glare_ex=49}Gold: 1234567";
    counter.load();
    engine->gfx_begin_scene(0);
    counter.m_glare = 1;
    counter.render(); // warm up
    engine->gfx_end_scene();
    const Counts calls = count_calls();
    t0 = Clock::now();
    for (int f = 0; f < frames; ++f) {
        engine->gfx_begin_scene(0);
        counter.m_glare = 1;
        counter.render();
        engine->gfx_end_scene();
    }
    const double glare_ms = ms_since(t0) / frames;
    std::printf("rich text: compile of %zu bytes with %zu sprites %.2f us; one line with 50 glare copies "
                "%.3f ms/frame, %d quads\n",
                markup.size(), box.m_text_sprites.size(), compile_us, glare_ms, calls.quads);
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    int frames = 50;
    bool gl = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--gl")
            gl = true;
        else
            frames = std::max(1, std::atoi(argv[i]));
    }
    if (gl) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine_select_backend(gl ? EngineBackend::SdlGl : EngineBackend::Headless);
    Engine* engine = engine_create(ENGINE_VERSION);
    if (!engine || !engine->system_initiate()) {
        std::printf("render frame: the %s engine cannot start here\n", gl ? "sdl-gl" : "headless");
        return 0;
    }
    DBG_LOG_DEPTH = 0;
    std::filesystem::current_path(ZARVOLETH_DATA);
    g_resources = new ResourceManager("media.script");
    g_resources->precache(0);
    sqrt_cash_create();
    DBG_RENDER_GRAPHICS = DBG_RENDER_BODY = DBG_RENDER_BODY_LIGHT = DBG_RENDER_BODY_GLARE = true;
    DBG_RENDER_BODY_ENERGY = DBG_RENDER_BODY_GLOW = DBG_RENDER_SG = DBG_RENDER_SKY = DBG_RENDER_SKY_UPDATE =
        true;
    GFX_FULLSCREEN_FX = GFX_BLOOM = true;
    g_real_dt = g_game_dt = 1.0f / 60;

    std::printf("render frame, %s, %d frames per figure\n", gl ? "sdl-gl offscreen" : "headless", frames);
    std::printf("%8s %14s %14s %8s %8s %8s %10s\n", "bodies", "walk ms/frame", "frame ms/frame", "quads",
                "triples", "lines", "gl batches");
    for (int n : {1000, 6000}) {
        new SG();
        Node* world = new Node();
        g_sg->add_to_root(world);
        fill_scene(n);
        {
            VideoTask task;
            task.start();
            g_camera = Vec2(0, 0);
            task.update(); // warm up
            Counts calls = count_calls();
            double walk = 0;
            for (int f = 0; f < frames; ++f) {
                engine->gfx_begin_scene(0);
                const auto t0 = Clock::now();
                g_sg->render();
                walk += ms_since(t0);
                engine->gfx_end_scene();
            }
            const uint64_t batches0 = engine_stats().batches;
            const auto t0 = Clock::now();
            for (int f = 0; f < frames; ++f) task.update();
            const double whole = ms_since(t0);
            const double batches = double(engine_stats().batches - batches0) / frames;
            calls = count_calls();
            std::printf("%8d %14.3f %14.3f %8d %8d %8d %10.0f\n", n, walk / frames, whole / frames,
                        calls.quads, calls.triples, calls.lines, batches);
        }
        g_bright_bodies.clear();
        g_physics_body_count = 0;
        delete g_sg;
    }
    text_figures(engine, frames);
    delete g_resources;
    g_resources = nullptr;
    engine->system_shutdown();
    engine->release();
    return 0;
}
