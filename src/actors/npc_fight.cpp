// How a computer pilot fights: it closes in, swings its weapon by flying across it, dodges the enemy's
// weapon, throws what lines up, grabs loose weapons and loot, rages when taunted and panics on fire.
// The behaviours only write the steering and a few fields; NPC::apply_forces makes the force.
#include "actors/ai_scratch.h"
#include "actors/barks.h"
#include "actors/bonus.h"
#include "actors/engine_services.h"
#include "actors/npc.h"
#include "actors/weapon.h"
#include "core/kernel.h"
#include "physics/hooks.h"
#include "physics/frame.h"
#include "physics/physics_world.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Theta is in radians and the length is kept: (1, 0) turned by pi / 2 becomes (0, 1).
Vec2 rotated(const Vec2& v, float theta) {
    const float c = std::cos(theta), s = std::sin(theta);
    return Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

// Lock bits of the long-reach weapons: item ids 207, 209, 215 and 231.
constexpr uint64_t LONG_REACH_BITS = (1ull << 9) | (1ull << 11) | (1ull << 17) | (1ull << 33);

// What a pilot picks up on its way: kind, reach and the fastest it may be flying.
struct PickupKind {
    int kind;
    float reach;
    float speed_limit;
};
constexpr PickupKind PICKUP_KINDS[] = {{1, 150, 500}, {2, 300, 10}, {32, 200, 100}};
// Half the side of the box that seek_pickup searches. It must not be smaller than the largest
// reach in the table, now 300 for kind 2, or items of that kind beyond it would never be examined.
constexpr float PICKUP_REACH = 300;

} // namespace

// Both outputs get their ordinary values before the weapon is examined, so a body that is not a
// Bonus still leaves them defined.
void NPC::reach_of(Body* weapon, float& far_reach, float& near_reach) {
    far_reach = 500;
    near_reach = 100;
    if (Bonus* b = as_bonus(weapon))
        if (b->m_lockbit & LONG_REACH_BITS) {
            far_reach = 550;
            near_reach = 150;
        }
}

// The side -1 means undrawn: engage picks 0 or 1 the first time the target comes within far reach
// and keeps it until the next strike.
void NPC::fresh_strike() {
    attack_phase = NPC_ENGAGE;
    strike_side = -1;
    attack_timer = random_float(4, 6);
}

void NPC::back_off() {
    attack_phase = NPC_CIRCLE;
    attack_timer = random_float(2, 3);
}

// The draw has an 80 percent chance and is repeated on every call while the two orders differ;
// nothing here makes them equal.
void NPC::bark_on_new_order() {
    if (!current_order.same_as(previous_order) && random_float(0, 1) < 0.8f) bark(this, BARK_ENGAGE);
}

// Each test that returns early keeps the later ones from running: lost target or wild spin, then
// fire, then spasm, then loot, and only then the phase switch. The result is true on every path.
bool NPC::attack() {
    Body* t = as_body(target.get());
    // While the hull turns faster than m_spin_limit the steering stays zero, and the phase and its
    // timer are left as they are.
    if (!t || std::fabs(angular_velocity()) > m_spin_limit) {
        steering = Vec2();
        return true;
    }
    bark_on_new_order();
    if (!(m_type & 0x100) && m_burn.value > 0) {
        burn_panic();
        return true;
    }

    // Rage follows the target's taunting frame by frame.
    float k = 1;
    // An unarmed pilot keeps k at 1 however much it is taunted. An armed one gets 1 to 1.6: a
    // taunt level of 0.3 gives 1.3.
    if (armed())
        if (Creature* tc = as_creature(t)) k = 1 + std::clamp(tc->taunt_level, 0.0f, 0.6f);
    // pilot_flag latches the rage, so the face, the particles and the bark come once when k
    // reaches 1.5 (taunt level 0.5) and not on every frame of it. The other branch restores the
    // face once.
    if (k >= 1.5f && !pilot_flag) {
        set_smile("thunder");
        add_fx({.path = "Media/Particles/rage.psi",
                .sprite = "z",
                .count = 700,
                .lifetime = 0.2f,
                .move_particles = true});
        bark(this, BARK_AH);
        pilot_flag = 1;
    } else if (k < 1.5f && pilot_flag) {
        set_smile(m_smile_family.c_str());
        pilot_flag = 0;
    }

    if (m_tactics & 0x80) spasm(0x400, 0, &goal, nullptr);
    if (m_tactics & 0x100) {
        int flags = 0;
        spasm(0x400, 1500.0f, &goal, &flags);
        // When spasm sets bit 0 the frame ends without steering, before the timer is ticked.
        if (flags & 1) {
            steering = Vec2();
            return true;
        }
    }

    const float D = g_ai_scratch.goal_distance;
    const Vec2 g = g_ai_scratch.to_goal;
    // A detour for loot returns before the timer is ticked, so the current phase is suspended
    // rather than shortened. It needs a weapon in hand and more than 200 units to the goal.
    if (D > 200 && (m_tactics & 0x8000) && armed() && seek_pickup()) return true;

    const float dt = g_game_dt;
    // The timer stops ticking here once it is below zero, so the "time is up" tests in the phases
    // stay true until a phase sets a new time.
    if (attack_timer >= 0) attack_timer -= dt;

    switch (attack_phase) {
    case NPC_START:
        fresh_strike();
        break;
    case NPC_CIRCLE:
        if (k > 1.5f)
            fresh_strike();
        else
            circle_target(is_a(t, POLYPOD_CODE) ? 5.0f : 3.0f);
        // A strike started just above has set 4 to 6 seconds, so this test then fails. When time
        // is up an armed pilot strikes, an unarmed one retreats, and one with tactics bit 0x100
        // goes on circling.
        if (attack_timer <= 0) {
            if (armed()) {
                fresh_strike();
            } else if (!(m_tactics & 0x100)) {
                attack_phase = NPC_RETREAT;
                attack_timer = 5.0f;
            }
        }
        break;
    case NPC_CHARGE:
        // Testing D first also keeps the division below away from a zero distance. The push grows
        // with rage, from 3 to 4.8 at k = 1.6.
        if (attack_timer < 0 || D < 500)
            fresh_strike();
        else
            steering = g * (3 * k / D);
        break;
    case NPC_ENGAGE:
        // Without a scratch target engage is not called and the phase waits for its timer. When
        // engage fails for want of a weapon, back_off replaces the zero timer it may have left
        // with 2 to 3 seconds.
        if (attack_timer < 0)
            back_off();
        else if (g_ai_scratch.target && !engage(k))
            back_off();
        break;
    case NPC_PRESS:
        if (attack_timer < 0 || k > 1.5f)
            fresh_strike();
        else if (!press_attack(5.0f))
            back_off();
        break;
    case NPC_RETREAT:
        flee();
        break;
    case NPC_THROW_ITEM:
        // Running out of time stamps the item clock, which keeps engage from choosing a throw
        // again for ten seconds.
        if (!use_item(k)) {
            back_off();
        } else if (attack_timer <= 0) {
            m_item_stamp = now_seconds();
            fresh_strike();
        }
        break;
    default:
        break;
    }
    return true;
}

// A plainer run through the phases than attack: no rage, no loot, no item throw. Circling ends
// here when circle_target finds an armed pilot facing a stunned target and starts a strike.
bool NPC::rally() {
    bark_on_new_order();
    if (!target.get()) {
        steering = Vec2();
        return true;
    }
    if (m_burn.value > 0) {
        burn_panic();
        return true;
    }
    const float D = g_ai_scratch.goal_distance;
    switch (attack_phase) {
    case NPC_START:
        attack_phase = NPC_ENGAGE;
        break;
    case NPC_CIRCLE:
        circle_target(1.0f);
        break;
    case NPC_CHARGE:
        // The steering is written before the distance test, so the frame that switches to engaging
        // still flies the charge.
        steering = g_ai_scratch.to_goal * (1 / D);
        if (D < 400) attack_phase = NPC_ENGAGE;
        break;
    case NPC_ENGAGE:
        if (!rally_steer()) attack_phase = NPC_CIRCLE;
        break;
    case NPC_RETREAT:
        flee();
        break;
    default:
        break;
    }
    return true;
}

bool NPC::flee() {
    if (armed()) {
        attack_phase = NPC_ENGAGE; // no fleeing while armed
        return true;
    }
    // A visible loose weapon takes precedence over the route, and this method does not tick the
    // timer while one is being approached.
    if (!seek_loose_weapon()) {
        follow_route(Link(), 1, 3.0f);
        attack_timer -= g_game_dt;
        if (attack_timer < 0) {
            // Nothing to fight with and nowhere left to run: the pilot gives up.
            attack_timer = 0;
            // The timer was just put back to zero, so the next tick falls below it again and this
            // repeats on each further frame of the retreat without a weapon.
            set_health(health_low);
        }
    }
    return true;
}

// Keeps the pilot around 250 units from the target; a limits how hard it pushes.
void NPC::circle_target(float a) {
    if (!target.get()) return;
    if (armed() && g_ai_scratch.target && g_ai_scratch.target->m_shock != 0) {
        // The target is stunned: go in.
        fresh_strike();
        bark(this, BARK_HA);
        return;
    }
    if (dodge_threat(1.0f)) return;
    // Its steering is overwritten below. The call still matters for what else it does: advancing
    // the swing phase, turning the sharp side forward and reporting a weapon that flies at the
    // target.
    swing_weapon(1.0f, 0, false);
    const float D = g_ai_scratch.goal_distance;
    const Vec2 g = g_ai_scratch.to_goal;
    const Vec2 u = g * (-1 / D);
    // Too close: at 125 units w is 2, giving 2 away from the target and 1 sideways, so the machine
    // leaves on a curve.
    if (D < 250) {
        const float w = std::clamp(250 / D, 0.0f, 3 * a);
        steering = rotated(u * (0.5f * w), float(M_PI) / 2) + u * w;
    } else {
        // Farther out the pull toward the target weakens with distance: 1 at 250 units, 0.5 at
        // 500.
        const float w = std::clamp(250 / D, 0.0f, a);
        steering = g * (w / D);
    }
}

bool NPC::engage(float a) {
    // Must be read before dodge_threat, which may clear m_repel. After the second assignment b is
    // true only when the repel was on and has just been cleared.
    bool b = m_repel != 0;
    if (dodge_threat(1.0f)) return true;
    b = b && !m_repel;

    if (m_weapons.empty()) {
        attack_timer = 0;
        attack_phase = NPC_CIRCLE;
        return false;
    }
    Body* weapon = first_weapon();
    if (!weapon) return false;

    const float D = g_ai_scratch.goal_distance;
    const Vec2 g = g_ai_scratch.to_goal;
    // Distance to the target's hull, not its centre: 620 units to a target of radius 60 counts as
    // 560.
    const float Dn = D - (g_ai_scratch.target ? g_ai_scratch.target->mesh_radius() : 0.0f);
    float far_reach = 0, near_reach = 0;
    reach_of(weapon, far_reach, near_reach);

    if ((m_tactics & 0x8000) && now_seconds() - m_item_stamp > 10 && Dn > 200 && Dn < 400 && first_item()) {
        attack_phase = NPC_THROW_ITEM;
        attack_timer = 4.0f;
        return true;
    }

    if (Dn < far_reach) {
        // attack has already taken this frame's step off the same timer, so a strike inside far
        // reach runs down at double rate: 5 seconds pass in about 2.5.
        attack_timer -= g_game_dt;
        if (Dn < near_reach) {
            float r = swing_weapon(4 * a, 0, false);
            // A slow weapon is swung twice in the frame, which advances the rocking twice, and
            // both speeds are added. With a = 1, a speed of 60 gives 120 and earns the push at the
            // target; 40 gives 80 and does not.
            if (r < 100 / a) r += swing_weapon(4 * a, 0, false);
            if (r > 100 / a) steering += g * (2 * a / D);
            return true;
        }
        if (strike_side < 0) {
            strike_side = random_int(0, 1);
            bark(this, BARK_ENGAGE);
        }
        // At a = 1 side 1 swings with 3 and pushes with 6, side 0 with 2 and 4. The square in the
        // other branch lets side 0 push harder under rage: 10.24 against 9.6 at a = 1.6.
        if (strike_side == 1) {
            swing_weapon(3 * a, 0, false);
            steering += g * (6 * a / D);
        } else {
            swing_weapon(2 * a, 0, false);
            steering += g * (4 * a * a / D);
        }
        return true;
    }

    // Beyond far reach a pilot that has just stopped dodging flies straight back in. Otherwise it
    // has a one in ten chance to press a flying target that is not pressing itself, and charges if
    // not.
    if (b) {
        swing_weapon(2 * a, 0, false);
        steering += g * (3 * a / D);
    } else if (Creature* tc = is_a(target.get(), FLOATER_CODE) ? as_creature(target.get()) : nullptr;
               tc && tc->attack_phase != NPC_PRESS && random_float(0, 1) > 0.9f) {
        attack_phase = NPC_PRESS;
        strike_side = -1;
        attack_timer = random_float(1, 2);
    } else {
        attack_phase = NPC_CHARGE;
        attack_timer = random_float(2, 3);
    }
    return true;
}

// The result of the throw is ignored: if it cost the pilot its last weapon, the next call returns
// false and attack backs off.
bool NPC::press_attack(float a) {
    if (!armed()) return false;
    swing_weapon(a, 0, false);
    throw_last_weapon(this);
    return true;
}

// Winds up over one sine cycle starting at pi: half a cycle away from the target, half toward it,
// then release, about 0.7 seconds in all. Must be called each frame, since the cycle lives in
// m_windup_phase and m_windup_sine.
bool NPC::use_item(float a) {
    Bonus* item = first_item();
    const float D = g_ai_scratch.goal_distance;
    if (!item || D < 200) return false;
    if (item->m_itemcode == 46 && random_float(0, 1) > 0.99f) {
        // The poison potion goes on the pilot's own weapon.
        item->use(true);
        return true;
    }
    if (m_item_stamp != 0) {
        if (now_seconds() - m_item_stamp < 10) return false;
        m_item_stamp = 0;
    }
    Body* t = as_body(target.get());
    const Vec2 u = t ? unit(t->position() - position()) : Vec2();
    // The rate follows the last sine, from 5 at the back of the swing to 15 at the front. The
    // starting value -2 gives 0, so the first frame of a windup does not move.
    const float s = 5 * m_windup_sine + 10;
    const float sigma = std::sin(m_windup_phase);
    steering = u * (s * sigma);
    if (m_windup_sine > 0 && sigma < 0) {
        // The swing passes its turning point: let the item go with the machine's motion.
        pickup(item, false);
        drop(item);
        fresh_strike();
        m_windup_sine = -2.0f;
        m_windup_phase = float(M_PI);
        // The stamp is zero here, so half the throws are followed by a ten second pause and the
        // others are not.
        if (random_float(0, 1) > 0.5f) m_item_stamp = now_seconds();
        return true;
    }
    m_windup_sine = sigma;
    m_windup_phase += g_game_dt * s;
    steering = steering * a;
    return true;
}

// Overwrites the steering, so callers add their push toward the target after the call. Without a
// target or a live weapon it returns 0 and leaves the steering alone.
float NPC::swing_weapon(float a, float spin, bool reverse) {
    Body* t = as_body(target.get());
    Body* w = last_weapon();
    if (!t || !w) return 0;
    const Vec2 rv = w->velocity() - velocity();
    const Vec2 u = unit(w->position() - position());
    const float speed = rv.length();

    // The sign tells which way the weapon goes round. With the weapon at (1, 0) moving at (0,
    // 300), c is -300 and the machine steers along (0, -1), against the weapon's motion, which
    // feeds the same spin. A nonzero spin overrides the measurement.
    const float c = spin != 0 ? spin : u.y * rv.x - u.x * rv.y;
    float sigma = c > 0 ? 1.0f : -1.0f;
    if (reverse) sigma = -sigma;
    if (speed < 200) {
        // Too slow to carry the swing: rock to and fro.
        sigma = m_swing_step < 0 ? 1.0f : -1.0f;
        // The phase moves 0.02 a call between -1 and 1, so the machine pushes one way for about
        // 100 calls before it changes sides.
        m_swing_phase += m_swing_step;
        if (std::fabs(m_swing_phase) > 1) {
            m_swing_phase = m_swing_phase > 0 ? 1.0f : -1.0f;
            m_swing_step = m_swing_step > 0 ? -0.02f : 0.02f;
        }
    } else {
        m_swing_phase = m_swing_phase > 0 ? 1.0f : -1.0f;
    }
    steering = rotated(u, sigma * float(M_PI) / 2) * a;

    // Sharp side forward, but not two pilots in the same second.
    if (g_weapon_flip_cooldown > 0) {
        g_weapon_flip_cooldown -= g_game_dt;
    } else {
        const Vec2 against = rv * -1.0f;
        // A value below the weapon's own figure in the direction of flight means the edge is not
        // leading. The cooldown starts even if the body is no Weapon.
        if (w->get_sharpness(&against) < w->m_sharpness || w->get_bladeable(&against) < w->m_bladeable) {
            if (Weapon* weapon = as_weapon(w)) weapon->flip();
            g_weapon_flip_cooldown = 1.0f;
        }
    }

    if (speed > 300 && dot(unit(rv), unit(t->position() - position())) > 0.9f && g_feedback_hooks.react)
        g_feedback_hooks.react('j', this, w, velocity().length(), 0);
    return speed;
}

// True means the dodge has claimed the frame. With no threat m_repel keeps its old value; with a =
// 0 it is cleared and nothing else happens.
bool NPC::dodge_threat(float a) {
    Body* threat = g_ai_scratch.weapon;
    if (!threat) return false;
    // The distance the weapon covers in 0.35 seconds, at least 1 so that it can be divided by. At
    // speed 1000 it is 350, and a weapon 175 away gives k = 0.5 and a push of 1.5.
    const float r = std::max(g_ai_scratch.weapon_speed * 0.35f, 1.0f);
    m_repel = 0;
    const Vec2 p = threat->position() + threat->velocity() * (g_game_dt * 3);
    if (a == 0) return false;
    // A pilot with ghost reserve slips through a blow that is about to land.
    if ((p - position()).length() - mesh_radius() < 50 && m_ghost_time > 1) {
        m_ghost = int(0x9662FC2Cu);
        m_ghost_left = 0.3f;
        return true;
    }
    const float distance = g_ai_scratch.weapon_distance;
    if (distance >= r) return false;
    const float k = std::clamp(1 - distance / r, 0.0f, 1.0f);
    steering = g_ai_scratch.to_weapon * (-3 * k * a / distance);
    m_repel = 1;
    return true;
}

bool NPC::seek_pickup() {
    // Nothing beyond the longest reach can be taken: only the bodies around the pilot are looked at,
    // in table order, and the sight ray is cast only for those within their kind's reach.
    static std::vector<int> near;
    const Vec2 c = position();
    g_physics_world.bodies_in_box(c.x - PICKUP_REACH, c.x + PICKUP_REACH, c.y - PICKUP_REACH,
                                  c.y + PICKUP_REACH, near);
    for (int i : near) {
        Body* b = g_physics_bodies[i];
        if (!b || !b->is_active() || !is_a(b, BONUS_CODE) || !b->m_owner.is_null()) continue;
        // The low 18 bits are compared as a whole number, not bit by bit, so a type with several
        // of them set matches no entry.
        const int kind = static_cast<Bonus*>(b)->m_type & 0x3ffff;
        const PickupKind* pk = nullptr;
        for (const PickupKind& k : PICKUP_KINDS)
            if (k.kind == kind) pk = &k;
        if (!pk) continue;
        const Vec2 d = b->position() - c;
        if (d.x * d.x + d.y * d.y >= pk->reach * pk->reach) continue;
        const Vec2& v = b->velocity();
        if (v.x * v.x + v.y * v.y > pk->speed_limit * pk->speed_limit) continue;
        if (!can_see(b, 0)) continue;
        steering = unit(d) * 2;
        return true;
    }
    return false;
}

// Takes the first visible weapon in table order, not the nearest. The pull grows with distance: 2
// up to 100 units, 4 at 200, 6 from 300 on.
bool NPC::seek_loose_weapon() {
    if (armed()) return false;
    const Vec2 c = position();
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || !b->is_active() || !is_a(b, WEAPON_CODE) || !b->m_owner.is_null()) continue;
        if (static_cast<Weapon*>(b)->m_type & 0x20) continue;
        if (!can_see(b, 0)) continue;
        const Vec2 d = b->position() - c;
        steering = unit(d) * std::clamp(d.length() * 0.02f, 2.0f, 6.0f);
        return true;
    }
    return false;
}

bool NPC::burn_panic() {
    while (!m_weapons.empty()) {
        const size_t before = m_weapons.size();
        Body* w = as_body(m_weapons.back().get());
        // Popping by hand covers a dead link, a refused drop and a drop that left the list as long
        // as before; without it the loop would not end.
        if (!w || !drop(w) || m_weapons.size() == before) m_weapons.pop_back();
    }
    // About 74 degrees off the current course, so the burning machine curves instead of flying
    // straight. At rest the unit vector is zero and so is the steering.
    steering = rotated(unit(velocity()), 1.3f) * 4;
    if (voice_level.shadow[3] < 0) {
        if (SX* sx = SX::instance()) {
            const std::string name = sx->pick_variant(m_voice + "_ah_01");
            sx->play_at(8, name.c_str(), this, random_float(75, 100), 1.0f, &voice_level.shadow[3], &m_tembr,
                        &g_effect_volume, false, false);
        }
        voice_level.set(1.0f);
    }
    return true;
}
