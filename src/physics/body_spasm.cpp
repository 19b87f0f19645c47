// Spasm behaviours: the limbs, wings, tails and weapons of creatures move when asked through
// Body::spasm, by the behaviours that each body allows in its m_spasmtype bits; the call walks on
// through the joints to every jointed part and returns what the movement costs.
#include "physics/body.h"

#include "core/kernel.h"
#include "physics/body_random.h"
#include "physics/joint.h"
#include "scene/screen_effects.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <cmath>
#include <unordered_set>

namespace {

constexpr float PI_F = 3.14159265358979f;

// The bodies already driven by the walk under way: a ring of joints is walked once.
std::unordered_set<Body*>* s_walk = nullptr;

Vec2 unit_of(const Vec2& v) {
    return v.normalized();
}

} // namespace

// Applies the behaviours to this body, then calls itself on each jointed body not yet visited. The
// result is the sum of mass times m_spasm_vitality over the bodies reached; in menu mode nothing
// moves and it is 1.
float Body::spasm(int mask, float power, const Vec2* target, int* flags) {
    if (in_menu_mode()) return 1.0f;
    std::unordered_set<Body*> visited;
    // The outermost call lends its local set to the nested ones through s_walk. The pointer has to
    // be cleared before that call returns, since the set dies with it.
    const bool outermost = s_walk == nullptr;
    if (outermost) s_walk = &visited;
    s_walk->insert(this);

    // Marks the body as driven; update_status puts it back to 0.
    if (m_spasm == 0) m_spasm = 1.0f;
    if (m_mass < STATIC_MASS && m_fDensity2 != 0) wake(false);
    float result = m_spasm_vitality != 0 ? m_mass * m_spasm_vitality : 0.0f;
    // A behaviour needs both the body's permission and the caller's request. Two stand outside
    // this rule: the 0x100 damping looks at the mask alone, and the 0x4 flip at m_spasmtype alone.
    auto active = [this, mask](int bit) { return (m_spasmtype & bit) && (mask & bit); };
    const float w = angular_velocity();

    if ((mask & 0x100) && m_spasm_dump != 0) add_force(velocity() * (-m_mass * m_spasm_dump));
    if (m_spasmtype & 0x4) {
        // Read on a wrapped copy: turning the pose itself by a whole turn would read as a spin.
        float a = angle();
        if (a < -PI_F)
            a += 2 * PI_F;
        else if (a > PI_F)
            a -= 2 * PI_F;
        // Mirrors the body by the sign of m_scale_y alone, keeping its size: at 1 rad the sign is
        // positive, at 2 rad negative.
        if (-PI_F / 2 < a && a < PI_F / 2) {
            if (m_scale_y < 0) m_scale_y = -m_scale_y;
        } else if (m_scale_y > 0) {
            m_scale_y = -m_scale_y;
        }
    }
    if (active(0x1)) {
        for (Joint* j : m_joints) {
            Body* b = j ? as_body(j->m_b.get()) : nullptr;
            if (!b) continue;
            Vec2 d = b->position() - position();
            float len = std::sqrt(d.x * d.x + d.y * d.y);
            if (len == 0) continue;
            // The force is power times mass over distance: power 10, mass 4 and an offset of (5,
            // 0) give (8, 0). The opposite force goes to this body, so the pair gains no net push.
            Vec2 f = d * (power * b->m_mass / (len * len));
            b->add_force(f);
            add_force(f * -1.0f);
        }
    }
    // Here the target is read as a direction, whereas the 0x40 behaviour below reads it as a point
    // in the world.
    if (active(0x2) && target && std::fabs(w) < 6) add_force(unit_of(*target) * (power * m_spasm_moto));
    if (active(0x40) && m_shock == 0 && target)
        add_force(unit_of(*target - position()) * (power * m_spasm_moto));
    // Moving the previous angle back reads as forward spin for a positive power. It stops once the
    // spin reaches the size of power.
    if (active(0x10) && std::fabs(w) < std::fabs(power)) old_angle() -= g_game_dt * power;
    if (active(0x8)) {
        // A damped spring towards angle 0: the first torque pulls back, the second brakes the spin
        // so that it settles.
        m_torque -= wrap_angle(angle(), PI_F) * m_mass * 300;
        m_torque -= w * m_mass * 300;
    }
    if (active(0x20)) {
        if (Body* owner = as_body(m_owner.get())) {
            Vec2 u = unit_of(owner->position() - position());
            // The push is at right angles to the line to the owner and grows with the owner's
            // tilt, so a level owner causes none.
            Vec2 r(u.y, -u.x);
            add_force(r * (power * wrap_range(owner->angle(), -PI_F, PI_F)));
        }
    }
    if (active(0x400) && m_shock == 0 && target && m_arm != 0) aim_and_fire(power, *target, flags);
    if (active(0x1000) && m_shock == 0 && target) pulse_flare();
    if (active(0x2000) && m_shock == 0 && target) charge_vortex();

    for (Joint* j : m_joints) {
        Body* b = j ? as_body(j->m_b.get()) : nullptr;
        if (!b || s_walk->count(b)) continue;
        result += b->spasm(mask, power, target, flags);
    }
    if (outermost) s_walk = nullptr;
    return result;
}

void Body::aim_and_fire(float power, const Vec2& target, int* flags) {
    const Vec2 n = unit_of(target - position());
    Node* owner = m_owner.get();
    const bool polypod = owner && is_a(owner, POLYPOD_CODE);
    // The body is driven at the target while its shot timer is at rest; one owned by a polypod is
    // driven during the reload as well.
    if (m_shot_timer <= 0 || polypod) add_force(n * (power * m_mass));
    if (m_shot_timer > 0.1f) return;
    if (m_spasm_firestab != 0) add_force(velocity() * (-m_mass * m_spasm_firestab));
    const float reach = 1.2f * mesh_radius();
    if (m_arm_axis == 0) {
        const Vec2 a(m_rotation.m0, m_rotation.m2);
        // The threshold is the cosine between barrel and target: 0.9 allows about 26 degrees. The
        // other arms draw a new limit after each shot, from 0.98 (about 11 degrees) to 0.9999
        // (under 1), so their aim varies.
        const float threshold = (m_arm == 106 || m_arm == 98) ? 0.9f : m_aim_threshold;
        const float floor = m_arm == 107 ? -0.75f : -1.0f;
        if (a.y > floor && a.x * n.x + a.y * n.y > threshold) {
            fire(a, reach, 0);
            m_aim_threshold = random_float(0.98f, 0.9999f);
        }
    } else if (m_arm_axis == 3) {
        // This axis setting fires straight at the target, with no test of where the body points.
        fire(n, reach, 0);
    }
    // Raised whenever the timer let the call come this far, even if the aim test held the shot
    // back.
    if (flags) *flags |= 1;
}

void Body::pulse_flare() {
    const float t = now_seconds();
    // The charge follows a cosine of time, a running from 0 to 1 and c from 0 to 40. The cube
    // keeps it low for long: a = 0.5 gives only 5. At m_level 3 a cycle takes about 6.3 seconds.
    const float a = (std::cos(m_level * t / 3) + 1) * 0.5f;
    const float c = 40 * a * a * a;
    const float before = m_charge;
    if (m_charge < c) {
        m_glow = 20 * mesh_radius() * a;
        m_ambient = a * a;
        if (m_shock_fx == 0)
            add_fx({.path = "Media/Particles/vortex.psi",
                    .sprite = "glare_ignus",
                    .count = 100,
                    .lifetime = 999,
                    .level_slot = &m_shock_fx,
                    .anchor = this});
        m_shock_fx = a;
        if (before > 5) spark(30, 1);
    } else {
        // A glow left from the rising half means the peak has just passed. Clearing it below makes
        // the burst happen once per cycle.
        if (m_glow != 0) {
            blast(20000, true);
            g_screen_effects.emplace_back(this, 4, nullptr, 1.0f, 0, 16);
            if (SX* sx = SX::instance())
                sx->play_at(1, "vortex", this, 200, 1.0f, nullptr, nullptr, &g_effect_volume, false, false);
            add_fx({.path = "Media/Particles/flare.psi",
                    .sprite = "flare",
                    .count = 1000,
                    .lifetime = 0.4f,
                    .emission_fade = 1.0f,
                    .alpha_fade = 1.0f,
                    .move_particles = true});
            add_fx({.path = "Media/Particles/flare_sparcles.psi",
                    .sprite = "sparcle",
                    .count = 1000,
                    .lifetime = 0.1f,
                    .anchor = this});
            m_brightness = 75000;
            m_lightcolor = Color4::from_argb(0xFFD0D0FFu);
            m_brightshift = 100000;
        }
        m_glow = 0;
        m_ambient = 0;
        m_shock_fx = 0;
    }
    m_charge = c;
}

void Body::charge_vortex() {
    // At m_level 1 this adds 3 a second, against the 0.25 a second that update_status drains. A
    // spark past 5 shares the charge with its target and so sets it back.
    m_charge += (m_level + 1) * g_game_dt * 0.5f * 3;
    const float a = clamp(0.05f * m_charge, 0, m_level);
    m_glow = 20 * mesh_radius() * a;
    m_ambient = a * a;
    if (m_shock_fx == 0)
        add_fx({.path = "Media/Particles/vortex_mini.psi",
                .sprite = "glare_ignus",
                .count = 60,
                .lifetime = 999,
                .level_slot = &m_shock_fx,
                .anchor = this});
    m_shock_fx = a;
    if (m_charge > 5) spark(100, 1);
}
