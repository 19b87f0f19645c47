// Forces, time-corrected Verlet integration, velocities, sleep and the motion-blur history.
#include "physics/body.h"

#include "core/config.h"
#include "physics/body_random.h"
#include "core/kernel.h"
#include "physics/physics_world.h"
#include "physics/replayer.h"
#include "physics/scene_access.h"
#include "scene/sky.h"
#include "physics/body_sounds.h"

#include <cmath>

namespace {

constexpr float TWO_PI = 6.283185307179586f;

float wrap_two_pi(float x) {
    return x - std::floor(x / TWO_PI) * TWO_PI;
}

} // namespace

void Body::add_force(const Vec2& force) {
    if (is_static()) return;
    m_force += force;
}

void Body::add_force_at(const Vec2& force, const Vec2& point) {
    if (is_static()) return;
    m_force += force;
    const Vec2& p = position();
    m_torque += (p.x - point.x) * force.y - (p.y - point.y) * force.x;
}

void Body::apply_forces(const StepContext& step) {
    if (m_ttl > 0) {
        m_ttl -= step.dt;
        if (m_ttl_desolvetime > 0 && m_ttl < m_ttl_desolvetime) {
            float fade = m_ttl / m_ttl_desolvetime;
            if (fade < m_opacity) m_opacity = fade;
        }
        if (m_ttl <= 0) {
            m_ttl = 0;
            sg_kill(this);
            return;
        }
    }
    if (is_static()) return;

    if (Body* wheel = as_body(m_wheel_link.get())) {
        Vec2 p(m_wheel_radius * std::cos(m_wheel_angle), m_wheel_radius * std::sin(m_wheel_angle));
        wheel->local_to_world(p);
        position() = p;
        angle() = wrap_two_pi(wheel->angle() - m_wheel_angle);
        return;
    }

    const Vec2& v = velocity();
    if (!(m_meta & META_LIFT)) {
        add_force(Vec2(0, PH_G * m_mass));
    } else {
        add_force(v * -m_mass);
        add_force_at(Vec2(0, 0.25f * PH_G * m_mass), Vec2(position().x + 2, position().y));
    }

    if (m_winded != 0) {
        float r = random_float(-0.8f, 1.0f);
        add_force(Vec2(r * m_winded * g_wind, 0));
    }

    if (m_meta & META_PROPELLED) {
        float s = m_recoil_time / (m_explosive_timer + 0.1f) * step.dt;
        angle() += s;
        old_angle() += s;
        if (random_float(0, 1) > 0.9f) m_recoil_time = -m_recoil_time;
        add_force(Vec2(std::cos(angle()), std::sin(angle())) * (m_mass * 2000));
    }

    if (m_dump != 0) add_force(velocity() * -m_dump);
    m_torque += -(300000 + 10 * m_dump) * angular_velocity();

    if (m_meta & META_HALOGEN) {
        if (m_charge >= 10 * m_halogen) {
            spark(100, 1);
            m_charge = 0;
        } else {
            m_charge += step.dt * m_halogen * 10;
        }
    }

    float k = clamp(m_mass / 30000, 0.5f, 1.5f);
    float speed = velocity().length();
    float volume = clamp(speed * k * 0.002f, 0, 60);
    float pitch = clamp(speed / (k * 600), 0.75f, 30);
    bool attached = m_whoosh_volume != -1;
    m_whoosh_volume = volume;
    m_whoosh_pitch = pitch;
    if (!attached) {
        if (volume == 0) {
            m_whoosh_volume = -1;
        } else {
            const char* sound = nullptr;
            float base = 0;
            if (m_effect_type == 1) {
                sound = "swiff_01";
                base = 80;
            } else if (m_effect_type == 5) {
                sound = "sss";
                base = mesh_radius() * m_effect_value;
            } else if (m_effect_type == 14) {
                sound = "javelin";
                base = mesh_radius() * m_effect_value * 3;
            }
            if (sound) m_whoosh_volume = play_whoosh(this, sound, base);
        }
    }
}

void Body::integrate(float dt, float dt_prev) {
    if (Replayer* r = m_replayer) {
        if (r->m_record) {
            Vec2 p = position();
            p.wrap(WORLD_RADIUS);
            r->record(dt, p.x, p.y, angle());
        } else if (r->frame() >= 0) {
            update_rotation();
            update_velocity(dt);
            m_force = Vec2();
            m_torque = 0;
            return;
        }
    }
    if (is_static()) {
        // Nothing else brings a static body's previous pose up to its pose: a turn a joint gave it (a
        // joint turns even a sleeping body to face its partner) would otherwise be read, after every
        // later step, as a spin it keeps for ever, and whatever touched it would take the blows of a
        // spinning body. So only what moves it within a step counts as its motion.
        old_position() = position();
        old_angle() = angle();
        velocity() = Vec2();
        angular_velocity() = 0;
        return;
    }
    float& a = angle();
    float& pa = old_angle();
    float d = clamp(a - pa, -float(M_PI), float(M_PI));
    a = wrap_two_pi(a);
    pa = a - d;

    if (dt == 0) dt = 0.01f;
    if (dt_prev == 0) dt_prev = 0.01f;
    float ratio = dt / dt_prev;

    Vec2& p = position();
    Vec2& pp = old_position();
    if (!m_stuck) {
        Vec2 old = p;
        p = p + (p - pp) * ratio + m_force * (m_inv_mass * dt * dt);
        pp = old;
    } else {
        pp = p;
    }

    float acc = clamp(m_inv_inertia * m_torque, -10, 10);
    float old_a = a;
    a = a + acc * dt * dt + ratio * (a - pa);
    pa = old_a;

    update_rotation();
    update_velocity(dt);
    m_force = Vec2();
    m_torque = 0;
    sleep_check();
    m_contact_strength = 0;
    if (m_contact_timer != 0) {
        m_contact_timer -= g_game_dt;
        if (m_contact_timer < 0) m_contact_timer = 0;
    }
}

void Body::update_velocity(float dt) {
    float inv = 1.0f / dt;
    velocity() = (position() - old_position()) * inv;
    angular_velocity() = (angle() - old_angle()) * inv;
}

void Body::sleep_check() {
    if (m_layer == 0 || m_contact_strength == 0 || m_fDensity == 0 || m_fDensity2 != 0) return;
    m_sleep_shift += m_sleep_pos - position();
    m_sleep_pos = position();
    ++m_sleep_count;
    if (m_sleep_count <= 10) return;
    if (m_sleep_shift.x * m_sleep_shift.x + m_sleep_shift.y * m_sleep_shift.y < CORE_DRATE) {
        m_fDensity2 = m_fDensity;
        set_density(0);
        // Asleep is at rest: left with the last step's move, the body would go on showing that speed
        // (its speed is taken from where it was), and what lies on it would be pushed as if it moved.
        old_position() = position();
        old_angle() = angle();
        velocity() = Vec2();
        angular_velocity() = 0;
        if (m_awake_counted) {
            --g_awake_count;
            // Cleared with the count, so that the body is counted again only when a hit wakes it.
            m_awake_counted = false;
        }
    }
    m_sleep_count = 0;
    m_sleep_shift = Vec2();
}

void Body::update_motion_blur() {
    float blur = 0;
    Body* owner = as_body(m_owner.get());
    if (m_fury > 1) {
        blur = (m_fury - 1) * 0.6f;
    } else if (m_motionblured != 0 || (owner && owner->m_motionblured != 0)) {
        blur = clamp(velocity().length() * 0.0005f, 0, 0.5f);
    }
    float shown = blur > 0.1f ? blur : 0.0f;
    phState* s = m_state;
    int i = s->m_history_index;
    phState::Trace& t = s->m_history[i];
    t.weight = shown;
    t.pos = position();
    t.angle = angle();
    t.glare1 = m_glare1;
    t.glare2 = m_glare2;
    s->m_history_extra = blur;
    s->m_history_index = i >= PH_HISTORY_SIZE - 1 ? 0 : i + 1;
}
