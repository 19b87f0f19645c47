// Particle system: one emitter whose behaviour comes from a 128-byte ".psi" file, drawing its
// particles with a shared sprite.
#pragma once

#include "engine/engine.h"

#include <cstdint>

class Sprite;

// The emitter info, laid out as the ".psi" file holds it (the first word, the sprite, is not
// read from the file).
struct ParticleSystemInfo {
    Sprite* sprite = nullptr;
    int emission = 0;
    float lifetime = 0;
    float particle_life_min = 0, particle_life_max = 0;
    float direction = 0, spread = 0;
    bool relative = false;
    float speed_min = 0, speed_max = 0;
    float gravity_min = 0, gravity_max = 0;
    float radial_accel_min = 0, radial_accel_max = 0;
    float tangential_accel_min = 0, tangential_accel_max = 0;
    float size_start = 0, size_end = 0, size_var = 0;
    float spin_start = 0, spin_end = 0, spin_var = 0;
    float color_start[4] = {}, color_end[4] = {};
    float color_var = 0, alpha_var = 0;
};

// Decodes the 128 bytes of a ".psi" file (little-endian); false when fewer bytes are given.
bool decode_psi(const void* data, uint32_t size, ParticleSystemInfo& info);

class ParticleSystem {
  public:
    ParticleSystem(const char* filename, Sprite* sprite, float fps);
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // False when the ".psi" file could not be read.
    bool loaded() const { return m_loaded; }

    ParticleSystemInfo info;

  private:
    Engine* m_engine = nullptr;
    bool m_loaded = false;
    float m_update_interval = 0;
};
