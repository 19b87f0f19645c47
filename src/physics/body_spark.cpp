// Sparks: a charged body discharges into the nearest conductive body whose charge differs enough.
#include "physics/body.h"

#include "physics/body_random.h"
#include "physics/hooks.h"
#include "physics/physics_world.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <algorithm>

// Looks for a target first, then shares the charge, deals the damage and lights the flash. With no
// target it leaves after clearing m_streak, and the charge stays as it was.
void Body::spark(float reach, float power) {
    if (reach == 0) return;
    Vec2 centre;
    local_to_world(centre);
    // Starting at reach makes the search accept only distances below it, and each hit narrows it
    // further.
    float best = reach;
    Body* target = nullptr;
    // A body without an owner may strike anything; otherwise parts of the same owner are passed
    // over.
    auto other_owner = [this](Body* b) { return m_owner.id() == 0 || b->m_owner.id() != m_owner.id(); };
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || b == this || b->m_iId == m_iId || !b->is_active() || !is_a(b, BODY_CODE) ||
            b->m_invulnerable)
            continue;
        // The mesh radius is added because a frame's children can lie within reach while its
        // centre does not.
        if ((b->position() - centre).length() > reach + b->mesh_radius()) continue;
        if (is_a(b, FRAME_CODE)) {
            // Children are measured in the frame's own space, so the centre is brought there once
            // before the loop.
            Vec2 local = centre;
            b->world_to_local(local);
            for (Node* n : b->m_children) {
                Body* c = as_body(n);
                if (!c || !(c->m_meta & 0x4) || !other_owner(c)) continue;
                // A child charged to 8 is skipped when the difference is below 2.
                if (std::abs(m_charge - c->m_charge) < 0.25f * c->m_charge) continue;
                float d = (c->position() - local).length();
                if (d == 0) d = 1;
                if (d < best) {
                    best = d;
                    target = c;
                }
            }
        } else if ((b->m_meta & 0x4) && other_owner(b) && !b->is_fixed() &&
                   std::abs(m_charge - b->m_charge) > 0.25f * b->m_charge) {
            float d = (b->position() - centre).length();
            if (d == 0) d = 1;
            if (d < best) {
                best = d;
                target = b;
            }
        }
    }
    m_streak = Vec2();
    if (!target) return;
    target->local_to_world(m_streak);

    // Both ends finish at the mean: charges 10 and 2 become 6 each, and with m_halo_harm and power
    // at 1 the damage is 3.6.
    const float a = (target->m_charge + m_charge) * 0.5f;
    const float damage = a * target->m_halo_harm * power * 0.6f;
    target->m_charge = m_charge = a;
    target->set_health(target->health - damage);
    if (target->m_importent && g_feedback_hooks.popup_number)
        g_feedback_hooks.popup_number(2, int(std::clamp(damage, -1e9f, 1e9f)), target, Vec2(0, -100000));

    // A creature that owns the struck part loses half the damage too, unless the part is already
    // being released or shares the spark's owner.
    Body* owner = as_body(target->m_owner.get());
    if (target->m_desowning_left == 0 && owner && target->m_owner.id() != m_owner.id() &&
        is_a(owner, CREATURE_CODE)) {
        owner->set_health(owner->health - 0.5f * damage);
        if (damage > 3 && g_feedback_hooks.bark_oh)
            g_feedback_hooks.bark_oh(owner, std::clamp(13 * damage, 15.0f, 100.0f));
        if (g_feedback_hooks.popup_number)
            g_feedback_hooks.popup_number(2, int(std::clamp(0.5f * damage, -1e9f, 1e9f)), owner,
                                          Vec2(0, -100000));
    }

    // A body that is still lit gets no new flash or sound, so sparks in quick succession don't
    // restart them.
    if (m_brightness == 0) {
        const float b = random_float(0.8f, 1.2f) * a * 10000;
        m_brightness = b;
        m_lightcolor = Color4::from_argb(0xFF8053FFu);
        m_brightshift = 10 * b;
        const char* name = random_float(0, 1) > 0.5f ? "spark_01" : "spark_02";
        if (SX* sx = SX::instance())
            sx->play_at(8, name, this, 100, random_float(0.75f, 1.35f), nullptr, nullptr, &g_effect_volume,
                        false, false);
    }
}
