// Sprite: a rectangle cut from a texture, placed by its hotspot and drawn with optional
// rotation, scale, colour and flips. Animation: a sprite stepping through equal frames.
#pragma once

#include "engine/engine.h"

#include <cstdint>

class Sprite {
  public:
    Sprite(HTEXTURE texture, float x, float y, float w, float h);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    void render(float x, float y);
    // rotation in radians; vscale 0 means vscale = hscale.
    void render_ex(float x, float y, float rotation, float hscale = 1.0f, float vscale = 0.0f);

    void set_flip(bool flip_x, bool flip_y);
    void set_texture(HTEXTURE texture);
    void set_texture_rect(float x, float y, float w, float h);
    // index 0..3 sets one vertex, -1 all four.
    void set_color(uint32_t color, int index = -1);
    void set_z(float z, int index = -1);
    void set_hotspot(float x, float y) {
        m_hot_x = x;
        m_hot_y = y;
    }
    void set_blend_mode(int mode) { m_quad.blend = mode; }

    HTEXTURE texture() const { return m_quad.tex; }
    int blend_mode() const { return m_quad.blend; }
    uint32_t color(int index = 0) const { return m_quad.v[index & 3].col; }
    float z(int index = 0) const { return m_quad.v[index & 3].z; }
    const Engine::Quad& quad() const { return m_quad; }
    float x() const { return m_x; }
    float y() const { return m_y; }
    float width() const { return m_w; }
    float height() const { return m_h; }
    float texture_width() const { return m_tex_w; }
    float texture_height() const { return m_tex_h; }
    float hotspot_x() const { return m_hot_x; }
    float hotspot_y() const { return m_hot_y; }
    bool flip_x() const { return m_flip_x; }
    bool flip_y() const { return m_flip_y; }

  protected:
    // Texture coordinates of all four vertices from a pixel rectangle, flips kept.
    void set_coords(float x, float y, float w, float h);

    Engine* m_engine = nullptr;
    Engine::Quad m_quad;
    float m_x = 0, m_y = 0, m_w = 0, m_h = 0;
    float m_tex_w = 1.0f, m_tex_h = 1.0f;
    float m_hot_x = 0, m_hot_y = 0;
    bool m_flip_x = false, m_flip_y = false;
};

// Animation modes: bit 0 reverse, bit 1 ping-pong, bit 2 loop.
enum : int {
    ANIM_REVERSE = 1,
    ANIM_PINGPONG = 2,
    ANIM_LOOP = 4,
};

class Animation : public Sprite {
  public:
    // w and h are the size of one frame; frames run on across the texture's rows.
    Animation(HTEXTURE texture, int frames, float fps, float x, float y, float w, float h);

    void set_mode(int mode);
    void play();
    void stop() { m_playing = false; }
    void update(float dt);
    void set_frame(int n);

    bool playing() const { return m_playing; }
    int mode() const { return m_mode; }
    int frame() const { return m_frame; }
    int frames() const { return m_frames; }
    int direction() const { return m_direction; }
    float speed() const { return m_speed; }

  private:
    bool m_playing = false;
    float m_speed = 0;
    float m_time = -1.0f;
    int m_mode = ANIM_LOOP;
    int m_direction = 1;
    int m_frames = 1;
    int m_frame = 0;
};
