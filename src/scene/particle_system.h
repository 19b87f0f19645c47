// Particle system: one emitter whose behaviour comes from a 128-byte ".psi" file; it emits
// particles from a location that may move, moves and ages them, and draws each with a shared sprite.
#pragma once

#include "engine/engine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Sprite;

// The emitter info, laid out as the ".psi" file holds it (the first word, the sprite, is not
// read from the file).
struct ParticleSystemInfo {
    Sprite* sprite = nullptr;
    int emission = 0;   // particles per second
    float lifetime = 0; // seconds of emission after fire; -1 endless
    float particle_life_min = 0, particle_life_max = 0;
    float direction = 0; // radians, 0 up the screen, clockwise
    float spread = 0;    // total width of the cone
    bool relative = false;
    float speed_min = 0, speed_max = 0; // pixels per update step
    float gravity_min = 0, gravity_max = 0;
    float radial_accel_min = 0, radial_accel_max = 0;
    float tangential_accel_min = 0, tangential_accel_max = 0;
    float size_start = 0, size_end = 0, size_var = 0;
    float spin_start = 0, spin_end = 0, spin_var = 0;
    float color_start[4] = {}, color_end[4] = {}; // r, g, b, a
    float color_var = 0, alpha_var = 0;
};

// Decodes the 128 bytes of a ".psi" file (little-endian); false when fewer bytes are given.
bool decode_psi(const void* data, uint32_t size, ParticleSystemInfo& info);

// The most particles per second a file may ask for (no more than 500 live at once), and the largest
// size of any other value: beyond it, a position or colour would overflow within a few steps.
constexpr int PSI_MOST_EMISSION = 100000;
constexpr float PSI_MOST_VALUE = 1e6f;
// Brings a decoded file's values into those ranges: an emission below 0 or a value out of range takes
// the nearest bound, a value that is no number 0. Returns how many values changed; `first` describes
// the first of them.
int psi_bring_into_range(ParticleSystemInfo& info, std::string* first);

// The fast inverse square root with one refinement step (0.4999 in place of 0.5).
float inv_sqrt_fast(float v);

struct Particle {
    float x = 0, y = 0;
    float vx = 0, vy = 0;
    float gravity = 0, radial_accel = 0, tangential_accel = 0;
    float spin = 0, spin_delta = 0;
    float size = 0, size_delta = 0;
    float color[4] = {}, color_delta[4] = {};
    float age = 0, terminal_age = 0;
};

class ParticleSystem {
  public:
    static constexpr int MAX_PARTICLES = 500;

    // fps 0 takes one step of the given length on every update.
    ParticleSystem(const char* filename, Sprite* sprite, float fps);
    // A system on a ".psi" file already read and decoded (`file.sprite` is replaced by `sprite`).
    ParticleSystem(const ParticleSystemInfo& file, Sprite* sprite, float fps);
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // False when the ".psi" file could not be read; such a system never emits nor draws.
    bool loaded() const { return m_loaded; }

    void update(float dt);
    void render();
    void fire();
    void fire_at(float x, float y);
    void stop(bool kill_particles = false);
    void move_to(float x, float y, bool move_particles = false);

    void set_offset(float x, float y) {
        m_offset_x = x;
        m_offset_y = y;
    }
    void track_bounding_box(bool track) { m_tracking = track; }
    // False while the rectangle is clean (nothing taken in since it was cleared).
    bool bounding_box(float& x1, float& y1, float& x2, float& y2) const;

    int particles_alive() const { return m_alive; }
    const Particle& particle(int i) const { return m_particles[std::size_t(i)]; }
    float age() const { return m_age; }
    float x() const { return m_x; }
    float y() const { return m_y; }
    float emission_residue() const { return m_emission_residue; }
    float update_residue() const { return m_update_residue; }

    ParticleSystemInfo info;

  private:
    void step(float dt);
    // Emits up to count particles from the line between the last place and this one.
    void emit(int count);
    void take_in(float x, float y);

    Engine* m_engine = nullptr;
    bool m_loaded = false;
    float m_update_interval = 0;
    float m_update_residue = 0;
    float m_age = -2;
    float m_emission_residue = 0;
    float m_prev_x = 0, m_prev_y = 0, m_x = 0, m_y = 0;
    float m_offset_x = 0, m_offset_y = 0;
    int m_alive = 0;
    float m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    bool m_clean = true;
    bool m_tracking = false;
    // Grows with the particles alive at once (at most MAX_PARTICLES): an emitter that never has many
    // does not clear room for all of them. Every field of a particle is set when it is emitted.
    std::vector<Particle> m_particles;
};
