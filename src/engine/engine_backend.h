// Driver-side access to the engine: program options, backend choice, and what tests and
// benchmarks read or feed (headless call records, pushed input, pixels, frame statistics).
// The game itself uses only engine.h.
#pragma once

#include "engine/engine.h"

#include <cstdint>
#include <string>
#include <vector>

enum class EngineBackend { SdlGl, Headless };

struct EngineOptions {
    bool headless = false;  // --headless
    int frames = 0;         // --frames N: the frame loop ends after N frames (0: no limit)
    std::string screenshot; // --screenshot FILE: the last frame as PNG
    bool seed_fixed = false;
    uint32_t seed = 0; // --seed N: fixes the generator; the game's own re-seeding is then ignored
    bool help = false; // --help: the program prints ENGINE_USAGE and ends
    // sdl-gl: the clock steps by the fixed step each frame, as the headless one does, not by the wall
    // clock (a test's picture run then plays as its headless run, whatever the machine's speed).
    bool fixed_steps = false;
    // sdl-gl: the frames are not drawn (engine_skip_drawing).
    bool skip_drawing = false;

    bool screenshot_written = false; // set by the frame loop once the screenshot file is written
};

// The options' description that --help prints.
extern const char* const ENGINE_USAGE;

// The options in force (parsed, or set by a test).
EngineOptions& engine_options();

// Reads the program's options and ZARVOLETH_BACKEND. False (with a line on stderr) for an unknown
// option, an option without its value, an unknown backend name, or a screenshot asked of the
// headless backend.
bool engine_parse_options(int argc, char** argv);

// The backend the next system_initiate uses: --headless, else ZARVOLETH_BACKEND
// ("headless" or "sdl-gl"), else sdl-gl. A test may force one.
EngineBackend engine_selected_backend();
void engine_select_backend(EngineBackend backend);

// One drawing call as the headless backend records it.
struct EngineCall {
    enum Kind { BeginScene, EndScene, Clear, Line, Triple, Quad };
    Kind kind = Clear;
    HTARGET target = 0;  // BeginScene: the target (0 the screen)
    HTEXTURE tex = 0;    // Triple, Quad
    int blend = 0;       // Triple, Quad
    uint32_t color = 0;  // Clear, Line
    int count = 0;       // vertices used in v: Line 2, Triple 3, Quad 4
    Engine::Vertex v[4]; // Line: the two end points (z in v[0].z)
};

bool operator==(const EngineCall& a, const EngineCall& b);

// Drawing statistics of the running engine.
struct EngineStats {
    uint64_t frames = 0; // frames completed by the loop
    uint64_t quads = 0;  // totals since the engine was made
    uint64_t triples = 0;
    uint64_t lines = 0;
    uint64_t batches = 0;       // GPU draw calls (sdl-gl) since the engine was made
    int last_frame_batches = 0; // GPU draw calls of the last completed frame
};

// Null when no engine exists. These never add a reference.
Engine* engine_instance();
EngineStats engine_stats();

// Headless: the calls of the last completed frame. A frame ends at each turn of the frame loop,
// or, outside the loop, when a scene on the screen ends.
const std::vector<EngineCall>& engine_last_frame_calls();

// Queues a game input event as it stands, past the window's translation (both backends).
void engine_push_event(const InputEvent& event);

// The player's hand as a real keyboard and mouse give it: each call makes the window event (SDL's) that
// the device sends. On the sdl-gl backend it joins SDL's own queue and is read with the window's events;
// on the headless backend it passes at once through the same translation into game events. A key is
// named by its virtual-key code and sends no text (a typed character is `engine_push_text` between the
// key's press and its release); a button is 1 (left) or 2 (right); motion is relative, in counts.
void engine_push_key(int vk, bool down);
void engine_push_text(const char* utf8);
void engine_push_mouse_motion(int dx, int dy);
void engine_push_mouse_button(int button, bool down);
void engine_push_mouse_wheel(int steps);

// Headless: the fixed step the timer advances by each frame (default 1/60 s).
void engine_set_fixed_step(float seconds);

// Headless time: seconds of simulated time (sum of fixed steps).
double engine_headless_time();

// sdl-gl: the pixels of a target (0: the screen picture), rows from the top, ARGB words.
// False on headless or an unknown target.
bool engine_read_pixels(HTARGET target, std::vector<uint32_t>& argb, int& width, int& height);

// Writes the screen picture as a PNG; false when there is none (headless) or writing failed.
bool engine_write_screenshot(const char* filename);

// Sound output: "openal" with a device, "loopback" when a test renders into memory,
// "silent" with no device or headless.
const char* engine_audio_mode();

// Tests: make the next system_initiate open OpenAL's loopback device (ALC_SOFT_loopback) at this
// rate, stereo 16-bit, instead of a real device. False when the loopback extension is missing.
bool engine_use_audio_loopback(int sample_rate);
// Renders `frames` stereo frames from the loopback device (interleaved L, R).
bool engine_render_audio(int frames, std::vector<int16_t>& out);

// Tests: a headless engine, initiated, for the life of the object. It holds one reference and
// releases it (shutting the engine down when it was the last); `engine_options()` is restored.
class HeadlessEngineScope {
  public:
    explicit HeadlessEngineScope(uint32_t seed = 1);
    ~HeadlessEngineScope();
    HeadlessEngineScope(const HeadlessEngineScope&) = delete;
    HeadlessEngineScope& operator=(const HeadlessEngineScope&) = delete;
    Engine* get() const { return m_engine; }
    Engine* operator->() const { return m_engine; }

  private:
    Engine* m_engine = nullptr;
    EngineOptions m_saved;
};
