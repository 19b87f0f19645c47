// The damage road of a blow: impact, hit, health and destruction, as far as the physics step needs
// them; the material effects, reactions and debris arrive with the damage and effects work.
#include "physics/body.h"

#include "core/config.h"
#include "physics/contact.h"
#include "physics/scene_access.h"

Vec2 g_impact_point;

bool Body::on_impact(Body* other, const Contact& contact, float strength, bool with_effects) {
    if (!is_active()) return true;
    g_impact_point = Vec2();
    if (contact.m_count > 0) {
        g_impact_point = contact.m_pairs[0][0];
        world_to_local(g_impact_point);
    }
    on_hit(strength, other, &contact.m_normal, 1.0f);
    if (m_collisions > 0) {
        --m_collisions;
        if (m_collisions == 0) m_layer &= 8;
    }
    g_impact_point = Vec2();
    return true;
}

void Body::on_hit(float power, Body* attacker, const Vec2* direction, float factor) {
    if (!m_sprite && !m_animation) return;
    if (g_awake_count < GFX_MAXMOVABLE && power > m_irate && m_fDensity == 0 && m_fDensity2 != 0) {
        wake(false);
        m_awake_counted = true;
        ++g_awake_count;
    }
    float d = power * factor * 0.1f;
    if (attacker) d = attacker->get_sharpness(direction) * attacker->m_blade_factor * power * factor * 0.1f;
    int damage = int(d);
    if (damage != 0) set_health(health - float(damage));
}

void Body::set_health(float value) {
    if (m_invulnerable) return;
    if (health <= 0 && value <= 0) return;
    if (value > m_max_health) value = m_max_health;
    health = value;
    if (health <= 0) destroy();
}

void Body::destroy() {
    m_fx_host_state = 2;
    sg_kill(this);
}

void Body::spasm() {}

void Body::fire(const Vec2&, float, float) {}
