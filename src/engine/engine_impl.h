// Inside the engine: the one `Engine` object with its handle tables, and the video and
// audio drivers the backends plug in. Only the engine's own sources include this.
#pragma once

#include "engine/engine.h"
#include "engine/engine_backend.h"
#include "engine/input_translate.h"
#include "engine/mersenne_twister.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Bytes whose growth leaves the new ones as they are: a decoder writes every byte of the picture, so
// a 32 MB atlas is not first filled with zeros only to be overwritten.
template <class T> struct UnfilledAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UnfilledAllocator<U>; };
    UnfilledAllocator() = default;
    template <class U> UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using PixelBytes = std::vector<uint8_t, UnfilledAllocator<uint8_t>>;

class PngRows;

struct TextureRec {
    int width = 0, height = 0;
    PixelBytes pixels;  // RGBA rows from the top, until the video driver takes them
    HTARGET target = 0; // set for a render target's texture
    uint32_t gl = 0;    // sdl-gl texture name
    // A page decoded as far down as something shows it (sdl-gl): the rows above `rows_ready` are on the
    // GPU, the rest still in the file; `rows_wanted` were asked for before the window existed.
    std::shared_ptr<PngRows> rows;
    int rows_ready = 0, rows_wanted = 0;
    // The rows the GPU keeps room for (sdl-gl): such a page is given room only for the rows asked for
    // before the window existed, and for all of them once more are asked for.
    int gl_rows = 0;
    std::string file;
    // The file of a picture loaded before the window existed (sdl-gl), kept until it is decoded while the
    // window is made.
    std::vector<uint8_t> encoded;
    // The rows from `rows_ready` down of a page decoded as far as it was shown before the window existed,
    // decoded while the window was made, until the GPU takes them.
    PixelBytes top_rows;
};

struct TargetRec {
    int width = 0, height = 0;
    bool zbuffer = false;
    HTEXTURE tex = 0;
    uint32_t fbo = 0, depth = 0; // sdl-gl
};

struct SoundRec {
    int channels = 1; // 1 or 2
    int rate = 44100;
    std::vector<int16_t> samples; // interleaved
    double length = 0;            // seconds at pitch 1
    uint32_t al_buffer = 0;
};

struct ChannelRec {
    HEFFECT sound = 0;
    int volume = 100;
    int pan = 0;
    float pitch = 1;
    bool loop = false;
    bool stopped = false;
    double started = 0;     // engine time when (re)timed
    double position = 0;    // seconds of sound already played at `started`
    uint32_t al_source = 0; // the voice playing it, 0 when it plays silently by time
    uint64_t voice = 0;     // the driver's tag of this use of the voice
};

class EngineImpl;

// One frame's drawing calls as the headless engine keeps them. A run of triples handed in one call
// keeps only its vertices and is spelled out into its single triples when the calls are read: a frame
// with thousands of shadows is rarely read, and its vertices are half the bytes of the calls.
class CallRecord {
  public:
    void add(const EngineCall& call) {
        m_calls.push_back(call);
        m_read_ready = false;
    }
    void add_triples(const Engine::Vertex* v, int count, HTEXTURE tex, int blend);
    void clear();
    // The calls in the order they came, every triple of a run as a call of its own.
    const std::vector<EngineCall>& calls() const;

  private:
    struct Run {
        size_t at;    // the number of calls before it
        size_t first; // its first vertex
        int count;    // its triples
        HTEXTURE tex;
        int blend;
    };
    std::vector<EngineCall> m_calls;
    std::vector<Run> m_runs;
    std::vector<Engine::Vertex> m_vertices;
    mutable std::vector<EngineCall> m_read;
    mutable bool m_read_ready = false;
};

class VideoDriver {
  public:
    virtual ~VideoDriver() = default;
    virtual bool init() = 0;
    virtual void shutdown() = 0;
    virtual int window_id() { return 0; }
    // Reads pending platform events into the engine's queue; false when the window was closed.
    virtual bool pump_events() { return true; }
    virtual void set_mouse_pos(float x, float y) {}
    virtual bool begin_scene(HTARGET target) = 0;
    virtual void end_scene() = 0;
    virtual void clear(uint32_t color) = 0;
    virtual void line(float x1, float y1, float x2, float y2, uint32_t color, float z) = 0;
    virtual void triple(const Engine::Triple& t) = 0;
    // `count` triangles from `v` (three vertices each) with one texture and blend mode, as that many
    // triple calls.
    virtual void triples(const Engine::Vertex* v, int count, HTEXTURE tex, int blend) = 0;
    virtual void quad(const Engine::Quad& q) = 0;
    virtual void texture_added(HTEXTURE h, TextureRec& t) {}
    virtual void texture_removed(TextureRec& t) {}
    // Rows y .. y + count - 1 of a texture the driver already has, RGBA from the top.
    virtual void texture_rows(TextureRec& t, int y, int count, const uint8_t* rgba) {}
    virtual bool target_added(HTARGET h, TargetRec& t, TextureRec& tex) { return true; }
    virtual void target_removed(TargetRec& t) {}
    virtual bool read_pixels(HTARGET target, std::vector<uint32_t>& argb, int& w, int& h) { return false; }
    virtual int frame_batches() { return 0; }
};

class AudioDriver {
  public:
    virtual ~AudioDriver() = default;
    virtual void sound_added(SoundRec& s) {}
    virtual void sound_removed(SoundRec& s) {}
    // False when the channel could not get a voice (it then plays silently by time).
    virtual bool play(ChannelRec& c, const SoundRec& s) { return false; }
    virtual void update(ChannelRec& c) {} // volume, pan or pitch changed
    virtual void stop(ChannelRec& c) {}
    // -1: the driver does not know (timed), 0 ended, 1 playing.
    virtual int playing(ChannelRec& c) { return -1; }
    virtual const char* mode() const { return "silent"; }
    virtual bool render(int frames, std::vector<int16_t>& out) { return false; }
};

std::unique_ptr<VideoDriver> make_headless_video(EngineImpl& e);
std::unique_ptr<VideoDriver> make_gl_video(EngineImpl& e);
// Null (with a log line) when no device opens.
std::unique_ptr<AudioDriver> make_openal_audio(EngineImpl& e, int loopback_rate);

class EngineImpl final : public Engine {
  public:
    EngineImpl();
    ~EngineImpl() override;

    void add_ref() { ++m_refs; }

    void release() override;
    bool system_initiate() override;
    void system_shutdown() override;
    bool system_start() override;
    void system_set_state(int state, Callback value) override;
    void system_set_state(int state, int value) override;
    void system_set_state(int state, const char* value) override;
    int system_get_state(int state) override;
    void system_log(const char* format, ...) override __attribute__((format(printf, 2, 3)));

    void* resource_load(const char* filename, uint32_t* size) override;
    void resource_free(void* data) override;

    void random_seed(int seed) override;
    int random_int(int min, int max) override;
    float random_float(float min, float max) override;
    void random_floats(const float (*ranges)[2], float* out, int count) override;
    float timer_get_delta() override;

    HEFFECT effect_load(const char* filename, uint32_t size) override;
    void effect_free(HEFFECT eff) override;
    HMUSIC music_load(const char* filename, uint32_t size) override;
    void music_free(HMUSIC mus) override;
    HSTREAM stream_load(const char* filename, uint32_t size) override;
    void stream_free(HSTREAM stream) override;
    HCHANNEL effect_play_ex(HEFFECT eff, int volume, int pan, float pitch, bool loop) override;
    void channel_set_panning(HCHANNEL chn, int pan) override;
    void channel_set_volume(HCHANNEL chn, int volume) override;
    void channel_set_pitch(HCHANNEL chn, float pitch) override;
    void channel_stop(HCHANNEL chn) override;
    bool channel_is_playing(HCHANNEL chn) override;

    void input_set_mouse_pos(float x, float y) override;
    const char* input_get_key_name(int key) override;
    bool input_get_event(InputEvent* event) override;

    bool gfx_begin_scene(HTARGET target) override;
    void gfx_end_scene() override;
    void gfx_clear(uint32_t color) override;
    void gfx_render_line(float x1, float y1, float x2, float y2, uint32_t color, float z) override;
    void gfx_render_triple(const Triple* triple) override;
    void gfx_render_triples(const Vertex* v, int count, HTEXTURE tex, int blend) override;
    void gfx_render_quad(const Quad* quad) override;

    HTARGET target_create(int width, int height, bool zbuffer) override;
    void target_free(HTARGET target) override;
    HTEXTURE target_get_texture(HTARGET target) override;

    HTEXTURE texture_load(const char* filename, uint32_t size) override;
    void texture_free(HTEXTURE tex) override;
    int texture_get_width(HTEXTURE tex, bool original) override;
    int texture_get_height(HTEXTURE tex, bool original) override;
    // Decodes and hands to the video driver the rows of a page down to `rows` (all of them past its
    // height); before the window exists they are only noted.
    void texture_rows_needed(HTEXTURE tex, int rows);
    // Pages not yet decoded to their last row.
    int m_partial_textures = 0;

    // Shared with the drivers.
    double now() const; // engine time in seconds: simulated (headless) or the platform clock
    void queue_event(const InputEvent& e) { m_events.push_back(e); }
    std::deque<InputEvent>& events() { return m_events; }
    InputTranslator& input() { return m_input; }
    void focus_changed(bool gained);
    void log_line(const char* text);
    bool headless() const { return m_backend == EngineBackend::Headless; }
    // The clock steps by the fixed step each frame (headless, or a test's fixed-step run on sdl-gl).
    bool simulated() const { return headless() || m_fixed_steps; }
    // Whether drawing calls go anywhere: a window or a target, or headless the call records.
    bool m_draws = true;
    // Lines, triples and quads handed in while nothing is drawn (and dropped at once).
    uint64_t m_unseen_calls = 0;
    int screen_width() const { return m_width; }
    int screen_height() const { return m_height; }
    bool windowed() const { return m_windowed; }
    const std::string& title() const { return m_title; }
    std::unordered_map<HTEXTURE, TextureRec>& textures() { return m_textures; }
    std::unordered_map<HTARGET, TargetRec>& targets() { return m_targets; }
    TextureRec* texture(HTEXTURE h);
    TargetRec* target(HTARGET h);
    void record(const EngineCall& call);
    void end_frame();

    EngineStats m_stats;
    CallRecord m_calls, m_last_calls;
    float m_fixed_step = 1.0f / 60.0f;
    double m_sim_time = 0;
    VideoDriver* video() { return m_video.get(); }
    AudioDriver* audio() { return m_audio.get(); }

  private:
    HEFFECT sound_load(const char* filename, uint32_t size, const char* what);
    void sound_free(HEFFECT h);
    ChannelRec* channel(HCHANNEL h);
    bool channel_alive(ChannelRec& c);
    void retime(ChannelRec& c);

    int m_refs = 1;
    bool m_initiated = false, m_in_loop = false, m_in_scene = false;
    HTARGET m_scene_target = 0;
    EngineBackend m_backend = EngineBackend::SdlGl;
    bool m_fixed_steps = false;
    Callback m_frame = nullptr, m_focus_gain = nullptr, m_focus_lost = nullptr;
    std::string m_title = "Zarvoleth", m_log_name;
    FILE* m_log = nullptr;
    int m_width = 800, m_height = 600, m_bpp = 32, m_icon = 0;
    bool m_windowed = true;
    int m_state12 = 0, m_state23 = 0;
    MersenneTwister m_rng;
    double m_last_frame = 0;
    float m_delta = 0;
    uint64_t m_next_handle = 1;
    std::unordered_map<HTEXTURE, TextureRec> m_textures;
    std::unordered_map<HTARGET, TargetRec> m_targets;
    std::unordered_map<HEFFECT, SoundRec> m_sounds;
    std::unordered_map<HCHANNEL, ChannelRec> m_channels;
    std::deque<InputEvent> m_events;
    InputTranslator m_input;
    std::unique_ptr<VideoDriver> m_video;
    std::unique_ptr<AudioDriver> m_audio;
    std::string m_key_name;
};

EngineImpl* engine_impl();

// The loopback rate a test asked for the next system_initiate (0: a real device); asking clears it.
int engine_take_audio_loopback_rate();
