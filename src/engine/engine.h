// The 2D engine interface the game draws, plays sound, reads input and keeps time through.
// One reference-counted object; `engine_create` hands out the same one on every call.
#pragma once

#include <cstdint>

// Handles are opaque numbers; 0 means "none".
using HTEXTURE = uint64_t;
using HTARGET = uint64_t;
using HEFFECT = uint64_t;
using HMUSIC = uint64_t;
using HSTREAM = uint64_t;
using HCHANNEL = uint64_t;

// Blend mode bits of quads and triples.
enum : int {
    BLEND_COLORADD = 1,   // set: vertex colour is added to the texel; clear: multiplied
    BLEND_ALPHABLEND = 2, // set: alpha blending; clear: additive
    BLEND_ZWRITE = 4,     // set: writes z
    BLEND_DEFAULT = BLEND_ALPHABLEND,
};

// State ids of `Engine::system_set_state` / `system_get_state`.
enum EngineState : int {
    ENGINE_FRAMEFUNC = 1, // bool (*)(): frame callback, returns true to stop the loop
    ENGINE_FOCUSLOSTFUNC = 2,
    ENGINE_FOCUSGAINFUNC = 3,
    ENGINE_ICON = 6,  // resource id of the window icon
    ENGINE_TITLE = 7, // window title text
    ENGINE_SCREENWIDTH = 8,
    ENGINE_SCREENHEIGHT = 9,
    ENGINE_SCREENBPP = 10,
    ENGINE_WINDOWED = 11,
    ENGINE_STATE12 = 12, // accepted; no effect here
    ENGINE_LOGFILE = 16, // file name of the engine's own log
    ENGINE_STATE23 = 23, // accepted; no effect here
    ENGINE_HWND = 26,    // window handle (get only)
};

// Event types of `InputEvent::type`.
enum : int {
    INPUT_KEYDOWN = 1,
    INPUT_KEYUP = 2,
    INPUT_MBUTTONDOWN = 3,
    INPUT_MBUTTONUP = 4,
    INPUT_MOUSEMOVE = 5,
    INPUT_MOUSEWHEEL = 6,
};

// Bits of `InputEvent::flags`: the modifier and lock keys held with the event, and key repeat.
enum : int {
    INPUT_FLAG_SHIFT = 1,
    INPUT_FLAG_CTRL = 2,
    INPUT_FLAG_ALT = 4,
    INPUT_FLAG_CAPSLOCK = 8,
    INPUT_FLAG_SCROLLLOCK = 16,
    INPUT_FLAG_NUMLOCK = 32,
    INPUT_FLAG_REPEAT = 64,
};

// One input event: key is a Windows virtual-key code (1 / 2 for the left / right
// mouse button), chr the typed character as a Windows-1251 byte.
struct InputEvent {
    int type = 0;
    int key = 0;
    int flags = 0;
    int chr = 0;
    int wheel = 0;
    float x = 0;
    float y = 0;
};

class Engine {
  public:
    struct Vertex {
        float x = 0, y = 0, z = 0;
        uint32_t col = 0xFFFFFFFF;
        float tx = 0, ty = 0;
    };
    // Vertices: top left, top right, bottom right, bottom left.
    struct Quad {
        Vertex v[4];
        HTEXTURE tex = 0;
        int blend = BLEND_DEFAULT;
    };
    struct Triple {
        Vertex v[3];
        HTEXTURE tex = 0;
        int blend = BLEND_DEFAULT;
    };
    using Callback = bool (*)();

    virtual void release() = 0;
    virtual bool system_initiate() = 0;
    virtual void system_shutdown() = 0;
    virtual bool system_start() = 0;

    virtual void system_set_state(int state, Callback value) = 0;
    virtual void system_set_state(int state, int value) = 0;
    virtual void system_set_state(int state, const char* value) = 0;
    void system_set_state(int state, bool value) { system_set_state(state, value ? 1 : 0); }
    virtual int system_get_state(int state) = 0;
    virtual void system_log(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;

    // The whole file in memory (freed with resource_free), or null.
    virtual void* resource_load(const char* filename, uint32_t* size = nullptr) = 0;
    virtual void resource_free(void* data) = 0;

    virtual void random_seed(int seed) = 0;
    virtual int random_int(int min, int max) = 0; // both ends included
    virtual float random_float(float min, float max) = 0;
    // Draws count values, one after another, as count calls of random_float would: the i-th in
    // ranges[i][0] .. ranges[i][1]. One call for a particle's dozen and a half values.
    virtual void random_floats(const float (*ranges)[2], float* out, int count) = 0;

    virtual float timer_get_delta() = 0; // seconds since the last frame

    virtual HEFFECT effect_load(const char* filename, uint32_t size = 0) = 0;
    virtual void effect_free(HEFFECT eff) = 0;
    virtual HMUSIC music_load(const char* filename, uint32_t size = 0) = 0;
    virtual void music_free(HMUSIC mus) = 0;
    virtual HSTREAM stream_load(const char* filename, uint32_t size = 0) = 0;
    virtual void stream_free(HSTREAM stream) = 0;

    // volume 0..100, pan -100..100, pitch 1 = normal.
    virtual HCHANNEL effect_play_ex(HEFFECT eff, int volume = 100, int pan = 0, float pitch = 1.0f,
                                    bool loop = false) = 0;
    virtual void channel_set_panning(HCHANNEL chn, int pan) = 0;
    virtual void channel_set_volume(HCHANNEL chn, int volume) = 0;
    virtual void channel_set_pitch(HCHANNEL chn, float pitch) = 0;
    virtual void channel_stop(HCHANNEL chn) = 0;
    virtual bool channel_is_playing(HCHANNEL chn) = 0;

    virtual void input_set_mouse_pos(float x, float y) = 0;
    virtual const char* input_get_key_name(int key) = 0; // codes 0..123
    virtual bool input_get_event(InputEvent* event) = 0; // false when none waits

    virtual bool gfx_begin_scene(HTARGET target = 0) = 0; // a target is not cleared
    virtual void gfx_end_scene() = 0;
    virtual void gfx_clear(uint32_t color) = 0;
    virtual void gfx_render_line(float x1, float y1, float x2, float y2, uint32_t color = 0xFFFFFFFF,
                                 float z = 0.5f) = 0;
    virtual void gfx_render_triple(const Triple* triple) = 0;
    // `count` triangles of three vertices each, one after another from `v`, all with one texture and
    // blend mode: drawn as that many gfx_render_triple calls in a row would draw them, for one call.
    virtual void gfx_render_triples(const Vertex* v, int count, HTEXTURE tex = 0,
                                    int blend = BLEND_DEFAULT) = 0;
    virtual void gfx_render_quad(const Quad* quad) = 0;

    virtual HTARGET target_create(int width, int height, bool zbuffer) = 0;
    virtual void target_free(HTARGET target) = 0;
    virtual HTEXTURE target_get_texture(HTARGET target) = 0;

    virtual HTEXTURE texture_load(const char* filename, uint32_t size = 0) = 0;
    virtual void texture_free(HTEXTURE tex) = 0;
    virtual int texture_get_width(HTEXTURE tex, bool original = false) = 0;
    virtual int texture_get_height(HTEXTURE tex, bool original = false) = 0;

  protected:
    virtual ~Engine() = default;
};

constexpr int ENGINE_VERSION = 0x152;

// The engine, with one more reference; null when the version is not 0x152. Objects that keep the
// engine for their lifetime take their reference here and release it when they go.
Engine* engine_create(int version);

// The engine while one exists (set by its creation, cleared when the last reference goes): the one
// way the game reaches the engine for a call.
extern Engine* g_engine;
