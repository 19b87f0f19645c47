// What drivers, tests and benchmarks read from or feed into the running engine: drawing records and
// statistics, pushed input, pixels and screenshots, the sound loopback, and a scoped headless engine.
#include "engine/engine_backend.h"
#include "engine/engine_draws.h"
#include "engine/engine_impl.h"
#include "engine/engine_unseen.h"
#include "engine/input_translate.h"
#include "engine/media_decode.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

namespace {
// Holds a request from engine_use_audio_loopback() until engine_take_audio_loopback_rate()
// collects it; 0 means there is none.
int g_loopback_rate = 0;
// engine_last_frame_calls() returns a reference, so the empty answer needs an object that outlives
// the call.
const std::vector<EngineCall> g_no_calls;
bool g_keep_headless_calls = true;
} // namespace

// Without an engine the answer is true; only an existing engine with m_draws off gives false.
bool engine_draws() {
    const EngineImpl* e = engine_impl();
    return !e || e->m_draws;
}

uint64_t engine_unseen_calls() {
    const EngineImpl* e = engine_impl();
    return e ? e->m_unseen_calls : 0;
}

void engine_keep_headless_calls(bool keep) {
    g_keep_headless_calls = keep;
}

bool engine_keeps_headless_calls() {
    return g_keep_headless_calls;
}

// The option is written even with no engine. A running headless engine keeps its m_draws as it is,
// so skip = false does not switch drawing on there.
void engine_skip_drawing(bool skip) {
    engine_options().skip_drawing = skip;
    if (EngineImpl* e = engine_impl(); e && !e->headless()) e->m_draws = !skip;
}

bool engine_skips_drawing() {
    return engine_options().skip_drawing;
}

// Reading clears the request: after engine_use_audio_loopback(44100) the first call gives 44100
// and the second 0.
int engine_take_audio_loopback_rate() {
    const int rate = g_loopback_rate;
    g_loopback_rate = 0;
    return rate;
}

// Equal counts are settled first, so the loop's index suits both calls. Coordinates are compared
// exactly, with no tolerance.
bool operator==(const EngineCall& a, const EngineCall& b) {
    if (a.kind != b.kind || a.target != b.target || a.tex != b.tex || a.blend != b.blend ||
        a.color != b.color || a.count != b.count)
        return false;
    for (int i = 0; i < a.count; ++i) {
        const Engine::Vertex &p = a.v[i], &q = b.v[i];
        if (p.x != q.x || p.y != q.y || p.z != q.z || p.col != q.col || p.tx != q.tx || p.ty != q.ty)
            return false;
    }
    return true;
}

EngineStats engine_stats() {
    const EngineImpl* e = engine_impl();
    return e ? e->m_stats : EngineStats{};
}

const std::vector<EngineCall>& engine_last_frame_calls() {
    const EngineImpl* e = engine_impl();
    return e ? e->m_last_calls.calls() : g_no_calls;
}

void engine_push_event(const InputEvent& event) {
    if (EngineImpl* e = engine_impl()) e->queue_event(event);
}

namespace {
// A headless engine gets the event translated at once into its event list. Otherwise it joins
// SDL's queue and takes effect when the video driver next pumps events.
void push_window_event(SDL_Event& ev) {
    EngineImpl* e = engine_impl();
    if (!e) return;
    if (e->headless()) {
        e->input().translate(ev, e->events());
        return;
    }
    ev.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&ev);
}
} // namespace

void engine_push_key(int vk, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.scancode = SDL_Scancode(scancode_from_vk(vk));
    ev.key.keysym.sym = SDL_GetKeyFromScancode(ev.key.keysym.scancode);
    // The modifier keys the hand holds, as the keyboard reports them with every key.
    static Uint16 held = 0;
    // Keys other than these three give bit 0 and leave held alone. Pushing 0x10 down and then 0x41
    // sends the second with KMOD_LSHIFT, until 0x10 is pushed up. held outlives the engine, so a
    // test should release what it pressed.
    const Uint16 bit = vk == 0x10 ? KMOD_LSHIFT : vk == 0x11 ? KMOD_LCTRL : vk == 0x12 ? KMOD_LALT : 0;
    held = down ? Uint16(held | bit) : Uint16(held & ~bit);
    ev.key.keysym.mod = held;
    push_window_event(ev);
}

void engine_push_text(const char* utf8) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    // Null counts as empty text. The limit is in bytes, not characters, and one byte is kept for
    // the terminator, so longer text needs several calls.
    std::strncpy(ev.text.text, utf8 ? utf8 : "", sizeof ev.text.text - 1);
    push_window_event(ev);
}

void engine_push_mouse_motion(int dx, int dy) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.xrel = dx;
    ev.motion.yrel = dy;
    push_window_event(ev);
}

void engine_push_mouse_button(int button, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // Only 2 means the right button; every other number is sent as the left.
    ev.button.button = Uint8(button == 2 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
    ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    push_window_event(ev);
}

void engine_push_mouse_wheel(int steps) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.y = steps;
    ev.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push_window_event(ev);
}

// Needs a running engine; without one, or with a step that is not positive, the call changes
// nothing.
void engine_set_fixed_step(float seconds) {
    EngineImpl* e = engine_impl();
    if (e && seconds > 0) e->m_fixed_step = seconds;
}

double engine_headless_time() {
    const EngineImpl* e = engine_impl();
    return e ? e->m_sim_time : 0.0;
}

// With no engine or no video driver, argb, width and height are left untouched.
bool engine_read_pixels(HTARGET target, std::vector<uint32_t>& argb, int& width, int& height) {
    EngineImpl* e = engine_impl();
    if (!e || !e->video()) return false;
    return e->video()->read_pixels(target, argb, width, height);
}

bool engine_write_screenshot(const char* filename) {
    std::vector<uint32_t> argb;
    int w = 0, h = 0;
    if (!engine_read_pixels(0, argb, w, h)) return false;
    std::vector<uint8_t> rgba(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        uint32_t c = argb[i];
        // Unpacks ARGB words into the R, G, B, A byte order: 0x80FF4020 becomes 255, 64, 32, 255,
        // its own alpha dropped.
        rgba[i * 4 + 0] = uint8_t(c >> 16);
        rgba[i * 4 + 1] = uint8_t(c >> 8);
        rgba[i * 4 + 2] = uint8_t(c);
        rgba[i * 4 + 3] = 255; // the screen is opaque
    }
    return write_png(filename, w, h, rgba.data());
}

const char* engine_audio_mode() {
    EngineImpl* e = engine_impl();
    if (!e || !e->audio()) return "silent";
    return e->audio()->mode();
}

// Only records the rate, so it must come before the request is collected. A rate of 0 withdraws an
// earlier request.
bool engine_use_audio_loopback(int sample_rate) {
    g_loopback_rate = sample_rate;
    return sample_rate > 0;
}

bool engine_render_audio(int frames, std::vector<int16_t>& out) {
    EngineImpl* e = engine_impl();
    if (!e || !e->audio()) return false;
    return e->audio()->render(frames, out);
}

// The options are copied before anything else runs, so the destructor can put them back. The seed
// is set before system_initiate(), so start-up already runs with it.
HeadlessEngineScope::HeadlessEngineScope(uint32_t seed) : m_saved(engine_options()) {
    engine_select_backend(EngineBackend::Headless);
    m_engine = engine_create(ENGINE_VERSION);
    m_engine->random_seed(int(seed));
    m_engine->system_initiate();
}

// The engine is released before the options return, so it ends under those it ran with. The forced
// backend is not part of EngineOptions: Headless stays selected until engine_select_backend()
// names another.
HeadlessEngineScope::~HeadlessEngineScope() {
    if (m_engine) m_engine->release();
    engine_options() = m_saved;
}
