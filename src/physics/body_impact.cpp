// What a body does when the collision response reports a touch: the impact point, the collision sound,
// the particles of the materials, the hit and the collision countdown. Poison, the bodies' own
// splinter effects, heat exchange, projectiles, dents and sticking blades arrive with the impact effects.
#include "physics/body.h"

#include "core/config.h"
#include "physics/contact.h"
#include "scene/fx.h"
#include "scene/sx.h"

Vec2 g_impact_point;

namespace {
// The particles of a blow by the materials of the two bodies, at the impact point of this body.
void material_effects(Body* self, Body* other, float strength) {
    FX* fx = FX::instance();
    if (!fx) return;
    float s = 2 * self->m_blade_factor;
    if (self->m_effect_type == 7) s *= 10;
    s *= strength;
    if (s <= 10) return;
    const int a = self->m_meta, b = other->m_meta;
    auto either = [a, b](int bit) { return ((a | b) & bit) != 0; };
    const Vec2 p = g_impact_point;
    // The dust count follows the blow, the material and the smoke switch.
    const float smoke = GFX_RENDER_SMOKE ? 1.0f : 0.2f;
    auto dust = [&](float factor, float lifetime) {
        fx->fire(self, 16, p.x, p.y, int(s * factor * smoke), lifetime, nullptr, nullptr, 0, 0, 0, 1.0f);
    };
    if ((a & 0x5) && (b & 0x5)) fx->fire(self, 9, p.x, p.y, int(2 * s), 0.1f, nullptr, nullptr, 1.0f);
    if (either(0x1)) dust(1, 0.3f);
    if (either(0x100)) dust(5, 0.5f);
    if (either(0x2)) {
        dust(0.3f, 0.2f);
        fx->fire(self, 43, p.x, p.y, int(s), 0.1f, nullptr, nullptr, 1.0f);
    }
    if (either(0x200)) dust(1, 0.2f);
}
} // namespace

bool Body::on_impact(Body* other, const Contact& contact, float strength, bool with_effects) {
    if (!is_active()) return true;
    g_impact_point = Vec2();
    if (contact.m_count > 0) {
        g_impact_point = contact.m_pairs[0][0];
        world_to_local(g_impact_point);
    }
    if (with_effects && other) {
        if (SX* sx = SX::instance()) sx->play_impact(this, other, strength);
        material_effects(this, other, strength);
    }
    on_hit(strength, other, &contact.m_normal, 1.0f);
    if (m_collisions > 0) {
        --m_collisions;
        if (m_collisions == 0) m_layer &= 8;
    }
    g_impact_point = Vec2();
    return true;
}
