/*
 * Cuts rectangles out of textures and draws them as quads whose vertices run top left, top right,
 * bottom right, bottom left. Texture coordinates persist in the quad and change with the
 * rectangle, flip or texture, while the screen corners are written anew at each render. An
 * animation is the same quad with its texture coordinates moved from frame to frame, driven by
 * play and then update with the elapsed time.
 */
#include "scene/sprite.h"
#include "scene/sprite_quad.h"

#include "scene/draw_context.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {
// The texture's size in pixels as floats; 1 x 1 without a texture (so coordinates stay in
// pixels), and also for a handle the engine reports no size for.
void texture_size(Engine* engine, HTEXTURE texture, float& w, float& h) {
    w = h = 1.0f;
    if (!texture || !engine) return;
    int tw = engine->texture_get_width(texture);
    int th = engine->texture_get_height(texture);
    if (tw > 0) w = float(tw);
    if (th > 0) h = float(th);
}

int round_int(float v) {
    return int(std::lround(v));
}
} // namespace

Sprite::Sprite(HTEXTURE texture, float x, float y, float w, float h) {
    m_engine = engine_create(ENGINE_VERSION);
    for (Engine::Vertex& v : m_quad.v) {
        v.z = 0.5f;
        v.col = 0xFFFFFFFF;
    }
    m_quad.tex = texture;
    m_quad.blend = BLEND_DEFAULT;
    // set_coords divides by this size, so it has to be known first.
    texture_size(m_engine, texture, m_tex_w, m_tex_h);
    m_x = x;
    m_y = y;
    m_w = w;
    m_h = h;
    set_coords(x, y, w, h);
}

Sprite::~Sprite() {
    if (m_engine) m_engine->release();
}

void Sprite::set_coords(float x, float y, float w, float h) {
    // Pixels become fractions of the texture: x 64 and w 32 on a 256-wide texture give 0.25 to
    // 0.375.
    float a = x / m_tex_w, b = y / m_tex_h;
    float c = (x + w) / m_tex_w, d = (y + h) / m_tex_h;
    m_quad.v[0].tx = a, m_quad.v[0].ty = b;
    m_quad.v[1].tx = c, m_quad.v[1].ty = b;
    m_quad.v[2].tx = c, m_quad.v[2].ty = d;
    m_quad.v[3].tx = a, m_quad.v[3].ty = d;
    // The coordinates just written are unflipped. Clearing the flags first makes set_flip see a
    // difference and swap again; otherwise the flip would be lost while the flags still claimed
    // it.
    bool fx = m_flip_x, fy = m_flip_y;
    m_flip_x = m_flip_y = false;
    set_flip(fx, fy);
}

void Sprite::render(float x, float y) {
    // A run that draws nothing places no quad: the engine would drop it.
    if (!DrawScope::draws()) return;
    float left = x - m_hot_x, top = y - m_hot_y;
    float right = left + m_w, bottom = top + m_h;
    m_quad.v[0].x = left, m_quad.v[0].y = top;
    m_quad.v[1].x = right, m_quad.v[1].y = top;
    m_quad.v[2].x = right, m_quad.v[2].y = bottom;
    m_quad.v[3].x = left, m_quad.v[3].y = bottom;
    if (m_engine) m_engine->gfx_render_quad(&m_quad);
}

void place_sprite_quad(Engine::Quad& quad, const Sprite& sprite, float x, float y, float rotation,
                       float hscale, float vscale) {
    if (vscale == 0.0f) vscale = hscale;
    const float hot_x = sprite.hotspot_x(), hot_y = sprite.hotspot_y();
    // Corners are measured from the hotspot, so scaling and rotation leave that point at (x, y). A
    // width of 32 with hotspot 16 and scale 2 spans -32 to 32.
    float x1 = -hot_x * hscale, y1 = -hot_y * vscale;
    float x2 = (sprite.width() - hot_x) * hscale, y2 = (sprite.height() - hot_y) * vscale;
    if (rotation == 0.0f) {
        quad.v[0].x = x + x1, quad.v[0].y = y + y1;
        quad.v[1].x = x + x2, quad.v[1].y = y + y1;
        quad.v[2].x = x + x2, quad.v[2].y = y + y2;
        quad.v[3].x = x + x1, quad.v[3].y = y + y2;
    } else {
        float c = std::cos(rotation), s = std::sin(rotation);
        const float corners[4][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
        for (int i = 0; i < 4; ++i) {
            float a = corners[i][0], b = corners[i][1];
            // A quarter turn takes the offset (10, 0) to (0, 10).
            quad.v[i].x = x + a * c - b * s;
            quad.v[i].y = y + a * s + b * c;
        }
    }
}

void Sprite::render_ex(float x, float y, float rotation, float hscale, float vscale) {
    if (!DrawScope::draws()) return;
    place_sprite_quad(m_quad, *this, x, y, rotation, hscale, vscale);
    if (m_engine) m_engine->gfx_render_quad(&m_quad);
}

// Takes the wanted state, not a toggle: an axis is swapped only when it differs from the current
// flag, so repeating a call changes nothing.
void Sprite::set_flip(bool flip_x, bool flip_y) {
    auto swap_uv = [this](int i, int j) {
        std::swap(m_quad.v[i].tx, m_quad.v[j].tx);
        std::swap(m_quad.v[i].ty, m_quad.v[j].ty);
    };
    if (flip_x != m_flip_x) {
        swap_uv(0, 1);
        swap_uv(3, 2);
        m_flip_x = !m_flip_x;
    }
    if (flip_y != m_flip_y) {
        swap_uv(0, 3);
        swap_uv(1, 2);
        m_flip_y = !m_flip_y;
    }
}

void Sprite::set_texture(HTEXTURE texture) {
    m_quad.tex = texture;
    float w, h;
    texture_size(m_engine, texture, w, h);
    // Rescales the coordinates so the same pixels stay selected: 0.5 on a 256-wide texture is
    // pixel 128, which is 0.25 on a 512-wide one. Opposite corners 0 and 2 are scaled and the
    // other two rebuilt from them, which holds for flipped quads too.
    if (w != m_tex_w || h != m_tex_h) {
        Engine::Vertex* v = m_quad.v;
        v[0].tx *= m_tex_w / w;
        v[0].ty *= m_tex_h / h;
        v[2].tx *= m_tex_w / w;
        v[2].ty *= m_tex_h / h;
        v[1].tx = v[2].tx, v[1].ty = v[0].ty;
        v[3].tx = v[0].tx, v[3].ty = v[2].ty;
        m_tex_w = w;
        m_tex_h = h;
    }
}

void Sprite::set_texture_rect(float x, float y, float w, float h) {
    m_x = x;
    m_y = y;
    m_w = w;
    m_h = h;
    set_coords(x, y, w, h);
}

void Sprite::set_color(uint32_t color, int index) {
    if (index >= 0 && index < 4) {
        m_quad.v[index].col = color;
    } else if (index == -1) {
        for (Engine::Vertex& v : m_quad.v) v.col = color;
    }
}

void Sprite::set_z(float z, int index) {
    if (index >= 0 && index < 4) {
        m_quad.v[index].z = z;
    } else if (index == -1) {
        for (Engine::Vertex& v : m_quad.v) v.z = z;
    }
}

Animation::Animation(HTEXTURE texture, int frames, float fps, float x, float y, float w, float h)
    : Sprite(texture, x, y, w, h) {
    // A frame count below 1 would leave nothing to step through (and a modulo by zero).
    m_frames = frames < 1 ? 1 : frames;
    // Time per frame. Without a positive rate it is infinite, so update never reaches the next
    // frame.
    m_speed = fps > 0.0f ? 1.0f / fps : std::numeric_limits<float>::infinity();
    m_time = -1.0f;
    m_playing = false;
    m_mode = ANIM_LOOP;
    m_direction = 1;
    set_frame(0);
}

void Animation::set_frame(int n) {
    // Widths that round to 0 (a zero frame width, a missing texture of size 1) count as 1,
    // so the row arithmetic stays defined; such frames step down the texture in rows of one.
    int frame_w = round_int(m_w);
    if (frame_w < 1) frame_w = 1;
    int columns = round_int(m_tex_w) / frame_w;
    if (columns < 1) columns = 1;

    // Wraps any number into the frame range, negative ones too: with 8 frames, -1 becomes 7. The
    // looping modes rely on this.
    n %= m_frames;
    if (n < 0) n += m_frames;
    m_frame = n;

    float tx = m_x + float(n) * m_w;
    float ty = m_y;
    // The first row starts at m_x, later rows at 0. With a 256-wide texture, 64-wide frames and
    // m_x 128, two frames fit the first row, so frame 3 becomes m = 1 and lands at x 64, one row
    // down.
    if (tx > m_tex_w - m_w) {
        int first_row = round_int(m_tex_w - m_x) / frame_w;
        int m = n - first_row;
        if (m < 0) m = 0;
        tx = float(m % columns) * m_w;
        ty = m_y + float(m / columns + 1) * m_h;
    }
    // Only the coordinates move; m_x and m_y must keep the origin of frame 0 for the next call.
    set_coords(tx, ty, m_w, m_h);
}

void Animation::set_mode(int mode) {
    m_mode = mode;
    if (mode & ANIM_REVERSE) {
        m_direction = -1;
        set_frame(m_frames - 1);
    } else {
        m_direction = 1;
        set_frame(0);
    }
}

void Animation::play() {
    m_playing = true;
    // -1 marks a fresh start: the first update sets the time to 0 instead of adding its dt, so the
    // opening frame gets its full time.
    m_time = -1.0f;
    set_mode(m_mode);
}

void Animation::update(float dt) {
    if (!m_playing) return;
    if (m_time == -1.0f)
        m_time = 0.0f;
    else
        m_time += dt;
    if (m_time < m_speed) return;
    // One call advances one frame at most and the surplus is kept: at 0.1 per frame, a time of
    // 0.25 leaves 0.15 for the next call.
    m_time -= m_speed;

    int next = m_frame + m_direction;
    int mode = m_mode & 7;
    // Past the last frame, modes 0 and 3 stop there and 2, 6 and 7 turn round; the others go on
    // and wrap in set_frame. The branch below mirrors this for the start.
    if (next == m_frames) {
        if (mode == 0 || mode == 3)
            m_playing = false;
        else if (mode == 2 || mode == 6 || mode == 7)
            m_direction = -m_direction;
    } else if (next < 0) {
        if (mode == 1 || mode == 2)
            m_playing = false;
        else if (mode == 3 || mode == 6 || mode == 7)
            m_direction = -m_direction;
    }
    // Uses the direction as just turned, so the end frame is not shown twice: four frames run 0 1
    // 2 3 2 1 0.
    if (m_playing) set_frame(m_frame + m_direction);
}
