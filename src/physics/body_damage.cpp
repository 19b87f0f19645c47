// Damage and health: a blow turned into damage, health, last stand, poison, splashes, coins, shock,
// reactions and impact heat; the area operations that push, hurt, heat or chill the bodies around; and
// the small structural operations (losing plates, turning into debris, scaling).
#include "physics/body.h"
#include "physics/hooks.h"

#include "core/config.h"
#include "core/level_state.h"
#include "physics/body_random.h"
#include "physics/joint.h"
#include "physics/physics_world.h"
#include "scene/fx.h"
#include "scene/sg.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Damage is an int: a blow of any size (even not a number) converts safely, an overwhelming one to a
// large damage rather than to an undefined value.
int to_damage(float d) {
    // Only a NaN differs from itself, and it becomes no damage. The limit of 1e9 fits in an int;
    // the conversion cuts the fraction, so 2.9 becomes 2.
    if (!(d == d)) return 0;
    return int(std::clamp(d, -1e9f, 1e9f));
}

Body* body_owner(Body* b) {
    return b ? as_body(b->m_owner.get()) : nullptr;
}

// A health value as a fraction of the maximum; a maximum of 0 gives 0.
float fraction(float value, float max_health) {
    return max_health != 0 ? value / max_health : 0.0f;
}

// Without the hook the type is 0, which has no bits set, so tests for a type bit fail.
int type_of(Body* b) {
    return g_actor_hooks.type_of ? g_actor_hooks.type_of(b) : 0;
}

void popup(int kind, int value, Body* body, const Vec2& velocity) {
    if (g_feedback_hooks.popup_number) g_feedback_hooks.popup_number(kind, value, body, velocity);
}

void react(int kind, Node* subject, Node* object, float v1, float v2) {
    if (g_feedback_hooks.react) g_feedback_hooks.react(kind, subject, object, v1, v2);
}

// The energy a body in reach of a radiation takes: amount / distance, less the cold resistance for
// cold; a body below burning loses its burn cap unless the source keeps it.
void take_energy(Body* b, float amount, float d, bool keep_burn_cap) {
    // A distance of 0 counts as 1 to avoid the division. An amount of 500 at distance 10 gives 50;
    // -500 with a cold resistance of 0.4 gives -30.
    if (d == 0) d = 1;
    if (b->m_burn.value < 0 && !keep_burn_cap) b->m_burn_capped = false;
    float e = amount / d;
    if (amount < 0) e *= 1 - b->m_cold_resist;
    b->m_energy += e;
}

void make_debris_from(Body* b, std::unordered_set<Body*>& visited) {
    // A body is entered before its joints are followed, which is what ends the recursion on a
    // ring.
    if (!visited.insert(b).second) return;
    b->m_dump = 0;
    b->m_layer = 11;
    b->m_collisions = 5;
    for (Joint* j : b->m_joints) {
        Body* other = j ? as_body(j->m_b.get()) : nullptr;
        if (other) make_debris_from(other, visited);
    }
}

} // namespace

// Central place for a health change: it caps the value, tells the hooks, and then either destroys
// the body or lets it lose a plate. There is no lower cap, so health can go below zero.
void Body::set_health(float value) {
    if (m_invulnerable) return;
    // A body already at or below zero is not destroyed a second time by further blows; a positive
    // value still gets through.
    if (health <= 0 && value <= 0) return;
    // Taken before health is overwritten, since both the bar and the plate test below compare old
    // with new.
    const float old = fraction(health, m_max_health);
    if (value > m_max_health) value = m_max_health;
    const float now = fraction(value, m_max_health);
    health = value;
    Body* attacker = as_body(m_attacker.get());
    if (is_a(attacker, PC_CODE)) {
        if (g_feedback_hooks.pilot_health_bar)
            g_feedback_hooks.pilot_health_bar(attacker, old, now,
                                              is_a(this, NPC_CODE) && value <= health_low);
        if (g_actor_hooks.pilot_struck) g_actor_hooks.pilot_struck(attacker);
    }
    if (health <= 0) {
        destroy();
        return;
    }
    // Each mark counts only when passed downwards, so healing breaks nothing. A fall from 0.95 to
    // 0.5 passes two marks but still calls crumble once.
    if ((old > 0.9f && now < 0.9f) || (old > 0.6f && now < 0.6f) || (old > 0.3f && now < 0.3f)) crumble();
}

// Works in a fixed order: shattering, waking, damage, health, and then the side effects, which
// only a body still active gets. The damage d is cut to an int after each step, so changing the
// order of the steps changes the result.
void Body::on_hit(float power, Body* attacker, const Vec2* direction, float factor) {
    if (!m_sprite && !m_animation) return;
    // A frozen body shatters under a blow.
    if (!m_invulnerable && power * m_heat < -100000 * m_cold_resist) {
        kill();
        return;
    }
    // Only a body whose first density is 0 while the second is set can be woken, and only while
    // g_awake_count is below its limit. m_awake_counted records that this body is in that count.
    if (g_awake_count < GFX_MAXMOVABLE && power > m_irate && m_fDensity == 0 && m_fDensity2 != 0) {
        wake(false);
        m_awake_counted = true;
        ++g_awake_count;
    }

    // The damage.
    Body* attacker_owner = body_owner(attacker);
    Body* owner = body_owner(this);
    int d = to_damage(power * factor * 0.1f);
    if (attacker) {
        // Replaces the plain value rather than adding to it: sharpness 2, blade factor 4, power 50
        // and factor 1 give 40, where the plain value is 5.
        d = to_damage(attacker->get_sharpness(direction) * attacker->m_blade_factor * power * factor * 0.1f);
        const bool sharp_loose = !attacker->m_owner.get() && attacker->m_sharpness > 1;
        if (sharp_loose) d = to_damage(float(d) * m_collision_effect);
        if (is_a(attacker, BONUS_CODE) && (type_of(attacker) & 0x40000))
            d = to_damage(float(d) * m_bonus_factor);
        if (attacker->m_meta & 0x4000000) d = to_damage(float(d) + 7);
        if (is_a(owner, CREATURE_CODE) && g_actor_hooks.is_friendly_fire &&
            g_actor_hooks.is_friendly_fire(owner, attacker))
            d = 0;
        if ((m_meta & 0x200) && attacker->m_explosive_type == 108) d = to_damage(float(d) * 3);
        // Both bits include 0x200, so the tripling above has already been applied and the two
        // together leave three quarters: 40 becomes 120, then 30.
        if ((m_meta & 0x1000200) == 0x1000200 && attacker->m_explosive_type == 108)
            d = to_damage(float(d) * 0.25f);
        if ((m_meta & 0x2000000) && is_a(attacker, WEAPON_CODE) && is_a(attacker_owner, PC_CODE)) d = 0;
        if ((attacker->m_meta & 0x800) && (m_meta & 0x4) && (m_meta & 0x40))
            d = to_damage(float(d) * m_spasm_shock);
        // The bite comes on top of the blow: jaws of 10 add between 3 and 30, provided the
        // attacking owner has no shock and its order aims at this body.
        if (is_a(attacker_owner, CREATURE_CODE) && attacker_owner->m_shock == 0 &&
            g_actor_hooks.order_aims_at && g_actor_hooks.order_aims_at(attacker_owner, 3, this))
            d = to_damage(float(d) + random_float(0.3f * attacker->m_jaws, 3 * attacker->m_jaws));

        // Who struck the body last.
        if (m_importent) {
            // Weak blows of up to 3 are credited only to a creature with jaws, so light bumps do
            // not change who struck last. All of this comes before set_health, which reads
            // m_attacker for the pilot hooks.
            if (d <= 3) {
                if (attacker->m_jaws != 0 && is_a(attacker, CREATURE_CODE))
                    set_attacker(attacker_owner, this, float(d));
            } else if (is_a(attacker, CREATURE_CODE)) {
                set_attacker(attacker_owner, this, float(d));
            } else if (attacker_owner) {
                // When the struck body belongs to another body, the attacker is noted on that
                // owner, with this body passed as the part that was hit.
                if (owner)
                    owner->set_attacker(attacker_owner, this, float(d));
                else
                    set_attacker(attacker_owner, this, float(d));
            }
        }
    }

    // Health.
    if (d != 0) {
        const Vec2 dir = direction ? *direction : Vec2();
        // Numbers fly against the blow: power 30 along (0, -1) gives (0, 30000). Power above 100
        // adds no more speed.
        const Vec2 popup_velocity = dir * (-1000 * clamp(power, 0, 100));
        if (is_a(this, FLOATER_CODE) && attacker && attacker->m_jaws == 0) {
            // The last stand: a machine's blow that would end it leaves it at its low mark first.
            const float n = health - float(d);
            // With health 80 and a low mark of 20, a blow of 100 leaves 20; a following blow of 25
            // gives -5 and ends it.
            if (n <= 0) {
                set_health(health != health_low ? health_low : n);
            } else if (health > health_low) {
                set_health(n);
                popup(1, d, this, popup_velocity);
            } else if (m_shock > 0.35f * CRITICAL_SHOCK && d > 2 &&
                       (is_a(attacker, WEAPON_CODE) || attacker->m_spasmtype != 0)) {
                set_health(0);
            }
        } else {
            set_health(health - float(d));
            if (m_importent) popup(1, d, this, popup_velocity);
        }
    }
    // set_health may just have destroyed the body, and what follows is meant for one that is still
    // active.
    if (!is_active()) return;

    // Poison handed over by the striking body.
    if (attacker && !is_fixed() && attacker->m_venom.value > 0) {
        // Damage 20 with venom 0.5 hands over 10 poison and costs the attacker 0.1 venom. The
        // reset below keeps a heavy blow from leaving the venom negative.
        const float p = float(d) * attacker->m_venom.value;
        m_poison.add(p);
        attacker->m_venom.sub(p * 0.01f);
        if (attacker->m_venom.value < 0) attacker->m_venom.set(0);
        if (p > 5) {
            add_fx({.path = "Media/Particles/blood_green.psi",
                    .sprite = "sophit_splash",
                    .position = g_impact_point,
                    .count = int(p * 30),
                    .lifetime = 0.1f});
            if (SX* sx = SX::instance())
                sx->play_at(8, "poison", this, 2 * p, random_float(0.6f, 1.0f), nullptr, nullptr,
                            &g_effect_volume, false, false);
        }
    }

    // Blood and dust.
    FX* fx = FX::instance();
    if (d != 0 && fx) {
        const Vec2 p = g_impact_point;
        int channel = 0;
        // These are exact matches, and both values contain the 0x200 bit, so they have to be
        // tested before the plain bit test.
        if (m_meta == 0x1000200 || m_meta == 0x100200)
            channel = 55;
        else if (m_meta & 0x200)
            channel = 54;
        if (channel) fx->fire(this, channel, p.x, p.y, int(float(d) * 80), 0, nullptr, nullptr, 1.0f);
        if ((m_meta & 0x40) && (m_meta & 0x2)) {
            // Whole division, so damage under 30 gives t 0 and no dust; damage 60 gives t 2 and
            // 240 particles. The cap of 1e6 keeps the conversion to int in range.
            const int t = d / 30;
            fx->fire(this, 16, p.x, p.y, int(std::min(power, 1e6f)), 0.5f, nullptr, nullptr, 1.0f, 0, 0,
                     1.0f);
            add_fx({.path = "Media/Particles/impact_dust.psi",
                    .sprite = "rem_shepka_1",
                    .position = p,
                    .count = int(std::min(float(t) * t * d, 1e6f)),
                    .lifetime = 0.2f,
                    .emission_fade = 1.0f});
        }
    }

    // Coins knocked out of the victim.
    if (d > 5 && (is_a(this, CREATURE_CODE) || (m_meta & 0x200)) && g_arena_hooks.drop_coins) {
        // Half the damage in coins, rounded down: 9 gives 4. As d is at least 6 here, h is at
        // least 3.
        const int h = d / 2;
        const Vec2 point = position();
        const Vec2 velocity(0, -4);
        if (is_a(this, PC_CODE)) {
            if (stage_kills() != 0) {
                const int limits[3] = {1, 4, 20};
                // Tries the highest tier first: an h of 12 is too small for tier 3 and draws on
                // tier 2, or on tier 1 if that counter is empty. Only one tier pays for a blow.
                for (int tier = 3; tier >= 1; --tier) {
                    int& counter = STAGE_KILLS[tier - 1];
                    if (h <= limits[tier - 1] || counter == 0) continue;
                    // The request is held to what the counter has left, and the counter drops by
                    // the number drop_coins returns. std::clamp needs the counter not to be
                    // negative.
                    counter -= g_arena_hooks.drop_coins(point, velocity, std::clamp(h, 0, counter), 0, 0.1f,
                                                        0.5f, 0, 0, tier);
                    break;
                }
            }
        } else {
            // The excitement picks the tier, cut to a whole number: 2.7 gives tier 2, and anything
            // above 3 stays at 3.
            const int tier = int(std::clamp(g_excitement, 1.0f, 3.0f));
            g_arena_hooks.drop_coins(point, velocity, h, 0, 0.1f, 0.5f, 0, 0, tier);
        }
    }

    // Shock.
    if (power > 30) {
        const float extra = attacker ? attacker->m_extra_shock : 1.0f;
        // A shock value of 2, an extra of 1 and power 50 make 100, of which half is added to this
        // body. The owner's share is worked out separately from m_spasm_shock.
        float s = m_shock_value * extra * power;
        if (attacker && !attacker->m_owner.get() && attacker->m_sharpness > 1) s *= m_collision_effect;
        m_shock += 0.5f * s;
        if (m_spasm_shock != 0 && owner && type_of(owner) != 16)
            owner->m_shock += m_spasm_shock * extra * power * 0.02f;
    }

    // Reactions.
    if (attacker) {
        if (power > 15 && m_importent) react(0, attacker, this, power, float(d));
        if ((attacker->m_meta & 0x800) && m_importent && is_a(attacker_owner, PC_CODE) &&
            g_actor_hooks.add_hit_score)
            g_actor_hooks.add_hit_score(attacker_owner, d);
        if (power > 5 && is_a(attacker, BONUS_CODE) && g_actor_hooks.improvement_sum) {
            const float v = g_actor_hooks.improvement_sum(attacker, this, d);
            if (v != 0 && m_importent) react(103, attacker_owner, this, v, 0);
        }
    }

    // Power counts twice, so a blow twice as strong heats four times as much.
    m_energy += power * m_impact_heat * power;
}

void Body::crumble() {
    // A plate broken off earlier in this frame waits for the purge: it no longer counts.
    Body* candidate = nullptr;
    // Searched from the back, so the overlay last in the child list breaks off first.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        Body* c = as_body(*it);
        if (c && c->m_active >= 0 && c->m_isoverlay) {
            candidate = c;
            break;
        }
    }
    const float f = fraction(health, m_max_health);
    // Counts all children not yet broken off, not just the overlays.
    const auto c =
        std::count_if(m_children.begin(), m_children.end(), [](Node* n) { return n->m_active >= 0; });
    // The fewer children are left, the lower health must be: above 0.6 it takes three, above 0.3
    // two, below that one. A body with three plates so loses one at 0.85, one at 0.5 and the last
    // at 0.2.
    if (c == 0 || (f > 0.6f && c < 3) || (f > 0.3f && c < 2)) return;
    if (candidate) candidate->destroy();
}

bool Body::blast(float power, bool only_if_movable) {
    Vec2 centre;
    local_to_world(centre);
    const Vec2 up(0, -1);
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || !b->is_active() || b->m_iId == m_iId || !is_a(b, BODY_CODE)) continue;
        // Id 0 means no owner, and without this check an ownerless source would spare all other
        // ownerless bodies.
        if (b->m_owner.id() != 0 && b->m_owner.id() == m_owner.id()) continue;
        if (only_if_movable && is_static()) continue;
        if ((b->is_static() && b->m_layer == 0) || is_a(b, FRAME_CODE)) continue;
        if (!b->m_sprite && !b->m_animation) continue;
        const Vec2 delta = b->position() - centre;
        // Distances under 200 count as 200, so the force stays bounded near the centre. Power 1000
        // at distance 500 hits with 2 and pushes with 4000000.
        const float r = std::max(delta.length(), 200.0f);
        Vec2 force = delta.unit() * (2000000 * power / r);
        if (is_a(b, FLOATER_CODE)) force = force * 10;
        b->on_hit(power / r, this, &up, 1.0f);
        b->add_force(force);
    }
    return true;
}

// Positive amounts heat and negative ones chill. Only the bodies in the physics buffer are
// reached, and through them their direct children.
void Body::radiate_energy(float amount, float radius, bool keep_burn_cap) {
    if (radius == 0 || is_fixed()) return;
    Vec2 centre;
    local_to_world(centre);
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || b == this || !b->is_active() || b->m_iId == m_iId || !is_a(b, BODY_CODE)) continue;
        if (b->m_invulnerable || !b->m_mesh) continue;
        const float dist = (b->position() - centre).length();
        // The body's own radius extends the reach: a radius of 300 and a mesh radius of 40 reach
        // out to 340.
        if (dist > radius + b->mesh_radius()) continue;
        // A body too large or fixed takes no energy itself, but its children are still looked at
        // below.
        if (!is_a(b, FRAME_CODE) && !b->is_fixed() && b->mesh_radius() < 100)
            take_energy(b, amount, dist, keep_burn_cap);
        if (b->m_layer != 0 && !b->m_children.empty()) {
            // Child positions are relative to their parent, so the centre is brought into that
            // frame; it is copied because world_to_local changes its argument and the next bodies
            // need the world value.
            Vec2 local = centre;
            b->world_to_local(local);
            for (Node* n : b->m_children) {
                Body* c = as_body(n);
                if (!c || c->m_invulnerable || !c->m_mesh || c->mesh_radius() > 100) continue;
                const float d = (c->position() - local).length();
                if (d < radius) take_energy(c, amount, d, keep_burn_cap);
            }
        }
    }
}

void Body::make_debris() {
    // A ring of joints (a level file can make one) is walked once.
    std::unordered_set<Body*> visited;
    make_debris_from(this, visited);
}

void Body::scale(float sx, float sy) {
    if (m_mesh) m_mesh->scale(sx, sy);
    // Factors multiply up over calls: 2 and then 3 leave 6.
    m_scale_x *= sx;
    m_scale_y *= sy;
    for (Node* n : m_children) {
        Body* c = as_body(n);
        if (!c) continue;
        c->position() = Vec2(c->position().x * sx, c->position().y * sy);
        // The old position is scaled along with the new one, so the change does not look like a
        // movement between the two. A child at (10, 4) scaled by (2, 0.5) goes to (20, 2).
        c->old_position() = Vec2(c->old_position().x * sx, c->old_position().y * sy);
        c->scale(sx, sy);
    }
}
