// The program's entry. Until the application object takes over, it starts the engine and
// draws a test picture, which proves the engine, the options and the screenshot work.
#include "engine/engine_backend.h"

namespace {
Engine* g_demo_engine = nullptr;

bool demo_frame() {
    Engine* e = g_demo_engine;
    e->gfx_begin_scene(0);
    e->gfx_clear(0xFF203040);
    static float t = 0;
    t += e->timer_get_delta();
    for (int i = 0; i < 4; ++i) {
        float x = 100.0f + 150.0f * float(i), y = 250.0f + 50.0f * float(i % 2);
        Engine::Quad q;
        uint32_t col = i == 0 ? 0xFFFF4040 : i == 1 ? 0xFF40FF40 : i == 2 ? 0x804040FF : 0xFFFFFF40;
        q.v[0] = {x, y, 0.5f, col, 0, 0};
        q.v[1] = {x + 100, y, 0.5f, col, 1, 0};
        q.v[2] = {x + 100, y + 100, 0.5f, col, 1, 1};
        q.v[3] = {x, y + 100, 0.5f, col, 0, 1};
        q.blend = i == 3 ? 0 : BLEND_ALPHABLEND;
        e->gfx_render_quad(&q);
    }
    e->gfx_end_scene();
    return false;
}
} // namespace

int main(int argc, char** argv) {
    if (!engine_parse_options(argc, argv)) return 2;
    g_demo_engine = engine_create(ENGINE_VERSION);
    g_demo_engine->system_set_state(ENGINE_FRAMEFUNC, &demo_frame);
    g_demo_engine->system_set_state(ENGINE_TITLE, "ZARVOLETH v.1.004");
    g_demo_engine->system_set_state(ENGINE_LOGFILE, "engine.log");
    if (g_demo_engine->system_initiate()) g_demo_engine->system_start();
    g_demo_engine->system_shutdown();
    g_demo_engine->release();
    return 0;
}
