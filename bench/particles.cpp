// Particle benchmark: 200 running particle systems of 500 particles each, their update and their drawing
// per frame, beside the floor of the same work done plainly: 100 000 points moved in one loop, and
// 100 000 quads handed to the engine directly. Drawing is measured on the headless backend (the cost
// of the game's side) and, when a display or the offscreen driver is there, on sdl-gl.
#include "engine/engine_backend.h"
#include "scene/particle_system.h"
#include "scene/sprite.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kSystems = 200;
constexpr int kParticles = ParticleSystem::MAX_PARTICLES;
constexpr float kDt = 1.0f / 60;
constexpr double kSeconds = 1.0;

// Milliseconds per call of the work, over about a second.
template <class Work> double ms_per_frame(Work work) {
    work();
    int frames = 0;
    auto start = Clock::now();
    double elapsed = 0;
    while (frames < 5 || elapsed < kSeconds) {
        work();
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return elapsed * 1000 / frames;
}

void put(std::string& b, size_t at, float f) {
    std::memcpy(&b[at], &f, 4);
}

// Endless emission that keeps every system full: particles live 4 s, spread all round, with gravity,
// radial and tangential acceleration, growing, spinning and fading.
std::string psi_file() {
    std::string b(128, '\0');
    int emission = 2000;
    std::memcpy(&b[4], &emission, 4);
    put(b, 8, -1);
    put(b, 12, 4), put(b, 16, 4);
    put(b, 24, 6.28f);
    put(b, 32, 0.5f), put(b, 36, 2);
    put(b, 40, 1), put(b, 44, 3);
    put(b, 48, -1), put(b, 52, 1);
    put(b, 56, -1), put(b, 60, 1);
    put(b, 64, 0.5f), put(b, 68, 1.5f), put(b, 72, 0.5f);
    put(b, 76, 1), put(b, 80, 2), put(b, 84, 0.5f);
    for (int i = 0; i < 4; ++i) put(b, 88 + 4 * i, 1), put(b, 104 + 4 * i, 0.2f);
    return b;
}

struct Point {
    float x, y, vx, vy;
};

void run(const char* backend, bool gl) {
    engine_select_backend(gl ? EngineBackend::SdlGl : EngineBackend::Headless);
    Engine* e = engine_create(ENGINE_VERSION);
    if (!e->system_initiate()) {
        std::printf("%-8s could not start (no display and no offscreen driver)\n", backend);
        e->release();
        return;
    }
    const std::string dir = "/tmp/zarvoleth_bench_particles";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/bench.psi", std::ios::binary) << psi_file();
    const std::string tex_file = dir + "/white.tga";
    {
        // An 8 x 8 white TGA.
        std::string tga(18, '\0');
        tga[2] = 2, tga[12] = 8, tga[14] = 8, tga[16] = 32, tga[17] = 8;
        tga += std::string(8 * 8 * 4, char(255));
        std::ofstream(tex_file, std::ios::binary) << tga;
    }
    HTEXTURE tex = e->texture_load(tex_file.c_str(), 0);
    Sprite sprite(tex, 0, 0, 8, 8);
    sprite.set_hotspot(4, 4);

    std::vector<std::unique_ptr<ParticleSystem>> systems;
    for (int i = 0; i < kSystems; ++i) {
        auto ps = std::make_unique<ParticleSystem>((dir + "/bench.psi").c_str(), &sprite, 0.0f);
        ps->fire_at(float(i % 20) * 40, float(i / 20) * 60);
        for (int k = 0; k < 30 && ps->particles_alive() < kParticles; ++k) ps->update(kDt);
        systems.push_back(std::move(ps));
    }
    long alive = 0;
    for (auto& ps : systems) alive += ps->particles_alive();

    const double update_ms = ms_per_frame([&] {
        for (auto& ps : systems) ps->update(kDt);
    });
    const double draw_ms = ms_per_frame([&] {
        e->gfx_begin_scene(0);
        for (auto& ps : systems) ps->render();
        e->gfx_end_scene();
    });

    // The floor: the same number of points moved plainly, and the same number of quads drawn directly.
    std::vector<Point> points(size_t(kSystems) * kParticles);
    for (size_t i = 0; i < points.size(); ++i) points[i] = {float(i % 800), float(i % 600), 0.5f, -1};
    const double floor_update_ms = ms_per_frame([&] {
        for (Point& p : points) {
            p.vy += 2 * kDt;
            p.x += p.vx;
            p.y += p.vy;
        }
    });
    const double floor_draw_ms = ms_per_frame([&] {
        e->gfx_begin_scene(0);
        Engine::Quad q;
        q.tex = tex;
        for (const Point& p : points) {
            const float x = std::fmod(std::fabs(p.x), 800.0f), y = std::fmod(std::fabs(p.y), 600.0f);
            q.v[0] = {x, y, 0.5f, 0xFFFFFFFF, 0, 0};
            q.v[1] = {x + 8, y, 0.5f, 0xFFFFFFFF, 1, 0};
            q.v[2] = {x + 8, y + 8, 0.5f, 0xFFFFFFFF, 1, 1};
            q.v[3] = {x, y + 8, 0.5f, 0xFFFFFFFF, 0, 1};
            e->gfx_render_quad(&q);
        }
        e->gfx_end_scene();
    });
    std::printf("%-8s %3d systems, %6ld particles: update %7.2f ms/frame, draw %7.2f ms/frame\n", backend,
                kSystems, alive, update_ms, draw_ms);
    std::printf("%-8s floor, %6zu points:          move   %7.2f ms/frame, draw %7.2f ms/frame\n", backend,
                points.size(), floor_update_ms, floor_draw_ms);

    systems.clear();
    e->texture_free(tex);
    e->system_shutdown();
    e->release();
    std::filesystem::remove_all(dir);
}
} // namespace

int main() {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    run("headless", false);
    run("sdl-gl", true);
    return 0;
}
