#include "scene/particle_system.h"

#include <cstring>

namespace {
uint32_t read_u32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

float read_f32(const unsigned char* p) {
    uint32_t bits = read_u32(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
} // namespace

bool decode_psi(const void* data, uint32_t size, ParticleSystemInfo& info) {
    if (!data || size < 128) return false;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    info.emission = int(read_u32(p + 4));
    info.lifetime = read_f32(p + 8);
    info.particle_life_min = read_f32(p + 12);
    info.particle_life_max = read_f32(p + 16);
    info.direction = read_f32(p + 20);
    info.spread = read_f32(p + 24);
    info.relative = p[28] != 0;
    info.speed_min = read_f32(p + 32);
    info.speed_max = read_f32(p + 36);
    info.gravity_min = read_f32(p + 40);
    info.gravity_max = read_f32(p + 44);
    info.radial_accel_min = read_f32(p + 48);
    info.radial_accel_max = read_f32(p + 52);
    info.tangential_accel_min = read_f32(p + 56);
    info.tangential_accel_max = read_f32(p + 60);
    info.size_start = read_f32(p + 64);
    info.size_end = read_f32(p + 68);
    info.size_var = read_f32(p + 72);
    info.spin_start = read_f32(p + 76);
    info.spin_end = read_f32(p + 80);
    info.spin_var = read_f32(p + 84);
    for (int i = 0; i < 4; ++i) {
        info.color_start[i] = read_f32(p + 88 + 4 * i);
        info.color_end[i] = read_f32(p + 104 + 4 * i);
    }
    info.color_var = read_f32(p + 120);
    info.alpha_var = read_f32(p + 124);
    return true;
}

ParticleSystem::ParticleSystem(const char* filename, Sprite* sprite, float fps) {
    m_engine = engine_create(ENGINE_VERSION);
    if (!m_engine || !filename) return;
    uint32_t size = 0;
    void* data = m_engine->resource_load(filename, &size);
    if (!data) return;
    m_loaded = decode_psi(data, size, info);
    m_engine->resource_free(data);
    if (!m_loaded) return;
    info.sprite = sprite;
    m_update_interval = fps != 0.0f ? 1.0f / fps : 0.0f;
}

ParticleSystem::~ParticleSystem() {
    if (m_engine) m_engine->release();
}
