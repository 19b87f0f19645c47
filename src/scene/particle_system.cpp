/*
 * Runs a particle emitter: a settings block is decoded and brought into range, then drives a
 * capped pool of particles drawn with one sprite. update() turns frame time into steps; a step
 * first ages and moves the live particles, then emits new ones along the stretch the emitter
 * covered since the step before. fire(), stop(), move_to() and step() share m_age: -2 is stopped,
 * -1 runs without end, 0 or more is the time since firing. Live particles fill the first m_alive
 * places of m_particles; what lies behind them is stale.
 */
#include "scene/particle_system.h"

#include "core/log.h"
#include "scene/draw_context.h"
#include "scene/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr float k_pi = 3.14159265358979f;

// Assembles the bytes lowest first, so the result depends neither on the host's byte order nor on
// the alignment of p.
uint32_t read_u32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

float read_f32(const unsigned char* p) {
    uint32_t bits = read_u32(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// A colour channel as the byte the sprite takes: rounded, and clamped to 0..1 first, so a channel
// that ran past its end (or below 0) never bleeds into its neighbour.
uint32_t channel(float v, int shift) {
    // Written as a negated test so that NaN also gives 0; a plain v <= 0 would let it through to
    // lround.
    if (!(v > 0)) return 0;
    return uint32_t(std::lround(double(std::min(v, 1.0f)) * 255.0)) << shift;
}
} // namespace

// Approximates 1 / sqrt(v) from the float's bit pattern plus one Newton step. For v = 0 the result
// is huge but finite, so a zero vector scaled by it stays zero, where a true 1 / sqrt(0) would
// turn it into NaN.
float inv_sqrt_fast(float v) {
    int32_t i;
    std::memcpy(&i, &v, 4);
    i = 0x5f3759df - (i >> 1);
    float y;
    std::memcpy(&y, &i, 4);
    return y * (1.5f - 0.4999f * v * y * y);
}

// Reads the fields at fixed offsets; the last one ends at byte 128, hence the size test. On false,
// info is untouched. The first four bytes and the three after the relative flag are skipped, and
// the sprite is left for the caller to set.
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

// Returns how many values were changed and describes only the first of them in *first, which may
// be null. Infinities go to the nearest bound, NaN goes to 0.
int psi_bring_into_range(ParticleSystemInfo& info, std::string* first) {
    int fixed = 0;
    auto note = [&](const char* field, double value, double low, double high, double used) {
        if (fixed++ == 0 && first) {
            char text[160];
            std::snprintf(text, sizeof text, "%s = %g is out of range %g..%g, %g is used", field, value, low,
                          high, used);
            *first = text;
        }
    };
    if (info.emission < 0 || info.emission > PSI_MOST_EMISSION) {
        const int used = info.emission < 0 ? 0 : PSI_MOST_EMISSION;
        note("emission", info.emission, 0, PSI_MOST_EMISSION, used);
        info.emission = used;
    }
    struct Field {
        const char* name;
        float* value;
    } fields[] = {
        {"lifetime", &info.lifetime},
        {"particle life min", &info.particle_life_min},
        {"particle life max", &info.particle_life_max},
        {"direction", &info.direction},
        {"spread", &info.spread},
        {"speed min", &info.speed_min},
        {"speed max", &info.speed_max},
        {"gravity min", &info.gravity_min},
        {"gravity max", &info.gravity_max},
        {"radial acceleration min", &info.radial_accel_min},
        {"radial acceleration max", &info.radial_accel_max},
        {"tangential acceleration min", &info.tangential_accel_min},
        {"tangential acceleration max", &info.tangential_accel_max},
        {"size start", &info.size_start},
        {"size end", &info.size_end},
        {"size variation", &info.size_var},
        {"spin start", &info.spin_start},
        {"spin end", &info.spin_end},
        {"spin variation", &info.spin_var},
        {"colour start red", &info.color_start[0]},
        {"colour start green", &info.color_start[1]},
        {"colour start blue", &info.color_start[2]},
        {"colour start alpha", &info.color_start[3]},
        {"colour end red", &info.color_end[0]},
        {"colour end green", &info.color_end[1]},
        {"colour end blue", &info.color_end[2]},
        {"colour end alpha", &info.color_end[3]},
        {"colour variation", &info.color_var},
        {"alpha variation", &info.alpha_var},
    };
    for (const Field& f : fields) {
        const float v = *f.value;
        // NaN needs its own test, since clamp compares and would hand it back unchanged. It also
        // never equals used, so the line below cannot skip it.
        const float used = std::isnan(v) ? 0.0f : std::clamp(v, -PSI_MOST_VALUE, PSI_MOST_VALUE);
        if (used == v) continue;
        note(f.name, v, -PSI_MOST_VALUE, PSI_MOST_VALUE, used);
        *f.value = used;
    }
    return fixed;
}

// Each early return leaves the emitter not loaded, which update(), fire() and render() check
// before doing anything.
ParticleSystem::ParticleSystem(const char* filename, Sprite* sprite, float fps) {
    m_engine = engine_create(ENGINE_VERSION);
    if (!m_engine || !filename) return;
    uint32_t size = 0;
    void* data = m_engine->resource_load(filename, &size);
    if (!data) return;
    m_loaded = decode_psi(data, size, info);
    // The values have been copied into info by now, so the buffer is released whether or not
    // decoding succeeded.
    m_engine->resource_free(data);
    if (!m_loaded) return;
    std::string first;
    if (const int fixed = psi_bring_into_range(info, &first))
        Log::write(0, 3, "ERROR: particle file %s: %s%s.", filename, first.c_str(),
                   fixed > 1 ? (" (and " + std::to_string(fixed - 1) + " more values)").c_str() : "");
    info.sprite = sprite;
    // An fps of 50 gives steps of 0.02 s; 0 means one step per update() with the frame time
    // itself.
    m_update_interval = fps != 0.0f ? 1.0f / fps : 0.0f;
}

// Starts from values already decoded: no file is read and no range pass runs, so having the engine
// is enough to count as loaded.
ParticleSystem::ParticleSystem(const ParticleSystemInfo& file, Sprite* sprite, float fps) : info(file) {
    m_engine = engine_create(ENGINE_VERSION);
    if (!m_engine) return;
    m_loaded = true;
    info.sprite = sprite;
    m_update_interval = fps != 0.0f ? 1.0f / fps : 0.0f;
}

ParticleSystem::~ParticleSystem() {
    if (m_engine) m_engine->release();
}

// With a fixed interval at most one step runs per call, and whole intervals beyond it are dropped.
// At 0.02 s a frame of 0.05 s makes one step and leaves about 0.01 s waiting, so a slow frame
// slows the effect down instead of making it catch up.
void ParticleSystem::update(float dt) {
    if (!m_loaded) return;
    if (m_update_interval == 0.0f) {
        step(dt);
        return;
    }
    m_update_residue += dt;
    if (m_update_residue >= m_update_interval) {
        step(m_update_interval);
        while (m_update_residue >= m_update_interval) m_update_residue -= m_update_interval;
    }
}

// Grows the bounding box to hold the point. m_clean means the box is empty, so the first point
// sets all four sides rather than stretching whatever the box held before.
void ParticleSystem::take_in(float x, float y) {
    if (m_clean) {
        m_x1 = m_x2 = x;
        m_y1 = m_y2 = y;
        m_clean = false;
        return;
    }
    if (x < m_x1) m_x1 = x;
    if (x > m_x2) m_x2 = x;
    if (y < m_y1) m_y1 = y;
    if (y > m_y2) m_y2 = y;
}

// The outputs are written even when the result is false, but then they hold no valid box.
bool ParticleSystem::bounding_box(float& x1, float& y1, float& x2, float& y2) const {
    x1 = m_x1, y1 = m_y1, x2 = m_x2, y2 = m_y2;
    return !m_clean;
}

void ParticleSystem::step(float dt) {
    if (m_age >= 0) {
        m_age += dt;
        // Past its lifetime the emitter only stops emitting; the particles already alive go on
        // until their own age runs out.
        if (m_age >= info.lifetime) m_age = -2;
    }
    // The box is rebuilt from nothing each step, so it can shrink as particles die.
    if (m_tracking) m_clean = true;

    for (int i = 0; i < m_alive;) {
        Particle& p = m_particles[size_t(i)];
        p.age += dt;
        if (p.age >= p.terminal_age) {
            // The last live particle takes this place and is handled next.
            --m_alive;
            // i stays where it is, because the particle just moved here has not been stepped yet.
            // When the dead one was itself the last, this copies it onto itself and the loop ends.
            p = m_particles[size_t(m_alive)];
            continue;
        }
        // (nx, ny) points from the emitter's present position to the particle: positive radial
        // acceleration pushes outwards, and the tangential one acts along the perpendicular (-ny,
        // nx).
        float dx = p.x - m_x, dy = p.y - m_y;
        float k = inv_sqrt_fast(dx * dx + dy * dy);
        float nx = dx * k, ny = dy * k;
        p.vx += (p.radial_accel * nx - p.tangential_accel * ny) * dt;
        p.vy += (p.radial_accel * ny + p.tangential_accel * nx) * dt;
        p.vy += p.gravity * dt;
        // Speeds are pixels per step: the position moves by the velocity, not by velocity x dt.
        p.x += p.vx;
        p.y += p.vy;
        p.spin += p.spin_delta * dt;
        p.size += p.size_delta * dt;
        for (int c = 0; c < 4; ++c) p.color[c] += p.color_delta[c] * dt;
        if (m_tracking) take_in(p.x, p.y);
        ++i;
    }

    if (m_age != -2) {
        // Rounding to the nearest count leaves a remainder that may be negative. At emission 100
        // and dt 0.016, 1.6 emits 2 and carries -0.4; the next step needs 1.2, emits 1 and carries
        // 0.2. The average rate is thus kept.
        float needed = float(info.emission) * dt + m_emission_residue;
        int count = int(std::lround(needed));
        m_emission_residue = needed - float(count);
        if (count > 0 && m_alive < MAX_PARTICLES) emit(count);
    }
    // Must follow emit(), which spreads the new particles between the previous and the present
    // position.
    m_prev_x = m_x;
    m_prev_y = m_y;
}

// Adds up to count particles and drops the rest at MAX_PARTICLES. The row order of ranges has to
// match the indices of d below; rows 12 to 15 are the colour channels.
void ParticleSystem::emit(int count) {
    // Every range a particle draws from is the same for the whole step: a particle's values come in
    // one call, in the order the fields are listed.
    float ranges[16][2] = {
        {info.particle_life_min, info.particle_life_max},
        {0, 1},
        {0, 1},
        {-2, 2},
        {-2, 2},
        {0, info.spread},
        {info.speed_min, info.speed_max},
        {info.gravity_min, info.gravity_max},
        {info.radial_accel_min, info.radial_accel_max},
        {info.tangential_accel_min, info.tangential_accel_max},
        {info.size_start, info.size_start + (info.size_end - info.size_start) * info.size_var},
        {info.spin_start, info.spin_start + (info.spin_end - info.spin_start) * info.spin_var},
    };
    for (int c = 0; c < 4; ++c) {
        // The variation says how far from start towards end a particle may begin: 0 is exactly at
        // start, 1 is anywhere between. Size and spin above work alike: size 1 to 3 with variation
        // 0.5 begins within 1..2.
        const float var = c < 3 ? info.color_var : info.alpha_var;
        const float start = info.color_start[c], end = info.color_end[c];
        ranges[12 + c][0] = start;
        ranges[12 + c][1] = start + (end - start) * var;
    }
    // Room for the whole burst at once, at least doubling: a new emitter's first handful of particles
    // takes one allocation, not one for each doubling.
    const size_t need = size_t(std::min(MAX_PARTICLES, m_alive + count));
    if (m_particles.size() < need) {
        if (m_particles.capacity() < need) m_particles.reserve(std::max(need, 2 * m_particles.capacity()));
        m_particles.resize(need);
    }
    for (int n = 0; n < count && m_alive < MAX_PARTICLES; ++n) {
        Particle& p = m_particles[size_t(m_alive)];
        float d[16];
        m_engine->random_floats(ranges, d, 16);
        p.age = 0;
        p.terminal_age = d[0];
        // A life of 0 dies at the next step; its changes are not needed.
        float per_life = p.terminal_age > 0 ? 1.0f / p.terminal_age : 0.0f;

        // x and y use separate random fractions, so a moving emitter fills the rectangle between
        // its two positions, not just the line, with up to 2 pixels of jitter on top.
        p.x = m_prev_x + (m_x - m_prev_x) * d[1];
        p.y = m_prev_y + (m_y - m_prev_y) * d[2];
        p.x += d[3];
        p.y += d[4];

        // Direction 0 points towards negative y, and the spread is centred on the direction: a
        // spread of 1 turns it by -0.5..0.5.
        float angle = info.direction - k_pi / 2 + d[5] - info.spread / 2;
        // Here the quarter turns cancel and the direction is measured from the way back, so 0
        // trails behind the motion. An emitter that has not moved gets atan2(0, 0) = 0, which is
        // positive x.
        if (info.relative) angle += std::atan2(m_prev_y - m_y, m_prev_x - m_x) + k_pi / 2;
        float speed = d[6];
        p.vx = std::cos(angle) * speed;
        p.vy = std::sin(angle) * speed;

        p.gravity = d[7];
        p.radial_accel = d[8];
        p.tangential_accel = d[9];

        p.size = d[10];
        // The rate is chosen so that the end value is reached just at death: starting at 1.5 with
        // an end of 3 and a life of 2 s gives 0.75 per second.
        p.size_delta = (info.size_end - p.size) * per_life;
        p.spin = d[11];
        p.spin_delta = (info.spin_end - p.spin) * per_life;

        for (int c = 0; c < 4; ++c) {
            p.color[c] = d[12 + c];
            p.color_delta[c] = (info.color_end[c] - p.color[c]) * per_life;
        }
        if (m_tracking) take_in(p.x, p.y);
        ++m_alive;
    }
}

// The sprite is borrowed, so its colour is read before the loop and set again after it.
void ParticleSystem::render() {
    Sprite* s = info.sprite;
    if (!m_loaded || !s || !DrawScope::draws()) return;
    uint32_t saved = s->color(0);
    for (int i = 0; i < m_alive; ++i) {
        const Particle& p = m_particles[size_t(i)];
        // Alpha takes the top byte, then red, green and blue. Each channel stays within its own
        // byte, so adding works like OR: opaque red is 0xFFFF0000.
        uint32_t col = channel(p.color[3], 24) + channel(p.color[0], 16) + channel(p.color[1], 8) +
                       channel(p.color[2], 0);
        s->set_color(col, -1);
        // The offset shifts only the drawing; positions and the bounding box do not include it.
        // The angle is the present spin times the age, not a sum over the steps.
        s->render_ex(p.x + m_offset_x, p.y + m_offset_y, p.spin * p.age, p.size, p.size);
    }
    s->set_color(saved, -1);
}

void ParticleSystem::fire() {
    if (!m_loaded) return;
    // A lifetime of exactly -1 never ends, because step() counts only ages of 0 or more.
    m_age = info.lifetime == -1.0f ? -1.0f : 0.0f;
    m_update_residue = 0;
}

// Stopping first matters: move_to() then takes its stopped branch, and no particles are strewn
// between the old place and the new one. Those still alive stay where they are.
void ParticleSystem::fire_at(float x, float y) {
    stop(false);
    move_to(x, y, false);
    fire();
}

void ParticleSystem::stop(bool kill_particles) {
    m_age = -2;
    if (kill_particles) {
        m_alive = 0;
        m_clean = true;
    }
}

void ParticleSystem::move_to(float x, float y, bool move_particles) {
    if (move_particles) {
        float dx = x - m_x, dy = y - m_y;
        for (int i = 0; i < m_alive; ++i) {
            m_particles[size_t(i)].x += dx;
            m_particles[size_t(i)].y += dy;
        }
        // The previous position shifts along too, so the stretch for the next emission keeps its
        // length and the jump adds nothing to it.
        m_prev_x += dx;
        m_prev_y += dy;
    } else if (m_age == -2) {
        // Stopped: nothing is spread along the jump.
        m_prev_x = x;
        m_prev_y = y;
    } else {
        // The next step emits along this move. Of two such moves between steps only the last leg
        // counts.
        m_prev_x = m_x;
        m_prev_y = m_y;
    }
    m_x = x;
    m_y = y;
}
