#include "physics/body_sounds.h"

#include "scene/sound_levels.h"
#include "core/profiler.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "scene/sx.h"

#include <algorithm>
#include <cstdio>
#include <string>

float play_whoosh(Body* body, const char* sound, float base_volume) {
    SX* sx = SX::instance();
    if (!sx) return -1;
    return sx->play_at(13, sound, body, base_volume, 1.0f, &body->m_whoosh_volume, &body->m_whoosh_pitch,
                       &g_effect_volume, true, false);
}

void play_blade_away(Body* body, float volume, float pitch) {
    SX* sx = SX::instance();
    if (!sx) return;
    sx->play_at(1, sx->pick_variant("bladaway_01").c_str(), body, volume, pitch, nullptr, nullptr,
                &g_effect_volume, false, false);
}

void play_chain_clank(Body* body) {
    SX* sx = SX::instance();
    if (!sx || sx->channel_count() >= 20) return;
    int r = random_int(1, 20);
    if (r >= 4) return;
    char name[24]; // room for any int the format may be handed
    std::snprintf(name, sizeof name, "chain_%02d", r);
    sx->play_at(8, name, body, clamp(body->angular_velocity() * 0.7f, 0, 75), random_float(0.6f, 0.8f),
                nullptr, nullptr, &g_effect_volume, false, false);
}

namespace {
// A numbered sound of a family: "metall" and 1..count gives "metall_01".."metall_05".
std::string numbered(const char* family, int count) {
    char name[32];
    std::snprintf(name, sizeof name, "%s_%02d", family, random_int(1, count));
    return name;
}
} // namespace

bool Body::rings_on_impact() const {
    return (m_meta & 0x10000) != 0;
}

bool Body::impact_sound(float impulse, std::string& sound, float& volume, float& pitch) {
    const int meta = m_meta;
    float h = 1, m = 1;
    if (meta & 0x10000)
        h = 30, m = 30;
    else if (meta & 0x10)
        h = 5, m = 2.5f;
    else if (meta & 0x20)
        h = 20, m = 2.5f;
    else if (meta & 0x200)
        h = 1, m = 2;
    const float mass = m_mass;
    volume = m * impulse * 0.65f;
    pitch = mass >= 0.0001f ? clamp(15000 / (h * 500 + mass + 1), 0.4f, 3.0f) : 1.0f;
    if (m_frost_level != 0)
        sound = numbered("ice", 3);
    else if (meta & 0x40)
        sound = numbered("floater", 4);
    else if (meta & 0x10000)
        sound = numbered("gold", 2);
    else if (meta & 0x4)
        sound = numbered("metall", 5);
    else if (meta & 0x1)
        sound = numbered("stone", 3);
    else if (meta & 0x2) {
        sound = numbered("wood", 3);
        if (!is_static()) pitch = clamp(15000 / (h * 500 + mass + 1), 0.65f, 2.5f);
    } else if (meta & 0x10)
        sound = numbered("glass", 2);
    else if (meta & (0x80 | 0x200))
        sound = numbered("organic", 3);
    else if (meta & 0x20) {
        sound = voice_genre() != 0 ? numbered("girlhit", 3) : numbered("manhit", 6);
        pitch = random_float(0.8f, 1.2f);
    } else
        return false;
    return true;
}
