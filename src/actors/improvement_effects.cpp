// What the improvements do: every frame while their item is carried, when the item strikes, and how the
// crowd-charged kinds fill up and burst.
#include "actors/bonus.h"
#include "actors/improvement.h"
#include "actors/item_hooks.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "physics/body_random.h"
#include "scene/screen_effects.h"
#include "scene/sound_levels.h"

#include <algorithm>
#include <cmath>

namespace {

// What one call of an improvement works on.
struct Bearers {
    Body* weapon = nullptr; // the holder when it is a weapon
    Body* owner = nullptr;  // the weapon's owner (the machine or creature)
    float speed = 1;        // the weapon's speed factor
};

// Only a weapon fills the result; for another holder both pointers stay null, and the effects that
// need them break off early. The speed factor is a hundredth of the velocity kept within 0.5 to 1,
// so a weapon moving at 70 gives 0.7 and one at rest 0.5.
Bearers bearers(Body* holder) {
    Bearers b;
    if (holder && is_a(holder, WEAPON_CODE)) {
        b.weapon = holder;
        b.owner = as_body(holder->m_owner.get());
        b.speed = std::clamp(holder->velocity().length() * 0.01f, 0.5f, 1.0f);
    }
    return b;
}

bool is_gem(const Bonus* item) {
    return item && (item->m_type & ITEM_KIND_MASK) == ITEM_GEM;
}

void light(Body* body, float brightness, uint32_t argb) {
    body->m_brightness = brightness;
    body->m_lightcolor = Color4::from_argb(argb);
}

// Importance as a hit counts it: the owner's when the victim belongs to a body, else the victim's own.
bool important(Body* victim) {
    Node* owner = victim->m_owner.get();
    if (owner && is_a(owner, BODY_CODE)) return static_cast<Body*>(owner)->m_importent;
    return victim->m_importent;
}

} // namespace

// Runs one frame of the effect chosen by m_type. The markers are handed by address to effects and
// sounds: -1 means that nothing is running and a start is due, and a later value sets the level of
// what was started. A spent record (m_active 0) still returns true, so it does not hold back the
// item's other improvements.
bool Improvement::update(Body* holder, Bonus* item) {
    if (m_active == 0) return true;
    if (!holder || !item) {
        // Back to -1, so the effect is started again once there is a holder.
        m_marker_a = -1;
        return false;
    }
    const float dt = g_game_dt;
    const float crowd = g_excitement;
    const Bearers b = bearers(holder);
    // A reference into the item: the phase must outlive the call for the glow to pulse smoothly
    // from frame to frame.
    float& phase = item->m_glow_phase;

    switch (m_type) {
    case IMPROVEMENT_FIRE: {
        if (!b.weapon || !b.owner) break;
        if (is_gem(item)) {
            item->m_glow = ((std::sin(phase) + 1) * 25 + item->mesh_radius() * 10) * m_charge;
            item->m_glowdensity = 5;
            phase += m_charge * m_charge * dt * 50;
        }
        // Fire is armed from the first frame on; on_hit scales its blaze by the charge, so an
        // empty charge burns nothing.
        m_armed = true;
        // Hits leave a pending charge that flows in at half its amount per second.
        if (m_charge < 1) {
            m_charge += dt * m_pending_charge * 0.5f;
            m_pending_charge -= dt * m_pending_charge * 0.5f;
        } else {
            m_pending_charge = 0;
        }
        // Setting the charge to exactly 1 closes both this test and the filling above, so the
        // flare happens once, until on_hit spends the charge.
        if (m_charge > 1) {
            m_charge = 1;
            m_pending_charge = 0;
            const float s = std::clamp(m_value * 0.75f, 0.65f, 2.0f);
            // The heat is added only below a limit: at strength 2 a holder under 40000 gains
            // 10000.
            if (holder->m_energy < m_value * 20000) holder->m_energy += m_value * 5000;
            item_fx(holder, "Media/Particles/vertigo.psi", "fire", Vec2(), int(m_value * 400), 0.1f, nullptr,
                    1);
            item_fx(holder, "Media/Particles/smoke.psi", "smoke", Vec2(), int(m_value * 300), 0.1f, nullptr,
                    1);
            // These long effects share one marker and start only from -1, which on_hit restores
            // after a full-charge hit.
            if (m_marker_a == -1) {
                item_fx(holder, "Media/Particles/smoke.psi", "smoke", Vec2(), int(s * 60), 40, &m_marker_a,
                        1);
                item_fx(holder, "Media/Particles/fire_fast.psi", "fire", Vec2(), int(s * 200), 40,
                        &m_marker_a, 1);
                item_fx(holder, "Media/Particles/fire_heavy.psi", "fire", Vec2(), int(s * 100), 40,
                        &m_marker_a, 1);
                item_fx(holder, "Media/Particles/sparcles2.psi", "energy", Vec2(), int(s * 30), 40,
                        &m_marker_a, 1);
                item_sound(9, "ricochet_01", holder, 100 * b.speed, 1.0f, &m_marker_a);
            }
            item_sound(1, "burn_out_01", holder, s * 100, 1.0f);
            m_marker_a = m_charge;
            // A light that already burns on the holder is left alone.
            if (holder->m_brightness == 0) light(holder, m_value * 4000, 0xffd74410u);
        }
        break;
    }
    case IMPROVEMENT_FROST: {
        if (!b.weapon) break;
        Body* w = b.weapon;
        w->m_cold_resist = 1.0f;
        w->m_heat_transfer = 0.25f;
        if (m_marker_a == -1)
            item_fx(w, "Media/Particles/ice_breath.psi", "ice_breath", Vec2(), int(m_value * 60), 9999,
                    &m_marker_a, 1.5f);
        if (m_marker_c == -1)
            item_fx(w, "Media/Particles/ice.psi", "ice_sparcle", Vec2(), int(m_value * 15), 9999, &m_marker_c,
                    2.5f);
        // Must follow the two starts above, as it overwrites the -1 they test for. An energy of
        // -1500 gives 1.5 before the speed factor; a blade at zero or warmer gives 1.
        m_marker_a = m_marker_c = std::clamp(w->m_energy * -0.001f, 1.0f, 2.0f) * b.speed;
        // A weapon without an owner keeps its mist but is neither armed nor cooled.
        if (!b.owner) break;
        m_armed = true;
        m_charge = 1;
        // Strength 1 aims at -3000, strength 2 at -5100.
        const float target = (m_value * 0.7f + 0.3f) * -3000;
        if (is_a(b.owner, CREATURE_CODE) && b.owner->m_cold_resist < 1)
            b.owner->m_cold_resist = std::min(b.owner->m_cold_resist + 2 * dt, 1.0f);
        // The swing cools the blade toward its target (negative, so the heat falls).
        if (w->m_energy > target) {
            // Without spin or crowd excitement the blade does not cool. The player's rate is fixed
            // at 0.0003; for other owners it grows with the level, from the same 0.0003 at level 1
            // to 0.0006 at level 4.
            const float spin = std::fabs(w->angular_velocity());
            if (is_a(b.owner, PC_CODE))
                w->m_energy += spin * crowd * dt * target * 0.0003f;
            else
                w->m_energy += (std::clamp(b.owner->m_level, 1.0f, 4.0f) * 0.0001f + 0.0002f) * crowd * dt *
                               spin * target;
        }
        // The energy is negative on a cooled blade, so the amount is too and cold goes out instead
        // of heat.
        item_radiate(w, 7 * dt * m_value * w->m_energy, 100, true);
        item->m_glow = std::clamp(-w->m_energy * 0.02f, 0.0f, m_value * 80);
        break;
    }
    case IMPROVEMENT_GHOST: {
        if (!b.owner) break;
        Body* o = b.owner;
        // The limit is a gate, not a clamp, so the last step may pass it slightly. The player
        // gathers ghost time from the crowd, other owners at a steady nine times the strength per
        // second, and nobody while a fade is under way.
        if (o->m_ghost_fade == 0 && o->m_ghost_time < m_value * 5)
            o->m_ghost_time += is_a(o, PC_CODE) ? crowd * m_value * dt * 0.1f : dt * m_value * 9;
        item->m_glow = std::clamp(o->m_ghost_time * 40, 0.0f, m_value * 50) + std::sin(phase) * m_value * 15;
        // The pulse slows as ghost time builds up: at 4 it runs at a fifth of its speed at 0.
        phase += crowd * 0.5f / (std::max(o->m_ghost_time, 0.0f) + 1) * dt;
        break;
    }
    case IMPROVEMENT_HALO:
        if (!b.weapon || !b.owner) break;
        // Goes before the marker is written: burst looks for -1 to start its effect, and the next
        // line puts -1 there for as long as the halo is disarmed.
        crowd_charge(holder, item);
        m_marker_a = m_armed ? m_charge : -1;
        // This is the holder's own charge, a different store from the improvement's m_charge; the
        // crowd lifts it to about 15 and it sparks above 5.
        if (holder->m_charge < 15) holder->m_charge += crowd * m_value * dt * 0.03f;
        if (holder->m_charge > 5) holder->spark(m_value * 25 + 75, 1.0f);
        break;
    case IMPROVEMENT_SHARPENING:
        // Clearing m_active makes later updates return at the top, so the bonus is added once. The
        // flag is saved and copied with the record, which therefore stays spent.
        m_active = 0;
        if (is_a(holder, WEAPON_CODE)) holder->m_sharpness += m_value;
        break;
    // Also applied once: the strength is a factor on both densities, so 1.5 makes the holder half
    // as dense again. Repeating it each frame would compound the factor.
    case IMPROVEMENT_WEIGHT:
        m_active = 0;
        holder->set_density(holder->m_fDensity * m_value);
        holder->m_fDensity2 *= m_value;
        break;
    case IMPROVEMENT_KEYSTONE: {
        if (m_marker_c == -1) {
            item_sound(17, "malefik", holder, 100, 1.0f, &m_marker_c, true);
            m_marker_c = 1;
            if (is_gem(item)) {
                item->m_glow = (std::sin(phase) + 1) * 20 + item->mesh_radius() * 8;
                phase += dt * 30;
            }
        } else {
            // The hum's volume wavers.
            m_marker_c = std::clamp((std::sin(now_seconds()) + 1.6f) * 0.5f, 0.3f, 1.3f);
        }
        // In a holder that can move the key-stone only hums; charging and bursting need a static
        // one.
        if (!holder->is_static()) break;
        crowd_charge(holder, item);
        // An unowned holder becomes its own owner, so a later look at its owner finds the holder
        // itself.
        if (holder->m_owner.id() == 0) holder->m_owner.set(holder);
        m_marker_a = m_armed ? m_charge : -1;
        holder->m_charge += m_charge * m_value * dt * 40;
        if (holder->m_charge > 5) holder->spark(m_value * 25 + 75, 0.2f);
        break;
    }
    case IMPROVEMENT_FURY: {
        if (!b.weapon) break;
        // For fury m_marker_a is the fury itself: it starts at 0.1, hits raise it to at most 1,
        // and it fades by 0.05 a second, taking 18 seconds from full back to 0.1.
        if (m_marker_a == -1) {
            item_fx(holder, "Media/Particles/fury.psi", "fury", Vec2(), int(m_value * 500), 9999, &m_marker_a,
                    1);
            m_marker_a = 0.1f;
        } else if (m_marker_a > 0.1f) {
            m_marker_a -= dt * 0.05f;
        }
        // The result of item_sound is kept as the marker; it is -1 when there is no sound system,
        // and then the start is tried again next frame.
        if (m_marker_b == -1)
            m_marker_b = item_sound(1, "heartbeat", holder, 80, 1.5f, &m_marker_b, true);
        else
            m_marker_b = m_marker_a; // the heartbeat follows the fury
        const float f = std::clamp(m_marker_a, 0.0f, 1.0f);
        item->m_glow = (std::sin(phase) * 200 + 150) * m_value * f;
        phase += dt * f * 15;
        if (b.owner) {
            m_armed = true;
            m_charge = 1;
            // Full fury at strength 2 gives the weapon a factor of 1.3.
            b.weapon->m_fury = f * m_value * 0.15f + 1;
        }
        break;
    }
    default:
        break;
    }
    return true;
}

// Applies the strike of an armed improvement. Only the halo adds to the reaction sum; the other
// kinds act directly on the bodies and return 0.
float Improvement::on_hit(Body* victim, Body* holder, Bonus* item, float damage) {
    if (!m_armed || !victim || !holder || !item) return 0;
    switch (m_type) {
    case IMPROVEMENT_FIRE: {
        // A damage of 30 at half charge and strength 1 gives 30 / 15 * 0.5 = 1. From here x drives
        // the particles, sound and light, and heat drives the energy.
        float x = damage * (1.0f / 15) * m_charge * m_value;
        float heat = x;
        const bool full = m_charge >= 1;
        if (full) {
            // The burst is spent: three times the blaze, ten times the heat, and the charge starts over.
            x *= 3;
            m_charge = 0;
            // With the markers back at -1 the next full charge can start the long flames again.
            m_marker_a = m_marker_b = -1;
            heat *= 10;
        }
        // Multiplies with the tenfold heat of a full charge, so such a victim can take a hundred
        // times the plain heat; the visible blaze stays the same.
        if (victim->m_meta & 0x200) heat *= 10;
        item_fx(item, full ? "Media/Particles/vertigo.psi" : "Media/Particles/vertigo_fast.psi", "fire",
                Vec2(), int(x * 500), 0.1f, nullptr, 1);
        item_fx(item, "Media/Particles/smoke.psi", "smoke", Vec2(), int(x * 300), 0.1f, nullptr, 1);
        item_sound(8, "psh", item, x * 50, 1.0f);
        item_radiate(victim, heat * 4000, 50, true);
        victim->m_energy += heat * 5000;
        if (victim->m_brightness == 0) {
            light(victim, x * 15000, 0xffd74410u);
            victim->m_brightshift = x * 20000;
        }
        // Puts out the blade's light, which also lets the next flare in update set it, since that
        // asks for a brightness of 0.
        light(holder, 0, 0xffffffffu);
        // A damage of 300 at strength 1 leaves one whole charge pending.
        m_pending_charge += damage * 0.00333333f * m_value;
        return 0;
    }
    case IMPROVEMENT_FROST: {
        if (!important(victim)) return 0;
        // Strength comes from the cold in the blade: at -3000 a damage of 5 gives 0.6. A warm
        // blade makes it negative, which the clamps below turn into no particles and a marker of
        // at least 0.1.
        const float z = holder->m_energy * -0.02f * damage * 0.002f;
        item_fx(holder, "Media/Particles/frost_blast.psi", "biofire", Vec2(),
                int(std::clamp(z * 2500, 0.0f, 1000.0f)), 0.1f, nullptr, 1);
        m_marker_a = std::clamp(z + m_marker_a, 0.1f, 1.0f);
        if (z > 0.1f) {
            light(holder, z * 100000, 0xff9cbef1u);
            holder->m_brightshift = z * 160000;
            item_sound(3, "fury", holder, z * 50, random_float(1.8f, 2.5f));
            item_fx(holder, "Media/Particles/iceworks.psi", "energy", Vec2(),
                    int(std::clamp(z * 500, 0.0f, 500.0f)), 0.1f, nullptr, 1);
        }
        return 0;
    }
    case IMPROVEMENT_HALO: {
        if (!victim->m_importent) return 0;
        item_fx(victim, "Media/Particles/sparcles_halo.psi", "sparcle", Vec2(), int(m_value * 400), 0.1f,
                nullptr, 1);
        item_sound(1, "halo_hit", victim, m_value * 60, random_float(0.75f, 1.25f));
        victim->m_shock += m_value * 3;
        if (victim->m_brightness == 0) {
            light(victim, m_value * 50000, 0xff8053ffu);
            victim->m_brightshift = victim->m_brightness * 1.5f;
        }
        // One hit on an important victim spends the halo, and the crowd must fill it again from
        // zero. Other victims return earlier and leave it armed.
        m_armed = false;
        m_charge = 0;
        return m_value;
    }
    case IMPROVEMENT_FURY: {
        if (!victim->m_importent) return 0;
        // A damage of 40 at strength 1 gives 0.2, or 0.8 against a floater.
        float y = damage * m_value * 0.005f;
        if (is_a(victim, FLOATER_CODE)) y *= 4;
        item_fx(holder, "Media/Particles/fury_blast.psi", "biofire", Vec2(),
                int(std::clamp(y * 2500, 0.0f, 1000.0f)), 0.1f, nullptr, 1);
        // Raised before the healing below, which uses the new fury: at 0.5, a damage of 40 and
        // strength 1 the owner regains 3 health.
        m_marker_a = std::clamp(y + m_marker_a, 0.1f, 1.0f);
        if (Body* owner = as_body(holder->m_owner.get()))
            owner->set_health(owner->health + m_marker_a * damage * m_value * 0.15f);
        if (y > 0.1f) {
            light(holder, y * 100000, 0xffe7225au);
            holder->m_brightshift = y * 160000;
            item_sound(3, "fury", holder, y * 300, 1.0f);
            item_fx(holder, "Media/Particles/firework.psi", "energy", Vec2(), int(y * 1000), 0.1f, nullptr,
                    1);
        }
        return 0;
    }
    default:
        return 0;
    }
}

// Alternates between two phases: disarmed, the charge climbs with the crowd until it bursts;
// armed, it drains until it disarms. With an excitement of 100 the climb takes about 13 seconds.
void Improvement::crowd_charge(Body* holder, Bonus* item) {
    if (!holder || !item) return;
    const float dt = g_game_dt;
    if (!m_armed) {
        m_charge += dt * g_excitement * 0.00075f;
        if (m_charge >= 1) {
            // Set to 1 before the burst, which copies the charge into its marker.
            m_charge = 1;
            burst(holder, item);
            return;
        }
    } else {
        // A full charge lasts 25 seconds unless a halo hit spends it sooner.
        m_charge -= dt * 0.04f;
        if (m_charge <= 0) {
            m_charge = 0;
            m_armed = false;
            return;
        }
    }
    if (is_gem(item)) {
        float& phase = item->m_glow_phase;
        item->m_glow = ((std::sin(phase) + 1) * m_charge * 50 + item->mesh_radius() * 25) * m_charge;
        // The fourth power keeps the pulse slow until late: half a charge runs it at a sixteenth
        // of full speed.
        phase += m_charge * m_charge * m_charge * m_charge * dt * 80;
    }
}

// Arms every type, but only the halo and the key-stone have a show of their own. The long energy
// effect starts only from a marker of -1 and then follows the charge written at the end.
void Improvement::burst(Body* holder, Bonus* item) {
    if (!holder || !item) return;
    m_armed = true;
    if (m_type == IMPROVEMENT_HALO) {
        const float s = std::clamp(m_value * 0.75f, 0.75f, 2.0f);
        item_fx(item, "Media/Particles/firework.psi", "energy", Vec2(), int(m_value * 350), 0.1f, nullptr, 1);
        if (m_marker_a == -1) {
            g_screen_effects.emplace_back(holder, 4, nullptr, 0.5f, 0.0f, 19.0f);
            item_fx(holder, "Media/Particles/energy.psi", "energy", Vec2(), int(s * 60), 40, &m_marker_a, s);
        }
        item_sound(1, "halo_out", holder, s * 80, 1.0f);
        m_marker_a = m_charge;
    } else if (m_type == IMPROVEMENT_KEYSTONE) {
        const float s = std::clamp(m_value * 0.75f, 1.0f, 2.0f);
        item_fx(item, "Media/Particles/firework.psi", "energy", Vec2(), int(m_value * 1000), 0.1f, nullptr,
                1);
        item_fx(item, "Media/Particles/sparcles_green.psi", "firestar", Vec2(), int(m_value * 1000), 999,
                nullptr, 1);
        if (m_marker_a == -1)
            item_fx(holder, "Media/Particles/energy.psi", "energy", Vec2(), int(m_value * 300), 40,
                    &m_marker_a, s);
        // This one sound follows the second effect volume instead of the usual one.
        item_sound(1, "vortex", holder, 100, 1.0f, nullptr, false, &g_effect_volume2);
        item_sound(17, "wind_02", holder, 100, 1.0f, nullptr, true);
        if (g_fight_hooks.set_event_code) g_fight_hooks.set_event_code(1);
        m_marker_a = m_charge;
    }
}
