// What a body does when the collision response reports a touch, as far as the physics step needs it:
// the impact point, the hit and the collision countdown. The material effects, heat exchange,
// projectiles, dents and sticking blades arrive with the impact effects.
#include "physics/body.h"

#include "physics/contact.h"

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
