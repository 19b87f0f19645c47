// Drawing benchmark: N textured quads per frame through the engine's sdl-gl backend, and the same
// quads through SDL's own renderer (SDL_RenderGeometry), in one run on the same video driver
// (the offscreen driver unless SDL_VIDEODRIVER says otherwise). Prints quads per second, GPU draw
// calls per frame, and which backend SDL's renderer used.
//
//   bench_draw [--size S] [--best-of N] [--engine | --sdl] [--changes] [quads per frame ...]
//
// --engine or --sdl runs only that side (for profiling one of them), --changes only the cases where
// the texture changes every 64 quads. --best-of N measures each case
// N times and prints the best speed and the least CPU time, which steadies the figures on a busy
// machine.
// The quads are 8 to 32 pixels wide, or all S pixels with --size: on a software renderer the
// fragment work of large quads bounds both sides alike, and small ones show the cost per quad.
// On llvmpipe both sides reach its 8-bit path for textured, coloured rectangles only when drawing
// into a window's own buffer without depth, in draws of at most 170 quads.
#include "engine/engine_backend.h"

#include <SDL2/SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <random>
#include <ctime>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kW = 800, kH = 600;
constexpr double kSeconds = 1.0; // measuring time per case
constexpr int kMinFrames = 3;
float g_size = 0;            // every quad this wide; 0: 8 to 32 pixels
int g_windows = 1;           // measuring windows per case; the best is printed
bool g_changes_only = false; // only the cases where the texture changes every 64 quads

struct QuadPos {
    float x, y, s;
    uint32_t col;
};

std::vector<QuadPos> layout(int n) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, kW - 32), y(0, kH - 32), s(8, 32);
    std::vector<QuadPos> q(static_cast<size_t>(n));
    for (QuadPos& p : q) p = {x(rng), y(rng), s(rng), 0xC0FFFFFFu ^ uint32_t(rng() & 0x003F3F3Fu)};
    if (g_size > 0)
        for (QuadPos& p : q) p.s = g_size;
    return q;
}

struct Result {
    double quads_per_second = 0;
    double frames_per_second = 0;
    double cpu_ms_per_frame = 0; // all threads of the process: steadier than wall time on a busy machine
    // The calling thread alone: the program's own work and the GL driver's front end (vertices,
    // triangle set-up, binning). The rest of the process time is the driver's rasteriser threads,
    // which fill the same pixels of the same quads for both sides.
    double main_ms_per_frame = 0;
    int draw_calls = 0;
};

double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void print(const char* what, int n, const Result& r) {
    std::printf(
        "%-48s %7d quads/frame %10.0f quads/s %7.1f frames/s %9.2f cpu ms/frame (%.2f main thread) %5d draw "
        "calls/frame\n",
        what, n, r.quads_per_second, r.frames_per_second, r.cpu_ms_per_frame, r.main_ms_per_frame,
        r.draw_calls);
}

// One measuring window of about kSeconds.
template <class Frame, class Sync> Result measure_once(int n, Frame& frame, Sync& sync) {
    int frames = 0;
    const double cpu0 = process_cpu_seconds(), main0 = thread_cpu_seconds();
    auto start = Clock::now();
    double elapsed = 0;
    while (frames < kMinFrames || elapsed < kSeconds) {
        frame();
        ++frames;
        if (frames % 8 == 0) sync();
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    sync();
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    Result r;
    r.cpu_ms_per_frame = (process_cpu_seconds() - cpu0) * 1000 / frames;
    r.main_ms_per_frame = (thread_cpu_seconds() - main0) * 1000 / frames;
    r.frames_per_second = frames / elapsed;
    r.quads_per_second = double(n) * frames / elapsed;
    return r;
}

// The best of g_windows windows: on a machine shared with other work, the least disturbed one.
template <class Frame, class Sync> Result measure(int n, Frame frame, Sync sync) {
    frame();
    frame();
    sync();
    Result best;
    for (int w = 0; w < g_windows; ++w) {
        const Result r = measure_once(n, frame, sync);
        if (w == 0 || r.quads_per_second > best.quads_per_second)
            best.quads_per_second = r.quads_per_second, best.frames_per_second = r.frames_per_second;
        if (w == 0 || r.cpu_ms_per_frame < best.cpu_ms_per_frame)
            best.cpu_ms_per_frame = r.cpu_ms_per_frame, best.main_ms_per_frame = r.main_ms_per_frame;
    }
    return best;
}

// A 32 x 32 checker board, RGBA rows from the top.
std::vector<uint8_t> checker() {
    std::vector<uint8_t> px(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &px[size_t(y * 32 + x) * 4];
            bool on = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = on ? 240 : 60;
            p[1] = on ? 200 : 90;
            p[2] = on ? 80 : 160;
            p[3] = 255;
        }
    return px;
}

std::string make_texture() {
    std::string file = "/tmp/zarvoleth_bench_draw.png";
    stbi_write_png(file.c_str(), 32, 32, 4, checker().data(), 32 * 4);
    return file;
}

void engine_runs(const std::vector<int>& sizes, const std::string& texture_file) {
    engine_select_backend(EngineBackend::SdlGl);
    Engine* e = engine_create(ENGINE_VERSION);
    e->system_set_state(ENGINE_SCREENWIDTH, kW);
    e->system_set_state(ENGINE_SCREENHEIGHT, kH);
    if (!e->system_initiate()) {
        std::printf("engine sdl-gl: could not start (no display and no offscreen driver)\n");
        e->release();
        return;
    }
    HTEXTURE tex[2] = {e->texture_load(texture_file.c_str(), 0), e->texture_load(texture_file.c_str(), 0)};
    for (int n : sizes) {
        std::vector<QuadPos> pos = layout(n);
        for (int mixed = g_changes_only ? 1 : 0; mixed < 2; ++mixed) {
            auto frame = [&] {
                e->gfx_begin_scene(0);
                e->gfx_clear(0xFF000000);
                Engine::Quad q;
                q.blend = BLEND_ALPHABLEND;
                for (size_t i = 0; i < pos.size(); ++i) {
                    const QuadPos& p = pos[i];
                    q.tex = tex[mixed ? (i / 64) % 2 : 0];
                    q.v[0] = {p.x, p.y, 0.5f, p.col, 0, 0};
                    q.v[1] = {p.x + p.s, p.y, 0.5f, p.col, 1, 0};
                    q.v[2] = {p.x + p.s, p.y + p.s, 0.5f, p.col, 1, 1};
                    q.v[3] = {p.x, p.y + p.s, 0.5f, p.col, 0, 1};
                    e->gfx_render_quad(&q);
                }
                e->gfx_end_scene();
            };
            // The engine counts a frame's draw calls when its frame loop turns; here the calls
            // of one scene are read from the totals.
            auto sync = [&] {
                std::vector<uint32_t> px;
                int w, h;
                engine_read_pixels(0, px, w, h);
            };
            uint64_t before = engine_stats().batches;
            frame();
            int calls = int(engine_stats().batches - before);
            Result r = measure(n, frame, sync);
            r.draw_calls = calls;
            print(mixed ? "engine sdl-gl, texture changes every 64" : "engine sdl-gl, one texture", n, r);
        }
    }
    e->texture_free(tex[0]);
    e->texture_free(tex[1]);
    e->system_shutdown();
    e->release();
}

void sdl_renderer_runs(const std::vector<int>& sizes) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    // SDL's renderer uses no depth buffer; asked for none, as the engine's window is, so llvmpipe
    // may take its 8-bit path on both sides whichever runs first (SDL keeps the last request).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* win = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_OPENGL);
    SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!ren && win) ren = SDL_CreateRenderer(win, -1, 0);
    if (!ren) {
        std::printf("SDL renderer: none (%s)\n", SDL_GetError());
        if (win) SDL_DestroyWindow(win);
        return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(ren, &info);
    std::printf("SDL renderer backend: %s (%s%s), on video driver %s\n", info.name,
                (info.flags & SDL_RENDERER_ACCELERATED) ? "accelerated" : "not accelerated",
                (info.flags & SDL_RENDERER_SOFTWARE) ? ", software" : "", SDL_GetCurrentVideoDriver());
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ABGR8888);
    std::vector<uint8_t> px = checker();
    for (int y = 0; y < 32; ++y)
        std::memcpy(static_cast<uint8_t*>(surf->pixels) + y * surf->pitch, &px[size_t(y) * 128], 128);
    // Filtered like the engine's textures, so both draw the same work.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Texture* texs[2] = {SDL_CreateTextureFromSurface(ren, surf), SDL_CreateTextureFromSurface(ren, surf)};
    SDL_FreeSurface(surf);
    for (SDL_Texture* t : texs) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    std::string name = std::string("SDL_RenderGeometry (") + info.name + ")";
    for (int n : sizes) {
        std::vector<QuadPos> pos = layout(n);
        std::vector<SDL_Vertex> verts(size_t(n) * 4);
        std::vector<int> idx(size_t(n) * 6);
        // 0: one call per frame, 1: one call per quad, 2: one call per 64 quads, the texture changing
        // from one call to the next (as the engine's second case).
        for (int calls = g_changes_only ? 2 : 0; calls < 3; ++calls) {
            const bool per_quad = calls == 1;
            auto frame = [&] {
                SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
                SDL_RenderClear(ren);
                for (size_t i = 0; i < pos.size(); ++i) {
                    const QuadPos& p = pos[i];
                    SDL_Color c{uint8_t(p.col >> 16), uint8_t(p.col >> 8), uint8_t(p.col),
                                uint8_t(p.col >> 24)};
                    SDL_Vertex* v = &verts[i * 4];
                    v[0] = {{p.x, p.y}, c, {0, 0}};
                    v[1] = {{p.x + p.s, p.y}, c, {1, 0}};
                    v[2] = {{p.x + p.s, p.y + p.s}, c, {1, 1}};
                    v[3] = {{p.x, p.y + p.s}, c, {0, 1}};
                    int b = per_quad ? 0 : int(i * 4);
                    int* k = &idx[i * 6];
                    k[0] = b, k[1] = b + 1, k[2] = b + 2, k[3] = b, k[4] = b + 2, k[5] = b + 3;
                    if (per_quad) SDL_RenderGeometry(ren, texs[0], v, 4, k, 6);
                }
                if (calls == 0) SDL_RenderGeometry(ren, texs[0], verts.data(), n * 4, idx.data(), n * 6);
                if (calls == 2)
                    for (size_t first = 0; first < pos.size(); first += 64) {
                        const int count = int(std::min<size_t>(64, pos.size() - first));
                        // The indices of the first 64 quads count from 0, as every run needs.
                        SDL_RenderGeometry(ren, texs[(first / 64) % 2], &verts[first * 4], count * 4,
                                           idx.data(), count * 6);
                    }
                SDL_RenderPresent(ren);
            };
            auto sync = [&] {
                uint32_t px;
                SDL_Rect r{0, 0, 1, 1};
                SDL_RenderReadPixels(ren, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
            };
            Result r = measure(n, frame, sync);
            r.draw_calls = -1; // SDL batches inside; not visible
            const char* how[3] = {", one call per frame", ", one call per quad",
                                  ", texture changes every 64"};
            print((name + how[calls]).c_str(), n, r);
        }
    }
    for (SDL_Texture* t : texs) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
}
} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The engine keeps the software renderer's large blocks in the allocator when it starts (see
    // its video driver); set here for both sides, so SDL's figures do not depend on whether the
    // engine ran before it in the same process.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    std::vector<int> sizes;
    bool engine = true, sdl = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            g_size = float(std::atof(argv[++i]));
        else if (std::strcmp(argv[i], "--best-of") == 0 && i + 1 < argc)
            g_windows = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--changes") == 0)
            g_changes_only = true;
        else if (std::strcmp(argv[i], "--engine") == 0)
            sdl = false;
        else if (std::strcmp(argv[i], "--sdl") == 0)
            engine = false;
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty()) sizes = {1000, 10000, 100000};
    std::printf(
        "video driver: %s, %dx%d, best of %d x %.1f s per case (draw calls -1: not visible), quads %s pixels "
        "wide\n",
        std::getenv("SDL_VIDEODRIVER"), kW, kH, g_windows, kSeconds,
        g_size > 0 ? std::to_string(g_size).c_str() : "8 to 32");
    std::string texture = make_texture();
    if (engine) engine_runs(sizes, texture);
    if (sdl) sdl_renderer_runs(sizes);
    std::remove(texture.c_str());
    return 0;
}
