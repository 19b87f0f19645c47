/*
 * Chooses a sound, volume and pitch for a body and, for whoosh, blade and chain, plays it at once
 * through SX, doing nothing when SX::instance() gives null. For blows it only chooses:
 * impact_family turns the material bits into a family name and a count. impact_sounds lists the
 * whole family and Body::impact_sound draws one member of it, so both must format names alike or a
 * level would ready other sounds than those played.
 */
#include "physics/body_sounds.h"

#include "scene/sound_levels.h"
#include "core/profiler.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "scene/sx.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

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
    // One roll is both the chance and the choice: of 1 to 20 only 1, 2 and 3 go on, as chain_01 to
    // chain_03.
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

// The sounds a body's blows make, by what it is made of: a family of numbered sounds, or none.
struct ImpactFamily {
    const char* name = nullptr;
    int count = 0;
};
// The order of the tests decides for a body with several bits: frost hides any material, and 0x40
// with 0x4 gives "floater". No match leaves the name null and the count 0.
ImpactFamily impact_family(const Body* body) {
    const int meta = body->m_meta;
    if (body->m_frost_level != 0) return {"ice", 3};
    if (meta & 0x40) return {"floater", 4};
    if (meta & 0x10000) return {"gold", 2};
    if (meta & 0x4) return {"metall", 5};
    if (meta & 0x1) return {"stone", 3};
    if (meta & 0x2) return {"wood", 3};
    if (meta & 0x10) return {"glass", 2};
    if (meta & (0x80 | 0x200)) return {"organic", 3};
    if (meta & 0x20) return body->voice_genre() != 0 ? ImpactFamily{"girlhit", 3} : ImpactFamily{"manhit", 6};
    return {};
}
} // namespace

std::vector<std::string> impact_sounds(const Body* body) {
    std::vector<std::string> names;
    const ImpactFamily family = impact_family(body);
    for (int i = 1; i <= family.count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s_%02d", family.name, i);
        names.push_back(name);
    }
    return names;
}

bool Body::rings_on_impact() const {
    return (m_meta & 0x10000) != 0;
}

bool Body::impact_sound(float impulse, std::string& sound, float& volume, float& pitch) {
    const int meta = m_meta;
    // These factors ignore frost, so a frozen 0x10000 body plays "ice" with h and m of 30.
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
    // Heavier bodies sound lower: with h = 30 and mass 1000 the pitch is 15000 / 16001, about
    // 0.94. Volume and pitch are written even when the result is false.
    pitch = mass >= 0.0001f ? clamp(15000 / (h * 500 + mass + 1), 0.4f, 3.0f) : 1.0f;
    const ImpactFamily family = impact_family(this);
    if (!family.name) return false;
    sound = numbered(family.name, family.count);
    const std::string_view name = family.name;
    if (name == "wood") {
        if (!is_static()) pitch = clamp(15000 / (h * 500 + mass + 1), 0.65f, 2.5f);
    } else if (name == "girlhit" || name == "manhit") {
        pitch = random_float(0.8f, 1.2f);
    }
    return true;
}
