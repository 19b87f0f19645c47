#include "engine/engine_impl.h"
#include "engine/engine_draws.h"

#include "engine/input_keys.h"
#include "engine/media_decode.h"
#include "engine/texture_rows.h"
#include "platform/clock.h"
#include "platform/game_path.h"
#include "platform/heap.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <atomic>
#include <sys/stat.h>
#include <system_error>
#include <thread>

Engine* g_engine = nullptr;

namespace {
EngineImpl* g_instance = nullptr;

// Data files written on Windows name their folders with '\'.
std::string file_name(const char* name) {
    std::string s = name ? name : "";
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// Pictures of at least this many bytes are decoded only as far down as something shows them: a
// page of sprites of which a screen shows its upper part (fonts and small pictures are read whole).
constexpr size_t PARTIAL_PAGE_BYTES = size_t(1) << 20;

// The largest sound file read: ten minutes of stereo music at a high Ogg rate stay well below it; a
// larger file is broken (junk after the stream) and would cost seconds at every load.
constexpr size_t MOST_SOUND_BYTES = size_t(32) << 20;

// The whole file, or false; `too_big` is set (and nothing read) for a file past `most` bytes.
bool read_file(const std::string& name, std::vector<uint8_t>& out, size_t most = SIZE_MAX,
               bool* too_big = nullptr) {
    note_file_open(name);
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return false;
    out.clear();
    struct stat st;
    if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode)) {
        if (uint64_t(st.st_size) > most) {
            if (too_big) *too_big = true;
            std::fclose(f);
            return false;
        }
        // Room for the whole file at once (a page of sprites is megabytes, read in 64 KB pieces).
        out.reserve(size_t(std::min<uint64_t>(uint64_t(st.st_size), uint64_t(64) << 20)));
    }
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // A file that grows while it is read (or is no regular file) stops at the same limit.
        if (out.size() + n > most) {
            if (too_big) *too_big = true;
            std::fclose(f);
            return false;
        }
        out.insert(out.end(), buf, buf + n);
    }
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}
// A large page's rows are decoded and handed to the driver this many bytes at a time.
constexpr size_t STRIP_BYTES = 256 << 10;

// A picture loaded before the window existed, decoded while the window and its GL context are made: the
// driver's start-up is mostly the loading of its libraries, on one core.
struct EarlyDecode {
    HTEXTURE handle = 0;
    std::vector<uint8_t> file; // taken from the texture, so a worker reads nothing the engine holds
    int width = 0, height = 0;
    // A large page's rows instead: `row_count` from its reader's next row, read in the strips the
    // engine reads them in later; `rows_read` of them are whole (a break stops the reader, which then
    // tells its error at the engine's next read).
    std::shared_ptr<PngRows> rows;
    int row_count = 0, rows_read = 0;
    PixelBytes pixels;
    std::string err;
    bool ok = false;
};

// Decodes the pictures on up to two threads of its own while the caller goes on; each decode writes only
// its own record. The destructor joins the threads and decodes on the caller's thread whatever no thread
// took (threads that could not start), so every record is complete once the object is gone. The bytes of
// a picture do not depend on the thread that decodes it.
class EarlyDecoder {
  public:
    explicit EarlyDecoder(std::vector<EarlyDecode>& jobs) : m_jobs(jobs) {
        const size_t threads = std::min<size_t>(jobs.size(), 2);
        try {
            for (size_t i = 0; i < threads; ++i) m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
        }
    }
    ~EarlyDecoder() {
        for (std::thread& t : m_threads) t.join();
        work();
    }
    EarlyDecoder(const EarlyDecoder&) = delete;
    EarlyDecoder& operator=(const EarlyDecoder&) = delete;

  private:
    void work() {
        for (size_t i; (i = m_next.fetch_add(1)) < m_jobs.size();) {
            EarlyDecode& job = m_jobs[i];
            if (job.rows) {
                read_rows(job);
                continue;
            }
            TextureRec out;
            job.ok = decode_image(job.file.data(), job.file.size(), false, out, job.err);
            if (job.ok && (out.width != job.width || out.height != job.height)) {
                job.ok = false;
                job.err = "the picture's size differs from its header's";
            }
            if (job.ok) job.pixels = std::move(out.pixels);
            std::vector<uint8_t>().swap(job.file);
        }
    }
    static void read_rows(EarlyDecode& job) {
        const size_t stride = size_t(job.width) * 4;
        const int strip = std::max(1, int(STRIP_BYTES / stride));
        job.pixels.resize(size_t(job.row_count) * stride);
        while (job.rows_read < job.row_count) {
            const int count = std::min(strip, job.row_count - job.rows_read);
            if (!job.rows->read(count, job.pixels.data() + size_t(job.rows_read) * stride, job.err)) break;
            job.rows_read += count;
        }
        job.pixels.resize(size_t(job.rows_read) * stride);
    }
    std::vector<EarlyDecode>& m_jobs;
    std::atomic<size_t> m_next{0};
    std::vector<std::thread> m_threads;
};

} // namespace

Engine* engine_instance() {
    return g_instance;
}

EngineImpl* engine_impl() {
    return g_instance;
}

Engine* engine_create(int version) {
    if (version != ENGINE_VERSION) return nullptr;
    if (g_instance) {
        g_instance->add_ref();
        return g_instance;
    }
    g_instance = new EngineImpl();
    g_engine = g_instance;
    return g_instance;
}

// ---------------------------------------------------------------------------------------------

EngineImpl::EngineImpl() {
    m_rng.seed(engine_options().seed_fixed ? engine_options().seed : 0x5EEDu);
}

EngineImpl::~EngineImpl() {
    system_shutdown();
    if (m_log) std::fclose(m_log);
    if (g_instance == this) g_instance = nullptr;
    if (g_engine == this) g_engine = nullptr;
}

void EngineImpl::release() {
    if (--m_refs <= 0) delete this;
}

double EngineImpl::now() const {
    return simulated() ? m_sim_time : clock_seconds();
}

void EngineImpl::log_line(const char* text) {
    if (!m_log) return;
    std::fprintf(m_log, "%s\n", text);
    std::fflush(m_log);
}

void EngineImpl::system_log(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    log_line(text);
}

bool EngineImpl::system_initiate() {
    if (m_initiated) return true;
    m_backend = engine_selected_backend();
    bool head = m_backend == EngineBackend::Headless;
    m_fixed_steps = engine_options().fixed_steps;
    system_log("Zarvoleth engine: starting, %s backend, %dx%d %s.", head ? "headless" : "sdl-gl", m_width,
               m_height, m_windowed ? "windowed" : "full screen");
    m_input = InputTranslator();
    m_input.set_mouse_pos(float(m_width) * 0.5f, float(m_height) * 0.5f);
    m_video = head ? make_headless_video(*this) : make_gl_video(*this);
    m_draws = head ? engine_keeps_headless_calls() : !engine_skips_drawing();
    // A software GL driver takes large blocks for every frame's vertices and bins and gives them back at
    // once; returned to the system each time, their pages fault in again on the next frame, which costs
    // more than the drawing of small sprites. The allocator keeps them (set before any thread starts).
    if (!head) heap_keep_freed_memory();
    // The pictures loaded so far are decoded while the window is made, and are whole before anything
    // reads them (the decoder is gone when the driver's start-up returns).
    std::vector<EarlyDecode> early;
    for (auto& [h, t] : m_textures)
        if (!t.encoded.empty() || (t.rows && t.rows_wanted > t.rows_ready && t.top_rows.empty())) {
            EarlyDecode& job = early.emplace_back();
            job.handle = h;
            job.width = t.width;
            job.height = t.height;
            job.file.swap(t.encoded);
            if (t.rows) {
                job.rows = t.rows;
                job.row_count = std::min(t.rows_wanted, t.height) - t.rows_ready;
            }
        }
    std::sort(early.begin(), early.end(),
              [](const EarlyDecode& a, const EarlyDecode& b) { return a.handle < b.handle; });
    bool video_ready;
    {
        EarlyDecoder decoder(early);
        video_ready = m_video->init();
    }
    for (EarlyDecode& job : early) {
        TextureRec& t = m_textures[job.handle];
        if (job.rows)
            t.top_rows = std::move(job.pixels);
        else if (job.ok)
            t.pixels = std::move(job.pixels);
        else // the texture stays clear
            system_log("ERROR: texture_load: \"%s\": %s.", t.file.c_str(), job.err.c_str());
    }
    if (!video_ready) {
        m_video.reset();
        system_log("ERROR: no display and no offscreen video driver: the engine cannot start.");
        std::fprintf(stderr,
                     "zarvoleth: no display and no offscreen video driver (try SDL_VIDEODRIVER=offscreen "
                     "or --headless)\n");
        return false;
    }
    const int loopback_rate = engine_take_audio_loopback_rate();
    if (!head) m_audio = make_openal_audio(*this, loopback_rate);
    if (!m_audio) m_audio = std::make_unique<AudioDriver>();
    for (auto& [h, s] : m_sounds) m_audio->sound_added(s);
    // Textures and targets made before the window existed get their GPU side now.
    for (auto& [h, t] : m_textures)
        if (!t.target) m_video->texture_added(h, t);
    for (auto& [h, t] : m_targets) m_video->target_added(h, t, m_textures[t.tex]);
    m_initiated = true;
    for (auto& [h, t] : m_textures)
        if (t.rows && t.rows_wanted > t.rows_ready) texture_rows_needed(h, t.rows_wanted);
    // Without a display (or in a test's fixed-step run) the game's clocks follow the frames' fixed steps:
    // a seeded run then does the same whatever the machine's load (the wind, the reaction gates and the
    // effects' budget read them).
    if (simulated()) clock_simulate();
    m_last_frame = now();
    system_log("Zarvoleth engine: started.");
    return true;
}

void EngineImpl::system_shutdown() {
    if (!m_initiated) return;
    for (auto& [h, c] : m_channels) m_audio->stop(c);
    m_channels.clear();
    for (auto& [h, s] : m_sounds) m_audio->sound_removed(s);
    for (auto& [h, t] : m_targets) m_video->target_removed(t);
    for (auto& [h, t] : m_textures)
        if (!t.target) m_video->texture_removed(t);
    m_audio.reset();
    m_video->shutdown();
    m_video.reset();
    if (simulated()) clock_follow_system();
    m_initiated = false;
    system_log("Zarvoleth engine: shut down.");
}

bool EngineImpl::system_start() {
    if (!m_initiated) {
        system_log("ERROR: system_start before system_initiate.");
        return false;
    }
    if (!m_frame) {
        system_log("ERROR: system_start without a frame function.");
        return false;
    }
    int limit = engine_options().frames;
    int done = 0;
    m_in_loop = true;
    m_last_frame = now();
    for (;;) {
        if (!m_video->pump_events()) {
            system_log("Zarvoleth engine: window closed.");
            break;
        }
        if (simulated()) {
            m_sim_time += m_fixed_step;
            m_delta = m_fixed_step;
            clock_advance(m_fixed_step);
        } else {
            // The first frame has no frame before it to measure from.
            double t = now();
            m_delta = done == 0 ? 0.0f : float(t - m_last_frame);
            m_last_frame = t;
        }
        bool stop = m_frame();
        ++done;
        end_frame();
        if (stop) break;
        if (limit > 0 && done >= limit) break;
    }
    m_in_loop = false;
    if (!engine_options().screenshot.empty()) {
        engine_options().screenshot_written = engine_write_screenshot(engine_options().screenshot.c_str());
        if (engine_options().screenshot_written)
            system_log("Zarvoleth engine: screenshot written to \"%s\".",
                       engine_options().screenshot.c_str());
        else
            system_log("Zarvoleth engine: no screenshot written to \"%s\".",
                       engine_options().screenshot.c_str());
    }
    return true;
}

void EngineImpl::end_frame() {
    m_stats.frames++;
    m_stats.last_frame_batches = m_video ? m_video->frame_batches() : 0;
    if (headless()) {
        std::swap(m_last_calls, m_calls);
        m_calls.clear();
    }
    // Drop the records of channels that have ended, so their voices return to the pool.
    for (auto it = m_channels.begin(); it != m_channels.end();) {
        if (!channel_alive(it->second)) {
            if (m_audio) m_audio->stop(it->second);
            it = m_channels.erase(it);
        } else {
            ++it;
        }
    }
}

void EngineImpl::focus_changed(bool gained) {
    Callback cb = gained ? m_focus_gain : m_focus_lost;
    if (cb) cb();
}

void EngineImpl::system_set_state(int state, Callback value) {
    switch (state) {
    case ENGINE_FRAMEFUNC:
        m_frame = value;
        break;
    case ENGINE_FOCUSLOSTFUNC:
        m_focus_lost = value;
        break;
    case ENGINE_FOCUSGAINFUNC:
        m_focus_gain = value;
        break;
    default:
        system_log("system_set_state: state %d takes no function.", state);
    }
}

void EngineImpl::system_set_state(int state, int value) {
    switch (state) {
    case ENGINE_ICON:
        m_icon = value;
        break;
    case ENGINE_SCREENWIDTH:
        if (!m_initiated && value >= 64 && value <= 16384) m_width = value;
        break;
    case ENGINE_SCREENHEIGHT:
        if (!m_initiated && value >= 64 && value <= 16384) m_height = value;
        break;
    case ENGINE_SCREENBPP:
        m_bpp = value;
        break;
    case ENGINE_WINDOWED:
        if (!m_initiated) m_windowed = value != 0;
        break;
    case ENGINE_STATE12:
        m_state12 = value;
        break;
    case ENGINE_STATE23:
        m_state23 = value;
        break;
    default:
        system_log("system_set_state: unknown state %d = %d.", state, value);
    }
}

void EngineImpl::system_set_state(int state, const char* value) {
    switch (state) {
    case ENGINE_TITLE:
        m_title = value ? value : "";
        break;
    case ENGINE_LOGFILE: {
        std::string name = file_name(value);
        if (m_log) std::fclose(m_log);
        m_log = nullptr;
        m_log_name = name;
        if (!name.empty()) m_log = std::fopen(name.c_str(), "w");
        break;
    }
    default:
        system_log("system_set_state: state %d takes no text.", state);
    }
}

int EngineImpl::system_get_state(int state) {
    switch (state) {
    case ENGINE_HWND:
        return m_video ? m_video->window_id() : 0;
    case ENGINE_SCREENWIDTH:
        return m_width;
    case ENGINE_SCREENHEIGHT:
        return m_height;
    case ENGINE_SCREENBPP:
        return m_bpp;
    case ENGINE_WINDOWED:
        return m_windowed ? 1 : 0;
    case ENGINE_ICON:
        return m_icon;
    case ENGINE_STATE12:
        return m_state12;
    case ENGINE_STATE23:
        return m_state23;
    default:
        return 0;
    }
}

void* EngineImpl::resource_load(const char* filename, uint32_t* size) {
    if (size) *size = 0;
    std::vector<uint8_t> data;
    std::string name = file_name(filename);
    if (name.empty() || !read_file(name, data)) {
        system_log("resource_load: can't open \"%s\".", name.c_str());
        return nullptr;
    }
    if (data.size() > 0x7fffffffu) {
        system_log("resource_load: \"%s\" is too large.", name.c_str());
        return nullptr;
    }
    // One spare zero byte, so text parsers may treat the block as a C string.
    auto* block = static_cast<uint8_t*>(std::malloc(data.size() + 1));
    if (!block) return nullptr;
    if (!data.empty()) std::memcpy(block, data.data(), data.size());
    block[data.size()] = 0;
    if (size) *size = uint32_t(data.size());
    return block;
}

void EngineImpl::resource_free(void* data) {
    std::free(data);
}

void EngineImpl::random_seed(int seed) {
    // A seed fixed on the command line holds for the whole run.
    if (engine_options().seed_fixed) return;
    m_rng.seed(uint32_t(seed));
}

int EngineImpl::random_int(int min, int max) {
    if (max < min) std::swap(min, max);
    uint64_t span = uint64_t(int64_t(max) - int64_t(min)) + 1;
    uint64_t r = uint64_t(m_rng()) * span >> 32;
    return int(int64_t(min) + int64_t(r));
}

namespace {
// A float in min .. max from one 32-bit draw.
inline float float_from(uint32_t draw, float min, float max) {
    double u = double(draw) / 4294967296.0;
    float v = float(double(min) + (double(max) - double(min)) * u);
    // Rounding to float may land on max; keep the draw below it as for the other values.
    if (max > min && v >= max) v = std::nextafter(max, min);
    return v;
}
} // namespace

float EngineImpl::random_float(float min, float max) {
    return float_from(m_rng(), min, max);
}

void EngineImpl::random_floats(const float (*ranges)[2], float* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = float_from(m_rng(), ranges[i][0], ranges[i][1]);
}

float EngineImpl::timer_get_delta() {
    return m_delta;
}

// --- sound ---------------------------------------------------------------------------------

HEFFECT EngineImpl::sound_load(const char* filename, uint32_t size, const char* what) {
    std::string name = file_name(filename);
    std::vector<uint8_t> data;
    bool too_big = false;
    if (name.empty() || !read_file(name, data, MOST_SOUND_BYTES, &too_big)) {
        if (too_big)
            system_log("ERROR: %s: \"%s\" is larger than %zu MB; not read.", what, name.c_str(),
                       MOST_SOUND_BYTES >> 20);
        else
            system_log("%s: can't open \"%s\".", what, name.c_str());
        return 0;
    }
    SoundRec s;
    std::string err;
    if (!decode_sound(data.data(), data.size(), s, err)) {
        system_log("ERROR: %s: \"%s\": %s.", what, name.c_str(), err.c_str());
        return 0;
    }
    HEFFECT h = m_next_handle++;
    SoundRec& rec = m_sounds[h] = std::move(s);
    if (m_audio) m_audio->sound_added(rec);
    return h;
}

void EngineImpl::sound_free(HEFFECT h) {
    auto it = m_sounds.find(h);
    if (it == m_sounds.end()) return;
    for (auto c = m_channels.begin(); c != m_channels.end();) {
        if (c->second.sound == h) {
            if (m_audio) m_audio->stop(c->second);
            c = m_channels.erase(c);
        } else {
            ++c;
        }
    }
    if (m_audio) m_audio->sound_removed(it->second);
    m_sounds.erase(it);
}

HEFFECT EngineImpl::effect_load(const char* filename, uint32_t size) {
    return sound_load(filename, size, "effect_load");
}
void EngineImpl::effect_free(HEFFECT eff) {
    sound_free(eff);
}
HMUSIC EngineImpl::music_load(const char* filename, uint32_t size) {
    return sound_load(filename, size, "music_load");
}
void EngineImpl::music_free(HMUSIC mus) {
    sound_free(mus);
}
HSTREAM EngineImpl::stream_load(const char* filename, uint32_t size) {
    return sound_load(filename, size, "stream_load");
}
void EngineImpl::stream_free(HSTREAM stream) {
    sound_free(stream);
}

ChannelRec* EngineImpl::channel(HCHANNEL h) {
    auto it = m_channels.find(h);
    return it == m_channels.end() ? nullptr : &it->second;
}

static float clamp_pitch(float p) {
    if (!(p == p)) return 1.0f;
    return std::clamp(p, 0.05f, 8.0f);
}

HCHANNEL EngineImpl::effect_play_ex(HEFFECT eff, int volume, int pan, float pitch, bool loop) {
    auto it = m_sounds.find(eff);
    if (it == m_sounds.end()) return 0;
    ChannelRec c;
    c.sound = eff;
    c.volume = std::clamp(volume, 0, 100);
    c.pan = std::clamp(pan, -100, 100);
    c.pitch = clamp_pitch(pitch);
    c.loop = loop;
    c.started = now();
    HCHANNEL h = m_next_handle++;
    ChannelRec& rec = m_channels[h] = c;
    if (m_audio) m_audio->play(rec, it->second);
    return h;
}

void EngineImpl::retime(ChannelRec& c) {
    double t = now();
    c.position += (t - c.started) * c.pitch;
    c.started = t;
}

bool EngineImpl::channel_alive(ChannelRec& c) {
    if (c.stopped) return false;
    int p = m_audio ? m_audio->playing(c) : -1;
    if (p >= 0) return p == 1;
    if (c.loop) return true;
    auto it = m_sounds.find(c.sound);
    if (it == m_sounds.end()) return false;
    return c.position + (now() - c.started) * c.pitch < it->second.length;
}

void EngineImpl::channel_set_panning(HCHANNEL chn, int pan) {
    if (ChannelRec* c = channel(chn)) {
        c->pan = std::clamp(pan, -100, 100);
        if (m_audio) m_audio->update(*c);
    }
}

void EngineImpl::channel_set_volume(HCHANNEL chn, int volume) {
    if (ChannelRec* c = channel(chn)) {
        c->volume = std::clamp(volume, 0, 100);
        if (m_audio) m_audio->update(*c);
    }
}

void EngineImpl::channel_set_pitch(HCHANNEL chn, float pitch) {
    if (ChannelRec* c = channel(chn)) {
        retime(*c);
        c->pitch = clamp_pitch(pitch);
        if (m_audio) m_audio->update(*c);
    }
}

void EngineImpl::channel_stop(HCHANNEL chn) {
    if (ChannelRec* c = channel(chn)) {
        if (m_audio) m_audio->stop(*c);
        c->stopped = true;
    }
}

bool EngineImpl::channel_is_playing(HCHANNEL chn) {
    ChannelRec* c = channel(chn);
    return c && channel_alive(*c);
}

// --- input ---------------------------------------------------------------------------------

void EngineImpl::input_set_mouse_pos(float x, float y) {
    m_input.set_mouse_pos(x, y);
    if (m_video) m_video->set_mouse_pos(x, y);
}

const char* EngineImpl::input_get_key_name(int key) {
    return vk_name(key);
}

bool EngineImpl::input_get_event(InputEvent* event) {
    if (m_events.empty() && m_video && !m_in_loop) m_video->pump_events();
    if (m_events.empty()) return false;
    if (event) *event = m_events.front();
    m_events.pop_front();
    return true;
}

// --- drawing -------------------------------------------------------------------------------

void CallRecord::add_triples(const Engine::Vertex* v, int count, HTEXTURE tex, int blend) {
    m_runs.push_back(Run{m_calls.size(), m_vertices.size(), count, tex, blend});
    m_vertices.insert(m_vertices.end(), v, v + 3 * size_t(count));
    m_read_ready = false;
}

void CallRecord::clear() {
    m_calls.clear();
    m_runs.clear();
    m_vertices.clear();
    m_read.clear();
    m_read_ready = false;
}

const std::vector<EngineCall>& CallRecord::calls() const {
    if (m_read_ready) return m_read;
    m_read.clear();
    m_read.reserve(m_calls.size() + m_vertices.size() / 3);
    size_t next = 0; // the next single call to copy
    for (const Run& run : m_runs) {
        m_read.insert(m_read.end(), m_calls.begin() + ptrdiff_t(next), m_calls.begin() + ptrdiff_t(run.at));
        next = run.at;
        for (int k = 0; k < run.count; ++k) {
            EngineCall c;
            c.kind = EngineCall::Triple;
            c.tex = run.tex;
            c.blend = run.blend;
            c.count = 3;
            for (int i = 0; i < 3; ++i) c.v[i] = m_vertices[run.first + 3 * size_t(k) + size_t(i)];
            m_read.push_back(c);
        }
    }
    m_read.insert(m_read.end(), m_calls.begin() + ptrdiff_t(next), m_calls.end());
    m_read_ready = true;
    return m_read;
}

void EngineImpl::record(const EngineCall& call) {
    if (headless()) m_calls.add(call);
}

bool EngineImpl::gfx_begin_scene(HTARGET target) {
    if (!m_initiated || m_in_scene) return false;
    if (target && !this->target(target)) {
        system_log("gfx_begin_scene: unknown target.");
        return false;
    }
    if (!m_video->begin_scene(target)) return false;
    m_in_scene = true;
    m_scene_target = target;
    EngineCall c;
    c.kind = EngineCall::BeginScene;
    c.target = target;
    record(c);
    return true;
}

void EngineImpl::gfx_end_scene() {
    if (!m_in_scene) return;
    m_video->end_scene();
    m_in_scene = false;
    EngineCall c;
    c.kind = EngineCall::EndScene;
    c.target = m_scene_target;
    record(c);
    if (!m_in_loop && m_scene_target == 0 && headless()) {
        std::swap(m_last_calls, m_calls);
        m_calls.clear();
    }
}

void EngineImpl::gfx_clear(uint32_t color) {
    if (!m_in_scene) return;
    m_video->clear(color);
    EngineCall c;
    c.kind = EngineCall::Clear;
    c.color = color;
    record(c);
}

void EngineImpl::gfx_render_line(float x1, float y1, float x2, float y2, uint32_t color, float z) {
    if (!m_draws) {
        ++m_unseen_calls;
        return;
    }
    if (!m_in_scene) return;
    m_stats.lines++;
    m_video->line(x1, y1, x2, y2, color, z);
    if (headless()) {
        EngineCall c;
        c.kind = EngineCall::Line;
        c.color = color;
        c.count = 2;
        c.v[0] = {x1, y1, z, color, 0, 0};
        c.v[1] = {x2, y2, z, color, 0, 0};
        record(c);
    }
}

void EngineImpl::gfx_render_triple(const Triple* t) {
    if (!m_draws) {
        ++m_unseen_calls;
        return;
    }
    if (!m_in_scene || !t) return;
    m_stats.triples++;
    m_video->triple(*t);
    if (headless()) {
        EngineCall c;
        c.kind = EngineCall::Triple;
        c.tex = t->tex;
        c.blend = t->blend;
        c.count = 3;
        for (int i = 0; i < 3; ++i) c.v[i] = t->v[i];
        record(c);
    }
}

void EngineImpl::gfx_render_triples(const Vertex* v, int count, HTEXTURE tex, int blend) {
    if (!m_draws) {
        m_unseen_calls += uint64_t(std::max(count, 0));
        return;
    }
    if (!m_in_scene || !v || count <= 0) return;
    m_stats.triples += uint64_t(count);
    m_video->triples(v, count, tex, blend);
    // Read back as the single triples they draw: a reader of the calls sees no difference.
    if (headless()) m_calls.add_triples(v, count, tex, blend);
}

void EngineImpl::gfx_render_quad(const Quad* q) {
    if (!m_draws) {
        ++m_unseen_calls;
        return;
    }
    if (!m_in_scene || !q) return;
    m_stats.quads++;
    m_video->quad(*q);
    if (headless()) {
        EngineCall c;
        c.kind = EngineCall::Quad;
        c.tex = q->tex;
        c.blend = q->blend;
        c.count = 4;
        for (int i = 0; i < 4; ++i) c.v[i] = q->v[i];
        record(c);
    }
}

// --- targets and textures ------------------------------------------------------------------

TextureRec* EngineImpl::texture(HTEXTURE h) {
    auto it = m_textures.find(h);
    return it == m_textures.end() ? nullptr : &it->second;
}

TargetRec* EngineImpl::target(HTARGET h) {
    auto it = m_targets.find(h);
    return it == m_targets.end() ? nullptr : &it->second;
}

HTARGET EngineImpl::target_create(int width, int height, bool zbuffer) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        system_log("target_create: bad size %dx%d.", width, height);
        return 0;
    }
    HTARGET h = m_next_handle++;
    HTEXTURE th = m_next_handle++;
    TextureRec& tex = m_textures[th];
    tex.width = width;
    tex.height = height;
    tex.target = h;
    TargetRec& t = m_targets[h];
    t.width = width;
    t.height = height;
    t.zbuffer = zbuffer;
    t.tex = th;
    if (m_video && !m_video->target_added(h, t, tex)) {
        system_log("target_create: the video driver refused %dx%d.", width, height);
        m_targets.erase(h);
        m_textures.erase(th);
        return 0;
    }
    return h;
}

void EngineImpl::target_free(HTARGET target) {
    auto it = m_targets.find(target);
    if (it == m_targets.end()) return;
    if (m_in_scene && m_scene_target == target) gfx_end_scene();
    if (m_video) m_video->target_removed(it->second);
    m_textures.erase(it->second.tex);
    m_targets.erase(it);
}

HTEXTURE EngineImpl::target_get_texture(HTARGET target) {
    TargetRec* t = this->target(target);
    return t ? t->tex : 0;
}

HTEXTURE EngineImpl::texture_load(const char* filename, uint32_t size) {
    std::string name = file_name(filename);
    std::vector<uint8_t> data;
    if (name.empty() || !read_file(name, data)) {
        system_log("texture_load: can't open \"%s\".", name.c_str());
        return 0;
    }
    TextureRec t;
    std::string err;
    // The headless backend needs only the size; the pixels are read for the GPU, and before the window
    // exists they are read while it is made (see system_initiate).
    bool header_only = engine_selected_backend() == EngineBackend::Headless;
    const bool early = !header_only && !m_initiated;
    // A large page is decoded only as far down as something shows it (see texture_rows_needed).
    if (!header_only && data.size() >= PARTIAL_PAGE_BYTES) t.rows = PngRows::open(data, t.width, t.height);
    if (t.rows) {
        t.file = name;
        ++m_partial_textures;
    } else if (!decode_image(data.data(), data.size(), header_only || early, t, err)) {
        system_log("ERROR: texture_load: \"%s\": %s.", name.c_str(), err.c_str());
        return 0;
    } else if (early) {
        t.file = name;
        t.encoded = std::move(data);
    }
    HTEXTURE h = m_next_handle++;
    TextureRec& rec = m_textures[h] = std::move(t);
    if (m_video) m_video->texture_added(h, rec);
    return h;
}

void EngineImpl::texture_free(HTEXTURE tex) {
    auto it = m_textures.find(tex);
    if (it == m_textures.end() || it->second.target) return; // a target's texture goes with its target
    if (it->second.rows) --m_partial_textures;
    if (m_video) m_video->texture_removed(it->second);
    m_textures.erase(it);
}

int EngineImpl::texture_get_width(HTEXTURE tex, bool original) {
    TextureRec* t = texture(tex);
    return t ? t->width : 0;
}

int EngineImpl::texture_get_height(HTEXTURE tex, bool original) {
    TextureRec* t = texture(tex);
    return t ? t->height : 0;
}

void EngineImpl::texture_rows_needed(HTEXTURE tex, int rows) {
    TextureRec* t = texture(tex);
    if (!t || !t->rows || rows <= t->rows_ready) return;
    rows = std::min(rows, t->height);
    if (!m_video || !m_initiated) {
        t->rows_wanted = std::max(t->rows_wanted, rows);
        return;
    }
    const size_t stride = size_t(t->width) * 4;
    if (!t->top_rows.empty()) {
        const int count = int(t->top_rows.size() / stride);
        m_video->texture_rows(*t, t->rows_ready, count, t->top_rows.data());
        t->rows_ready += count;
        PixelBytes().swap(t->top_rows);
    }
    // Strips of rows go up one at a time, so the whole picture is never held outside the GPU.
    const int strip = std::max(1, int(STRIP_BYTES / stride));
    PixelBytes buffer(size_t(std::clamp(rows - t->rows_ready, 0, strip)) * stride);
    std::string err;
    while (t->rows_ready < rows) {
        const int count = std::min(strip, rows - t->rows_ready);
        if (!t->rows->read(count, buffer.data(), err)) {
            // The rows below stay clear.
            system_log("ERROR: texture_load: \"%s\": %s.", t->file.c_str(), err.c_str());
            t->rows_ready = t->height;
            break;
        }
        m_video->texture_rows(*t, t->rows_ready, count, buffer.data());
        t->rows_ready += count;
    }
    if (t->rows_ready >= t->height) {
        t->rows.reset();
        --m_partial_textures;
    }
}

void engine_texture_rows_needed(HTEXTURE tex, int rows) {
    if (EngineImpl* e = engine_impl()) e->texture_rows_needed(tex, rows);
}
