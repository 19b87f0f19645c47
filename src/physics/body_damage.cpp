// Damage and health of a blow, as far as the physics step needs them: waking a sleeping body, the damage
// and the health. Poison, splashes, coins, shock and reactions arrive with the damage work.
#include "physics/body.h"

#include "core/config.h"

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
