// The sdl-gl video driver: an SDL2 window with an OpenGL 3.3 core context (through libepoxy).
// Quads, triples and lines all go into one stream of triangles with one vertex format, and a batch
// is drawn only when the texture page, the blend mode or the target changes: drawing without a
// texture marks its vertices plain and joins whatever page the batch has. The screen picture is drawn into a
// frame buffer of the logical screen size and copied to the window when a screen scene ends, so it can be
// read back (screenshots, tests) and scaled to any window; on the offscreen driver, whose window nobody
// sees, it is drawn into the window's own buffer and read back from there.
#include "engine/engine_impl.h"
#include "engine/input_keys.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <utility>

// The GL driver libraries keep some allocations of their own until the process ends. Once a
// driver is loaded it stays loaded (see pin_gl_driver), so the leak checker of the sanitizer
// builds can tell these apart from the game's own leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:libgallium\nleak:libLLVM\n";
}

namespace {

int pin_loaded_object(struct dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name;
    if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libEGL_mesa") ||
                 std::strstr(name, "libGLX_mesa") || std::strstr(name, "libgallium") ||
                 std::strstr(name, "libLLVM"))) {
        // Marks the already loaded object as never to be unloaded; the handle is not needed.
        (void)dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

// Keeps the GL driver mapped for the rest of the process.
void pin_gl_driver() {
    dl_iterate_phdr(&pin_loaded_object, nullptr);
}

struct GlVertex {
    float x, y, z;
    uint8_t r, g, b, a;
    float u, v;
    uint8_t plain, pad[3]; // 255: no texture, the texel is replaced by the blend mode's neutral one
};

constexpr size_t kMaxQuads = 131072;
// A batch reaches the driver as one multi-draw of pieces of at most 170 quads. The software
// renderer (llvmpipe) cuts longer draws into runs of 1023 indices, which splits a quad's two
// triangles apart; only whole pairs are recognised as rectangles, and a target whose rectangles
// all come textured and coloured is filled by its fast 8-bit path.
constexpr size_t kPieceIndices = 1020;
constexpr size_t kMaxVertices = kMaxQuads * 4;
constexpr size_t kMaxIndices = kMaxQuads * 6;

const char* kVertexShader = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_col;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in float a_plain;
uniform vec4 u_xform; // pixels to clip space: scale x, scale y, offset x, offset y
out vec4 v_col;
out vec2 v_uv;
flat out float v_plain;
void main() {
    v_col = a_col;
    v_uv = a_uv;
    v_plain = a_plain;
    // Pixel coordinates from the top left; row 0 of every target is its top row.
    gl_Position = vec4(a_pos.xy * u_xform.xy + u_xform.zw, a_pos.z * 2.0 - 1.0, 1.0);
}
)";

// Blend bit 0: the vertex colour is added to the texel (alpha still multiplies), else multiplied.
// Built three times, so no fragment pays for a branch: multiply and add for batches that mix
// plain (untextured) drawing into a texture page, where plain vertices take the texel that leaves
// the vertex colour as it is (white under multiply, opaque black under add); and a bare texel
// times colour for batches that are all textured or all plain (drawn on a white texel), the only
// form the software renderer's fast 8-bit path takes.
const char* kFragmentShader = R"(
uniform sampler2D u_tex;
in vec4 v_col;
in vec2 v_uv;
flat in float v_plain;
out vec4 o_col;
void main() {
#if defined(TEXEL_TIMES_COLOUR)
    o_col = texture(u_tex, v_uv) * v_col;
#else
#ifdef COLOR_ADD
    vec4 t = mix(texture(u_tex, v_uv), vec4(0.0, 0.0, 0.0, 1.0), v_plain);
#else
    vec4 t = mix(texture(u_tex, v_uv), vec4(1.0), v_plain);
#endif
#ifdef COLOR_ADD
    o_col = vec4(min(t.rgb + v_col.rgb, vec3(1.0)), t.a * v_col.a);
#else
    o_col = t * v_col;
#endif
#endif
}
)";

GlVertex to_gl(const Engine::Vertex& v, uint8_t plain) {
    GlVertex g;
    g.plain = plain;
    g.pad[0] = g.pad[1] = g.pad[2] = 0;
    g.x = v.x;
    g.y = v.y;
    g.z = v.z;
    g.a = uint8_t(v.col >> 24);
    g.r = uint8_t(v.col >> 16);
    g.g = uint8_t(v.col >> 8);
    g.b = uint8_t(v.col);
    g.u = v.tx;
    g.v = v.ty;
    return g;
}

GLuint compile(GLenum kind, const char* prefix, const char* src, std::string& log) {
    GLuint s = glCreateShader(kind);
    const char* parts[2] = {prefix, src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

class GlVideo final : public VideoDriver {
  public:
    explicit GlVideo(EngineImpl& e) : m_engine(e) {}
    ~GlVideo() override { shutdown(); }

    bool init() override;
    void shutdown() override;
    int window_id() override { return m_window ? int(SDL_GetWindowID(m_window)) : 0; }
    bool pump_events() override;
    void set_mouse_pos(float x, float y) override;
    bool begin_scene(HTARGET target) override;
    void end_scene() override;
    void clear(uint32_t color) override;
    void line(float x1, float y1, float x2, float y2, uint32_t color, float z) override;
    void triple(const Engine::Triple& t) override;
    void triples(const Engine::Vertex* v, int count, HTEXTURE tex, int blend) override;
    void quad(const Engine::Quad& q) override;
    void texture_added(HTEXTURE h, TextureRec& t) override;
    void texture_removed(TextureRec& t) override;
    void texture_rows(TextureRec& t, int y, int count, const uint8_t* rgba) override;
    bool target_added(HTARGET h, TargetRec& t, TextureRec& tex) override;
    void target_removed(TargetRec& t) override;
    bool read_pixels(HTARGET target, std::vector<uint32_t>& argb, int& w, int& h) override;
    int frame_batches() override {
        int n = m_frame_batches;
        m_frame_batches = 0;
        return n;
    }

  private:
    enum Program { kMixMultiply, kMixAdd, kTexelTimesColour, kPrograms };
    struct Batch {
        GLuint tex;
        int blend;
        bool mixed;                   // plain and textured vertices together
        uint32_t first_piece, pieces; // index runs, see kPieceIndices
    };
    // Draws everything batched so far; needed before anything else touches the frame buffer.
    void flush();
    void close_batch();
    // Gives the bound buffer of `kind` storage for `bytes` when its `room` is smaller: the next power of
    // two, at most `most`. The software renderer clears all the storage it gives, so a buffer sized for
    // the largest batch ever drawn would cost its pages at start-up; grown as batches need, it stays at
    // what the game draws, and a frame rarely grows it.
    void room_for(GLenum kind, size_t& room, size_t bytes, size_t most);
    // Makes room for `vertices` more and `indices` more and starts a new batch when the page or
    // the blend mode changes; a plain primitive (no texture) never changes the page. Gives the
    // plain mark.
    uint8_t set_state(HTEXTURE tex, int blend, size_t vertices, size_t indices);
    void close_piece();
    // The frame buffer the screen picture is drawn into: the offscreen window's own (it is never
    // shown, and the software renderer's fast path fills only such a buffer), else one of the
    // logical screen size that a present scales to the window.
    GLuint screen_fbo() const { return m_offscreen ? 0 : m_screen_fbo; }
    // The page's GL texture and, in `v_scale`, what its rows' coordinates are multiplied by: a page given
    // room for only its upper rows holds them as a whole texture would, but stretched over its height.
    GLuint texture_name(HTEXTURE tex, float& v_scale);
    // Gives a page room for all its rows, keeping those it has.
    void grow(TextureRec& t);
    void bind_target(HTARGET target);
    void present();
    // Forgets which program, texture, blend and depth mask the GL context holds, after code
    // that sets them directly; the next batch sets them all again.
    void forget_draw_state() { m_gl_program = m_gl_tex = m_gl_blend_func = m_gl_depth_mask = ~0u; }
    void open_controller(int index);
    // A page not yet decoded as far down as these vertices reach is decoded that far first.
    void rows_shown(HTEXTURE tex, const Engine::Vertex* v, int count);

    EngineImpl& m_engine;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_sdl_started = false;
    bool m_offscreen = false; // SDL's offscreen video driver: the window is never shown
    GLuint m_program[kPrograms] = {};
    GLint m_u_xform[kPrograms] = {-1, -1, -1};
    GLuint m_vao = 0, m_vbo = 0, m_ibo = 0;
    size_t m_vbo_bytes = 0, m_ibo_bytes = 0; // the storage the buffers have
    GLuint m_white = 0;                      // the page of a batch that draws nothing textured
    GLuint m_screen_fbo = 0, m_screen_tex = 0;
    std::vector<GlVertex> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<Batch> m_batches;
    std::vector<GLsizei> m_piece_counts;
    std::vector<const void*> m_piece_offsets;
    uint32_t m_batch_first_piece = 0, m_piece_first = 0;
    bool m_batch_plain = false; // the open batch has plain primitives
    float m_v_scale = 1;        // of the last textured primitive's page (see texture_name)
    bool m_copy_image = false;  // textures can be copied on the GPU (a page then gets room as it grows)
    GLuint m_page = 0;          // the texture of the open batch; 0 while it has only plain primitives
    int m_blend = -1;
    HTARGET m_target = 0;
    int m_target_w = 0, m_target_h = 0;
    bool m_target_z = false;
    bool m_in_scene = false;
    int m_frame_batches = 0;
    // What the context holds, so a flush sets only what changes between batches.
    GLuint m_gl_program = ~0u, m_gl_tex = ~0u, m_gl_blend_func = ~0u, m_gl_depth_mask = ~0u;
    bool m_flipped = false; // the bound target is a window's: its row 0 is the bottom
    bool m_relative = false;
    std::vector<SDL_GameController*> m_pads;
};

bool GlVideo::init() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        m_engine.system_log("sdl-gl: SDL video could not start: %s", SDL_GetError());
        return false;
    }
    m_sdl_started = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    bool offscreen = m_offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!m_engine.windowed()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = m_engine.screen_width(), h = m_engine.screen_height();
    m_window = SDL_CreateWindow(m_engine.title().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                h, flags);
    if (!m_window) {
        m_engine.system_log("sdl-gl: no window: %s", SDL_GetError());
        shutdown();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        m_engine.system_log("sdl-gl: no OpenGL 3.3 context: %s", SDL_GetError());
        shutdown();
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    pin_gl_driver();
    SDL_GL_SetSwapInterval(offscreen ? 0 : 1);
    m_copy_image = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
    m_engine.system_log("sdl-gl: video driver %s, OpenGL %s on %s.", driver ? driver : "?",
                        reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                        reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    for (int kind = 0; kind < kPrograms; ++kind) {
        std::string log;
        const char* prefixes[kPrograms] = {"#version 330 core\n", "#version 330 core\n#define COLOR_ADD\n",
                                           "#version 330 core\n#define TEXEL_TIMES_COLOUR\n"};
        const char* prefix = prefixes[kind];
        GLuint vs = compile(GL_VERTEX_SHADER, prefix, kVertexShader, log);
        GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, prefix, kFragmentShader, log) : 0;
        if (!vs || !fs) {
            m_engine.system_log("sdl-gl: shader failed: %s", log.c_str());
            if (vs) glDeleteShader(vs);
            shutdown();
            return false;
        }
        GLuint prog = m_program[kind] = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        glLinkProgram(prog);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(prog, GL_LINK_STATUS, &linked);
        if (!linked) {
            m_engine.system_log("sdl-gl: shader program did not link.");
            shutdown();
            return false;
        }
        m_u_xform[kind] = glGetUniformLocation(prog, "u_xform");
        glUseProgram(prog);
        glUniform1i(glGetUniformLocation(prog, "u_tex"), 0);
    }

    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GlVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex),
                          reinterpret_cast<void*>(offsetof(GlVertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          reinterpret_cast<void*>(offsetof(GlVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex),
                          reinterpret_cast<void*>(offsetof(GlVertex, plain)));
    m_vertices.reserve(kMaxVertices);
    m_indices.reserve(kMaxIndices);
    // The buffers get their storage at the first flush, as large as it needs (see room_for).
    m_vbo_bytes = m_ibo_bytes = 0;

    // Bound for batches of plain primitives only, and for textures the driver never got.
    const uint32_t white = 0xFFFFFFFFu;
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &m_screen_tex);
    glBindTexture(GL_TEXTURE_2D, m_screen_tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &m_screen_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_screen_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_screen_tex, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        m_engine.system_log("sdl-gl: the screen frame buffer is incomplete.");
        shutdown();
        return false;
    }
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, screen_fbo());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);

    if (!offscreen) m_relative = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    m_engine.input().set_mouse_pos(float(w) * 0.5f, float(h) * 0.5f);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) open_controller(i);
    }
    return true;
}

void GlVideo::open_controller(int index) {
    if (!SDL_IsGameController(index)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(index)) {
        m_pads.push_back(pad);
        m_engine.system_log("sdl-gl: gamepad \"%s\" opened.", SDL_GameControllerName(pad));
    }
}

void GlVideo::shutdown() {
    if (m_context) {
        for (GLuint* t : {&m_white, &m_screen_tex})
            if (*t) glDeleteTextures(1, t);
        if (m_screen_fbo) glDeleteFramebuffers(1, &m_screen_fbo);
        if (m_vbo) glDeleteBuffers(1, &m_vbo);
        if (m_ibo) glDeleteBuffers(1, &m_ibo);
        if (m_vao) glDeleteVertexArrays(1, &m_vao);
        for (GLuint& p : m_program)
            if (p) glDeleteProgram(p);
        SDL_GL_DeleteContext(m_context);
    }
    m_white = m_screen_tex = m_screen_fbo = m_vbo = m_ibo = m_vao = 0;
    for (GLuint& p : m_program) p = 0;
    m_context = nullptr;
    for (SDL_GameController* pad : m_pads) SDL_GameControllerClose(pad);
    m_pads.clear();
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    // SDL's video stays up until the process ends: quitting it unloads the GL driver, which
    // leaves the driver's own allocations unreachable, and a later engine starts faster.
    if (m_sdl_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    m_sdl_started = false;
}

// --- input ---------------------------------------------------------------------------------

bool GlVideo::pump_events() {
    bool open = true;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                if (m_relative) SDL_SetRelativeMouseMode(SDL_TRUE);
                m_engine.focus_changed(true);
            } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                if (m_relative) SDL_SetRelativeMouseMode(SDL_FALSE);
                m_engine.focus_changed(false);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            open_controller(ev.cdevice.which);
            break;
        default:
            m_engine.input().translate(ev, m_engine.events());
        }
    }
    return open;
}

void GlVideo::set_mouse_pos(float x, float y) {
    if (!m_relative && m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_INPUT_FOCUS)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        SDL_WarpMouseInWindow(m_window, int(x * float(ww) / float(m_engine.screen_width())),
                              int(y * float(wh) / float(m_engine.screen_height())));
        // The warp itself is not the player's motion.
        SDL_FlushEvent(SDL_MOUSEMOTION);
    }
}

// --- drawing -------------------------------------------------------------------------------

GLuint GlVideo::texture_name(HTEXTURE tex, float& v_scale) {
    TextureRec* t = m_engine.texture(tex);
    v_scale = t && t->gl_rows > 0 && t->gl_rows < t->height ? float(t->height) / float(t->gl_rows) : 1.0f;
    return t && t->gl ? t->gl : m_white;
}

void GlVideo::close_piece() {
    const uint32_t end = uint32_t(m_indices.size());
    if (end > m_piece_first) {
        m_piece_counts.push_back(GLsizei(end - m_piece_first));
        m_piece_offsets.push_back(reinterpret_cast<const void*>(uintptr_t(m_piece_first) * sizeof(uint32_t)));
    }
    m_piece_first = end;
}

void GlVideo::close_batch() {
    close_piece();
    const uint32_t pieces = uint32_t(m_piece_counts.size());
    if (m_blend >= 0 && pieces > m_batch_first_piece)
        m_batches.push_back({m_page ? m_page : m_white, m_blend, m_batch_plain && m_page != 0,
                             m_batch_first_piece, pieces - m_batch_first_piece});
    m_batch_first_piece = pieces;
    m_batch_plain = false;
}

void GlVideo::room_for(GLenum kind, size_t& room, size_t bytes, size_t most) {
    if (bytes <= room) return;
    room = std::min(most, std::max(std::bit_ceil(bytes), size_t(64) << 10));
    glBufferData(kind, GLsizeiptr(room), nullptr, GL_STREAM_DRAW);
}

void GlVideo::flush() {
    close_batch();
    if (!m_batches.empty()) {
        // One upload for every batch since the last flush, then one draw call per batch.
        glBindVertexArray(m_vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        // The buffers keep their storage: the software renderer has taken the vertices in by the
        // time a draw call returns, and fresh storage every flush costs page faults on every frame.
        const size_t vertex_bytes = m_vertices.size() * sizeof(GlVertex);
        const size_t index_bytes = m_indices.size() * sizeof(uint32_t);
        room_for(GL_ARRAY_BUFFER, m_vbo_bytes, vertex_bytes, kMaxVertices * sizeof(GlVertex));
        room_for(GL_ELEMENT_ARRAY_BUFFER, m_ibo_bytes, index_bytes, kMaxIndices * sizeof(uint32_t));
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertex_bytes), m_vertices.data());
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(index_bytes), m_indices.data());
        glActiveTexture(GL_TEXTURE0);
        for (const Batch& b : m_batches) {
            // Every state change makes the GL driver check its state again (and llvmpipe look up
            // its compiled shaders), so only changes are passed on.
            if (b.tex != m_gl_tex) glBindTexture(GL_TEXTURE_2D, m_gl_tex = b.tex);
            const int kind = (b.blend & BLEND_COLORADD) ? kMixAdd
                             : b.mixed                  ? kMixMultiply
                                                        : kTexelTimesColour;
            if (m_program[kind] != m_gl_program) glUseProgram(m_gl_program = m_program[kind]);
            GLuint alpha_blend = (b.blend & BLEND_ALPHABLEND) ? 1 : 0;
            if (alpha_blend != m_gl_blend_func) {
                m_gl_blend_func = alpha_blend;
                glBlendFunc(GL_SRC_ALPHA, alpha_blend ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
            }
            GLuint depth_mask = (b.blend & BLEND_ZWRITE) ? 1 : 0;
            if (depth_mask != m_gl_depth_mask)
                glDepthMask((m_gl_depth_mask = depth_mask) ? GL_TRUE : GL_FALSE);
            glMultiDrawElements(GL_TRIANGLES, &m_piece_counts[b.first_piece], GL_UNSIGNED_INT,
                                &m_piece_offsets[b.first_piece], GLsizei(b.pieces));
        }
        m_engine.m_stats.batches += m_batches.size();
        m_frame_batches += int(m_batches.size());
        m_batches.clear();
    }
    m_vertices.clear();
    m_indices.clear();
    m_piece_counts.clear();
    m_piece_offsets.clear();
    m_batch_first_piece = m_piece_first = 0;
    m_batch_plain = false;
    m_page = 0;
}

uint8_t GlVideo::set_state(HTEXTURE tex, int blend, size_t vertices, size_t indices) {
    if (m_vertices.size() + vertices > kMaxVertices || m_indices.size() + indices > kMaxIndices) flush();
    // Without a depth buffer the z-write bit changes nothing, so it does not split batches.
    if (!m_target_z) blend &= ~BLEND_ZWRITE;
    if (blend != m_blend) {
        close_batch();
        m_blend = blend;
        m_page = 0;
    }
    if (m_indices.size() + indices - m_piece_first > kPieceIndices) close_piece();
    if (!tex) {
        m_batch_plain = true;
        return 255;
    }
    const GLuint page = texture_name(tex, m_v_scale);
    if (page != m_page) {
        // Plain primitives drawn so far in this batch sample nothing, so they go with any page.
        if (m_page) close_batch();
        m_page = page;
    }
    return 0;
}

void GlVideo::bind_target(HTARGET target) {
    TargetRec* t = target ? m_engine.target(target) : nullptr;
    if (t) {
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        m_target_w = t->width;
        m_target_h = t->height;
        m_target_z = t->zbuffer;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, screen_fbo());
        m_target_w = m_engine.screen_width();
        m_target_h = m_engine.screen_height();
        m_target_z = false;
    }
    m_flipped = !t && screen_fbo() == 0;
    glViewport(0, 0, m_target_w, m_target_h);
    forget_draw_state();
    const float sy = 2.0f / float(m_target_h);
    for (int i = 0; i < kPrograms; ++i) {
        glUseProgram(m_program[i]);
        glUniform4f(m_u_xform[i], 2.0f / float(m_target_w), m_flipped ? -sy : sy, -1.0f,
                    m_flipped ? 1.0f : -1.0f);
    }
    if (m_target_z) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

bool GlVideo::begin_scene(HTARGET target) {
    m_target = target;
    m_blend = -1;
    bind_target(target);
    m_in_scene = true;
    return true;
}

void GlVideo::end_scene() {
    flush();
    m_in_scene = false;
    if (m_target == 0) present();
}

void GlVideo::present() {
    // Nobody sees an offscreen window: the screen picture stays in its frame buffer, where
    // screenshots and read-backs take it from.
    if (m_offscreen) return;
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(m_window, &ww, &wh);
    int sw = m_engine.screen_width(), sh = m_engine.screen_height();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_screen_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Row 0 of the screen picture is its top; the window's row 0 is its bottom.
    glBlitFramebuffer(0, 0, sw, sh, 0, wh, ww, 0, GL_COLOR_BUFFER_BIT,
                      ww == sw && wh == sh ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(m_window);
    glBindFramebuffer(GL_FRAMEBUFFER, m_screen_fbo);
}

void GlVideo::clear(uint32_t color) {
    flush();
    glClearColor(float((color >> 16) & 255) / 255.0f, float((color >> 8) & 255) / 255.0f,
                 float(color & 255) / 255.0f, float(color >> 24) / 255.0f);
    GLbitfield bits = GL_COLOR_BUFFER_BIT;
    if (m_target_z) {
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        bits |= GL_DEPTH_BUFFER_BIT;
        m_blend = -1; // the depth mask is set again by the next batch
        forget_draw_state();
    }
    glClear(bits);
}

void GlVideo::line(float x1, float y1, float x2, float y2, uint32_t color, float z) {
    // A line is a plain quad one pixel wide along it, so it joins the triangle stream.
    float dx = x2 - x1, dy = y2 - y1;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return;
    const uint8_t plain = set_state(0, BLEND_ALPHABLEND | BLEND_ZWRITE, 4, 6);
    const float nx = -dy / len * 0.5f, ny = dx / len * 0.5f;
    const uint32_t base = uint32_t(m_vertices.size());
    for (auto [x, y] :
         {std::pair{x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}})
        m_vertices.push_back(to_gl(Engine::Vertex{x, y, z, color, 0, 0}, plain));
    m_indices.insert(m_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void GlVideo::rows_shown(HTEXTURE tex, const Engine::Vertex* v, int count) {
    TextureRec* t = m_engine.texture(tex);
    if (!t || !t->rows) return;
    float lowest = 0, highest = 0;
    for (int i = 0; i < count; ++i) {
        lowest = i ? std::min(lowest, v[i].ty) : v[i].ty;
        highest = i ? std::max(highest, v[i].ty) : v[i].ty;
    }
    // A coordinate past the page repeats it; filtering reads a row past the last one shown.
    const bool whole = !(lowest >= 0 && highest <= 1);
    m_engine.texture_rows_needed(tex, whole ? t->height : int(std::ceil(highest * float(t->height))) + 1);
}

void GlVideo::triple(const Engine::Triple& t) {
    triples(t.v, 1, t.tex, t.blend);
}

void GlVideo::triples(const Engine::Vertex* v, int count, HTEXTURE tex, int blend) {
    if (m_engine.m_partial_textures && tex) rows_shown(tex, v, 3 * count);
    // Triangle by triangle, as single triples go: the same stream, cut into the same pieces and batches.
    for (int k = 0; k < count; ++k, v += 3) {
        const uint8_t plain = set_state(tex, blend, 3, 3);
        const uint32_t base = uint32_t(m_vertices.size());
        for (int i = 0; i < 3; ++i) m_vertices.push_back(to_gl(v[i], plain));
        if (!plain && m_v_scale != 1.0f)
            for (int i = 0; i < 3; ++i) m_vertices[base + uint32_t(i)].v *= m_v_scale;
        m_indices.insert(m_indices.end(), {base, base + 1, base + 2});
    }
}

void GlVideo::quad(const Engine::Quad& q) {
    if (m_engine.m_partial_textures && q.tex) rows_shown(q.tex, q.v, 4);
    const uint8_t plain = set_state(q.tex, q.blend, 4, 6);
    const uint32_t base = uint32_t(m_vertices.size());
    for (int i = 0; i < 4; ++i) m_vertices.push_back(to_gl(q.v[i], plain));
    if (!plain && m_v_scale != 1.0f)
        for (int i = 0; i < 4; ++i) m_vertices[base + uint32_t(i)].v *= m_v_scale;
    m_indices.insert(m_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// --- textures and targets ------------------------------------------------------------------

void GlVideo::texture_added(HTEXTURE h, TextureRec& t) {
    if (t.gl || t.target) return;
    forget_draw_state();
    glGenTextures(1, &t.gl);
    glBindTexture(GL_TEXTURE_2D, t.gl);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The decoded rows go up as they are, RGBA: no pass over the picture before the driver's copy.
    bool have = t.pixels.size() == size_t(t.width) * size_t(t.height) * 4;
    // A page decoded as far down as it is shown gets room for the rows asked for so far (the driver
    // clears all the room it gives), and for the rest once more are asked for. The room is the page's
    // height halved while it holds them: coordinates doubled are exact, so every texel drawn is the one
    // the whole page gives.
    t.gl_rows = t.height;
    if (t.rows && m_copy_image)
        while (t.gl_rows % 2 == 0 && t.gl_rows / 2 >= std::max(t.rows_wanted, 1)) t.gl_rows /= 2;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.gl_rows, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 have ? t.pixels.data() : nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The GPU holds the picture now.
    PixelBytes().swap(t.pixels);
}

void GlVideo::grow(TextureRec& t) {
    // What is drawn so far reads the page as it stands.
    flush();
    forget_draw_state();
    const GLuint old = t.gl;
    glGenTextures(1, &t.gl);
    glBindTexture(GL_TEXTURE_2D, t.gl);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glCopyImageSubData(old, GL_TEXTURE_2D, 0, 0, 0, 0, t.gl, GL_TEXTURE_2D, 0, 0, 0, 0, t.width, t.gl_rows,
                       1);
    glDeleteTextures(1, &old);
    t.gl_rows = t.height;
}

void GlVideo::texture_rows(TextureRec& t, int y, int count, const uint8_t* rgba) {
    if (!t.gl) return;
    if (y + count > t.gl_rows) grow(t);
    forget_draw_state();
    glBindTexture(GL_TEXTURE_2D, t.gl);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, t.width, count, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GlVideo::texture_removed(TextureRec& t) {
    flush();
    if (t.gl && !t.target) glDeleteTextures(1, &t.gl);
    t.gl = 0;
    forget_draw_state();
}

bool GlVideo::target_added(HTARGET h, TargetRec& t, TextureRec& tex) {
    flush();
    forget_draw_state();
    glGenTextures(1, &tex.gl);
    glBindTexture(GL_TEXTURE_2D, tex.gl);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex.gl, 0);
    if (t.zbuffer) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | (t.zbuffer ? GL_DEPTH_BUFFER_BIT : 0));
        m_blend = -1;
    }
    if (m_in_scene)
        bind_target(m_target);
    else
        glBindFramebuffer(GL_FRAMEBUFFER, screen_fbo());
    if (!ok) {
        target_removed(t);
        glDeleteTextures(1, &tex.gl);
        tex.gl = 0;
    }
    return ok;
}

void GlVideo::target_removed(TargetRec& t) {
    flush();
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    if (TextureRec* tex = m_engine.texture(t.tex)) {
        if (tex->gl) glDeleteTextures(1, &tex->gl);
        tex->gl = 0;
    }
    t.fbo = t.depth = 0;
    forget_draw_state();
}

bool GlVideo::read_pixels(HTARGET target, std::vector<uint32_t>& argb, int& w, int& h) {
    flush();
    GLuint fbo = screen_fbo();
    w = m_engine.screen_width();
    h = m_engine.screen_height();
    if (target) {
        TargetRec* t = m_engine.target(target);
        if (!t || !t->fbo) return false;
        fbo = t->fbo;
        w = t->width;
        h = t->height;
    }
    // B, G, R, A bytes are the ARGB words of a little-endian machine.
    static_assert(std::endian::native == std::endian::little);
    argb.resize(size_t(w) * size_t(h));
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
    if (fbo == 0) // a window's row 0 is its bottom
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(argb.begin() + ptrdiff_t(y) * w, argb.begin() + ptrdiff_t(y + 1) * w,
                             argb.begin() + ptrdiff_t(h - 1 - y) * w);
    if (m_in_scene)
        bind_target(m_target);
    else
        glBindFramebuffer(GL_FRAMEBUFFER, screen_fbo());
    return true;
}

} // namespace

std::unique_ptr<VideoDriver> make_gl_video(EngineImpl& e) {
    return std::make_unique<GlVideo>(e);
}
