// One frame of the render pipeline with 1000 and with 6000 drawn bodies on the headless engine: the
// calling thread's CPU time of the scene walk (the bodies' drawing, lighting and status) and of the
// whole frame, and the draw calls the frame makes. Each count is drawn under lamps whose light reaches
// the whole screen (brightness 20000), under shots' flashes (500) and without lights; one body in 500
// is a light. Beside the mean walk, the fastest frame's: on a busy machine the least disturbed figure.
//
//   bench_render_frame [frames per figure, default 50] [--gl] [--screenshots FOLDER] [--only LIGHTS]
//
// With --gl the frames go through the sdl-gl backend on SDL's offscreen driver (software OpenGL), and
// the GPU draw calls (batches) per frame are printed as well, and --screenshots writes the last frame
// of each case there as a PNG: the frames repeat exactly from run to run, so two builds can be compared
// picture by picture.
//
// First the sky alone, as the arena level has it (day, 100 clouds and 100 wind clouds), with no
// bodies: the CPU time of the whole process per frame (with --gl that includes the software
// rasteriser's threads) and of the calling thread alone (the game's side and the driver's front
// end), beside the same frames without clouds and without the sky.
#include "app/registration.h"
#include "core/config.h"
#include "core/frame_buffers.h"
#include "physics/physics_world.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "core/log.h"
#include "core/maths.h"
#include "core/mesh.h"
#include "core/profiler.h"
#include "core/node.h"
#include "engine/engine_backend.h"
#include "physics/body.h"
#include "scene/draw_context.h"
#include "scene/resource_manager.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sprite.h"
#include "scene/video_task.h"
#include "scene/font_table.h"
#include "ui/replica.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The calling thread's CPU time, in ms: a busy machine disturbs it less than the wall clock.
double thread_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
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

double cpu_seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The clouds of a list whose picture touches the screen.
int clouds_on_screen(const std::vector<SkyRecord>& list) {
    int n = 0;
    for (const SkyRecord& c : list) {
        if (!c.sprite) continue;
        const float hw = c.sprite->width() * 0.5f * c.scale_x, hh = c.sprite->height() * 0.5f * c.scale_y;
        if (c.x + hw > 0 && c.x - hw < 800 && c.y + hh > 0 && c.y - hh < 600) ++n;
    }
    return n;
}

enum class SkyCase { Whole, NoClouds, Off };

std::string g_screenshots; // the folder for the pictures, or empty
std::string g_only;        // one kind of lights ("lamps", "shots", "none") without the sky, or empty

void screenshot(const std::string& name) {
    if (g_screenshots.empty()) return;
    const std::string file = g_screenshots + "/" + name + ".png";
    if (!engine_write_screenshot(file.c_str())) std::printf("no picture written to %s\n", file.c_str());
}

void sky_rows(Engine* engine, int frames) {
    std::printf("%-28s %14s %14s %8s %10s %14s\n", "sky (arena, day, no bodies)", "cpu ms/frame", "thread ms",
                "quads", "gl batches", "clouds shown");
    CLOUDS = CLOUDS_WIND = 100;
    CLOUDS_TYPE = 0;
    CLOUDS_ATITUDE = 0.85f;
    CLOUDS_SPRED = 60;
    DAY_TIME = 14;
    DAY_SPEED = 0.01f;
    AMBIENT_LIGHT = 0.6f;
    RENDER_SKY = true;
    g_perf_factor = 1;
    for (SkyCase c : {SkyCase::Whole, SkyCase::NoClouds, SkyCase::Off}) {
        new SG();
        g_sg->add_to_root(new Node());
        {
            VideoTask task;
            task.start();
            // The sky of a level just loaded: its lists emptied and its clouds spawned afresh.
            g_level.reset(LevelReset::fresh);
            g_level.begin();
            if (c == SkyCase::NoClouds) CLOUDS = CLOUDS_WIND = 0;
            if (c == SkyCase::NoClouds) g_sky.clouds.clear(), g_sky.wind_clouds.clear();
            DBG_RENDER_SKY = c != SkyCase::Off;
            for (int f = 0; f < 30; ++f) task.update(); // the wind clouds stream in
            const uint64_t batches0 = engine_stats().batches;
            const double cpu0 = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID),
                         main0 = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
            int shown = 0;
            for (int f = 0; f < frames; ++f) {
                task.update();
                shown += clouds_on_screen(g_sky.clouds) + clouds_on_screen(g_sky.wind_clouds);
            }
            const double cpu = (cpu_seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1000 / frames;
            const double main = (cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - main0) * 1000 / frames;
            const double batches = double(engine_stats().batches - batches0) / frames;
            const size_t clouds = g_sky.clouds.size() + g_sky.wind_clouds.size();
            char shown_text[32];
            std::snprintf(shown_text, sizeof shown_text, "%d of %zu", shown / frames, clouds);
            const char* name = c == SkyCase::Whole      ? "whole sky"
                               : c == SkyCase::NoClouds ? "without clouds"
                                                        : "sky off";
            std::printf("%-28s %14.3f %14.3f %8d %10.0f %14s\n", name, cpu, main, count_calls().quads,
                        batches, c == SkyCase::Off ? "-" : shown_text);
            screenshot(c == SkyCase::Whole      ? "sky_whole"
                       : c == SkyCase::NoClouds ? "sky_no_clouds"
                                                : "sky_off");
            CLOUDS = CLOUDS_WIND = 100;
            DBG_RENDER_SKY = true;
        }
        delete g_sg;
    }
    (void)engine;
    std::printf("\n");
}

enum class Lights { Lamps, Shots, None };
const char* lights_name(Lights l) {
    return l == Lights::Lamps ? "lamps" : l == Lights::Shots ? "shots" : "none";
}

// n bodies on a grid that fills the screen, every one drawn; a few of them are lights.
void fill_scene(int n, Lights lights) {
    static const char* sprites[] = {"rem_metall_02", "wood_gross_01", "rem_robot_06", "oilcan_01"};
    const int columns = 100;
    for (int i = 0; i < n; ++i) {
        Body* b = new Body();
        const float x = -380 + float(i % columns) * 7.6f,
                    y = -280 + float(i / columns) * (560.0f / float(n / columns + 1));
        b->set_shape(x, y, 20, 14, 1, 0, 4);
        b->m_spritename = sprites[i % 4];
        b->m_shadensity = 1;
        if (i % 500 == 0 && lights != Lights::None) {
            b->m_brightness = lights == Lights::Lamps ? 20000 : 500;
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
    double t0 = thread_ms();
    for (int i = 0; i < runs; ++i) box.compile_text(markup);
    const double compile_us = (thread_ms() - t0) * 1000.0 / runs;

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
    t0 = thread_ms();
    for (int f = 0; f < frames; ++f) {
        engine->gfx_begin_scene(0);
        counter.m_glare = 1;
        counter.render();
        engine->gfx_end_scene();
    }
    const double glare_ms = (thread_ms() - t0) / frames;
    std::printf("rich text: compile of %zu bytes with %zu sprites %.2f us; one line with 50 glare copies "
                "%.3f ms/frame, %d quads\n",
                markup.size(), box.m_text_sprites.size(), compile_us, glare_ms, calls.quads);

    // The HUD's counter line kept as the counters keep it: compiled again only when the built text
    // changed, against compiling it every frame.
    const std::string line =
        "@5{scale=1.0}{color=4294171009}{sprite=pic_melka_sprite} {sprite=pic_melka_sprite} "
        "{color=-9122524}@5Gold: 1234567";
    counter.m_text = line;
    counter.load();
    t0 = thread_ms();
    for (int i = 0; i < runs; ++i) {
        const std::string text = line;
        if (counter.m_text != text) {
            counter.m_text = text;
            counter.load();
        }
    }
    const double kept_us = (thread_ms() - t0) * 1000.0 / runs;
    t0 = thread_ms();
    for (int i = 0; i < runs; ++i) {
        counter.m_text = line;
        counter.load();
    }
    const double every_us = (thread_ms() - t0) * 1000.0 / runs;
    std::printf("counter line: unchanged frame %.3f us (compiled only on a change), compiled every frame "
                "%.2f us\n",
                kept_us, every_us);
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    int frames = 50;
    bool gl = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--gl")
            gl = true;
        else if (std::string(argv[i]) == "--screenshots" && i + 1 < argc)
            g_screenshots = argv[++i];
        else if (std::string(argv[i]) == "--only" && i + 1 < argc)
            g_only = argv[++i];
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
    if (g_only.empty()) sky_rows(engine, frames);
    std::printf("%8s %7s %14s %14s %8s %8s %8s %10s %10s\n", "bodies", "lights", "walk ms/frame",
                "frame ms/frame", "quads", "triples", "lines", "gl batches", "best walk");
    for (int n : {1000, 6000})
        for (Lights lights : {Lights::Lamps, Lights::Shots, Lights::None}) {
            if (!g_only.empty() && g_only != lights_name(lights)) continue;
            new SG();
            Node* world = new Node();
            g_sg->add_to_root(world);
            fill_scene(n, lights);
            {
                VideoTask task;
                task.start();
                g_camera = Vec2(0, 0);
                task.update(); // warm up
                Counts calls = count_calls();
                double walk = 0, best = 1e9;
                for (int f = 0; f < frames; ++f) {
                    // The walk draws in a frame's context, as the video task's scene pass does.
                    DrawScope scope(engine, g_game_dt);
                    engine->gfx_begin_scene(0);
                    const double t0 = thread_ms();
                    g_sg->render();
                    const double t = thread_ms() - t0;
                    walk += t;
                    best = std::min(best, t);
                    engine->gfx_end_scene();
                }
                const uint64_t batches0 = engine_stats().batches;
                const double t0 = thread_ms();
                for (int f = 0; f < frames; ++f) task.update();
                const double whole = thread_ms() - t0;
                const double batches = double(engine_stats().batches - batches0) / frames;
                calls = count_calls();
                std::printf("%8d %7s %14.3f %14.3f %8d %8d %8d %10.0f %10.3f\n", n, lights_name(lights),
                            walk / frames, whole / frames, calls.quads, calls.triples, calls.lines, batches,
                            best);
                screenshot("bodies_" + std::to_string(n) + "_" + lights_name(lights));
            }
            g_bright_bodies.clear();
            g_physics_body_count = 0;
            delete g_sg;
        }
    if (g_only.empty()) text_figures(engine, frames);
    delete g_resources;
    g_resources = nullptr;
    engine->system_shutdown();
    engine->release();
    return 0;
}
