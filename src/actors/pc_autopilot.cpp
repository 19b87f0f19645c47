// The player's machine flown by the game: during cut-scenes and scripted fights the creature AI calls
// these behaviours, which circle the target, charge, swing the weapon by moving across it, throw it
// when it flies true, and drop everything and flee while burning. They only write the steering (and
// the repel flag); the force comes from the control law's AI branch.
#include "actors/ai_scratch.h"
#include "actors/barks.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "physics/body_random.h"
#include "actors/weapon.h"
#include "core/kernel.h"
#include "engine/engine.h"
#include "physics/hooks.h"
#include "physics/physics_world.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float HALF_PI = 1.5707963267948966f;

Vec2 rotated(const Vec2& v, float theta) {
    const float c = std::cos(theta), s = std::sin(theta);
    return Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

// The last entry of the weapon list while its link is live.
Body* mounted_weapon(const std::vector<Link>& weapons) {
    // Only the last link counts: if it is dead the machine is treated as unarmed, even with live
    // weapons earlier in the list.
    return weapons.empty() ? nullptr : as_body(weapons.back().get());
}
} // namespace

// The phase numbers match NpcPhase: 1 circles, 2 charges, 3 engages, 4 presses, 7 retreats. The
// result is true on every path, and the results of the behaviours are not used, so they change
// phase by writing attack_phase themselves.
bool PC::attack() {
    if (!current_order.same_as(previous_order) && random_float(0, 1) < 0.8f) bark(this, BARK_ATTACK);
    if (target.is_null() || std::fabs(angular_velocity()) > 6.0f) {
        steering = Vec2();
        return true;
    }
    if (m_burn.value >= 0) {
        burn_panic();
        return true;
    }
    const Vec2 g = g_ai_scratch.to_goal;
    const float D = g_ai_scratch.goal_distance;
    switch (attack_phase) {
    case 0:
        attack_phase = 3;
        break;
    case 1:
        circle_target(1.0f);
        break;
    case 2:
        attack_timer -= g_game_dt;
        // The steering below is still written on the frame the charge ends, so the machine has a
        // push until engage takes over on the next call.
        if (attack_timer < 0 || D < 200) attack_phase = 3;
        steering = g.scaled(1.0f / D);
        break;
    case 3:
        engage(1.0f);
        break;
    case 4:
        press_attack(1.0f);
        break;
    case 7:
        flee();
        break;
    default:
        break;
    }
    return true;
}

// An unarmed machine goes for a visible loose weapon first, then dodges, and circles only if
// neither applies. The first two return before the timer is ticked.
void PC::circle_target(float a) {
    if (target.is_null()) return;
    if (!mounted_weapon(m_weapons) && seek_loose_weapon()) return;
    if (dodge_threat(1.0f)) return;
    const Vec2 g = g_ai_scratch.to_goal;
    const float D = g_ai_scratch.goal_distance;
    const Vec2 u = g.scaled(-1.0f / D);
    float w;
    if (D < 250) {
        // The negative w is applied twice to the outward part, so that part ends up pointing away.
        // At 125 units with a = 1, w is -2 and the result is 1 away from the target and 1
        // sideways.
        w = -std::clamp(250.0f / D, 0.0f, 3 * a);
        steering = rotated(u, HALF_PI) + u.scaled(0.5f * w);
    } else {
        // With a = 1 the clamp holds w at 1 from 250 units on, so the pull toward the target is a
        // steady 0.5.
        w = std::clamp(D * 0.004f, 0.0f, a);
        steering = g.scaled(1.0f / D);
    }
    steering = steering.scaled(0.5f * w);
    attack_timer -= g_game_dt;
    if (attack_timer >= 0) {
        // A machine that has almost stopped engages before its time is up.
        if (velocity().length() < 50) attack_phase = 3;
    } else {
        attack_phase = mounted_weapon(m_weapons) ? 3 : 7;
    }
}

bool PC::engage(float) {
    // Read before dodge_threat, which clears the flag when there is a threat. unrepelled is then
    // true only on the call where a dodge has just ended.
    const bool b = m_repel;
    dodge_threat(1.0f);
    if (!mounted_weapon(m_weapons)) {
        attack_timer = 2.0f;
        attack_phase = 1;
        return false;
    }
    const Vec2 g = g_ai_scratch.to_goal;
    const float D = g_ai_scratch.goal_distance;
    const bool unrepelled = b && !m_repel;
    Body* t = as_body(target.get());
    // Measured from the target's hull: a radius of 60 puts the limit at 460 units.
    const float reach = (t ? t->mesh_radius() : 0) + 400;
    if (D >= reach && !unrepelled) {
        Creature* tc = as_creature(t);
        // One chance in twenty to press, unless the target is already pressing; otherwise charge.
        // Either way the new phase gets 1 to 3 seconds.
        if (tc && tc->attack_phase != 4 && random_float(0, 1) > 0.95f)
            attack_phase = 4;
        else
            attack_phase = 2;
        attack_timer = random_float(1, 3);
        return true;
    }
    // Right on top of the target, one call in ten breaks off to circle.
    if (D < 50 && random_float(0, 1) > 0.9f) {
        attack_timer = random_float(1, 3);
        attack_phase = 1;
        return false;
    }
    // swing_weapon replaces the steering, so the pushes toward the target must be added after it.
    // Close in, the swing of 3 outweighs the push of 1.5; farther out the push of 1 outweighs the
    // swing of 0.5.
    if (D < 200) {
        swing_weapon(3.0f);
        steering += g.scaled(1.5f / D);
    } else {
        swing_weapon(0.5f);
        steering += g.scaled(1.0f / D);
    }
    if (unrepelled) steering += g.scaled(2.0f / D);
    return true;
}

// The phase may go back to engaging here, yet this call still swings and tries the throw. Losing
// the weapon does not end the phase; only the timer does.
bool PC::press_attack(float a) {
    attack_timer -= g_game_dt;
    if (attack_timer < 0) attack_phase = 3;
    if (!mounted_weapon(m_weapons)) return false;
    swing_weapon(a);
    throw_last_weapon(this);
    return true;
}

// Judges the swing by the weapon's own velocity, not by its motion relative to the machine.
// Without a target or weapon the steering keeps its last value.
void PC::swing_weapon(float a) {
    Body* t = as_body(target.get());
    Body* w = mounted_weapon(m_weapons);
    if (!t || !w) return;
    const Vec2 u = (w->position() - position()).unit();
    const Vec2 vw = w->velocity();
    const float speed = vw.length();
    float sigma;
    if (speed >= 200) {
        // Already swinging: keep turning the way it turns.
        sigma = u.y * vw.x - u.x * vw.y > 0 ? 1.0f : -1.0f;
        m_swing_phase = m_swing_phase > 0 ? 1.0f : -1.0f;
    } else {
        sigma = m_swing_step < 0 ? 1.0f : -1.0f;
        // Below speed 200 the machine rocks: the phase runs between -1 and 1 by 0.02 a call, and
        // the side changes when it passes an end.
        m_swing_phase += m_swing_step;
        if (std::fabs(m_swing_phase) > 1) {
            m_swing_phase = m_swing_phase > 0 ? 1.0f : -1.0f;
            m_swing_step = m_swing_step > 0 ? -0.02f : 0.02f;
        }
    }
    steering = rotated(u, sigma * HALF_PI).scaled(a);
    // The weapon flies at the target.
    if (speed > 300 && dot(vw.unit(), (t->position() - position()).unit()) > 0.9f && g_feedback_hooks.react)
        g_feedback_hooks.react('j', this, w, velocity().length(), 0);
}

bool PC::dodge_threat(float a) {
    if (!g_ai_scratch.weapon) return false;
    m_repel = false;
    // The distance the weapon covers in ten frames: at 900 units a second and a step of 1/60 it is
    // 150. A weapon at rest gives 0 and is never dodged.
    const float x = g_game_dt * g_ai_scratch.weapon_speed * 10;
    if (a == 0 || g_ai_scratch.weapon_distance >= x) return false;
    steering = g_ai_scratch.to_weapon.scaled(a / g_ai_scratch.weapon_distance);
    m_repel = true;
    return true;
}

// The first match in table order wins, not the nearest, and the pull is 2 at any distance. The
// sight test comes last, after the checks that need only the body's own fields.
bool PC::seek_loose_weapon() {
    PhysicsWorld& world = g_physics_world;
    for (int i = 0; i < world.m_body_count; ++i) {
        Body* b = world.m_bodies[i];
        if (!b || !b->is_active() || !is_a(b, Weapon::CODE) || !b->m_owner.is_null()) continue;
        if (static_cast<Weapon*>(b)->m_type & 0x20) continue;
        if (!can_see(b, 0)) continue;
        steering = (b->position() - position()).unit().scaled(2.0f);
        return true;
    }
    return false;
}

bool PC::burn_panic() {
    while (!m_weapons.empty()) {
        const size_t before = m_weapons.size();
        Body* w = as_body(m_weapons.back().get());
        // Guarantees that each pass shortens the list, even when the link is dead or the drop
        // fails.
        if (!w || !drop(w) || m_weapons.size() == before) m_weapons.pop_back();
    }
    steering = rotated(velocity().unit(), 1.3f).scaled(4.0f);
    // One call in twenty cries out, so cries come at random while the fire lasts.
    if (random_float(0, 1) > 0.95f)
        if (SX* sx = SX::instance()) {
            std::string cry = sx->pick_variant("war_ah_01");
            sx->play_at(8, cry.c_str(), this, random_float(75, 100), 1.0f, nullptr, &m_tembr,
                        &g_effect_volume, false, false);
        }
    return true;
}

// Touches neither attack_phase nor attack_timer itself, so a retreat has no time limit of its own.
bool PC::flee() {
    follow_route(Link(), 1, 1.0f);
    return true;
}
