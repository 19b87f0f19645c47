#include "actors/polypod.h"

#include "actors/ai_scratch.h"
#include "actors/barks.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "physics/body_random.h"
#include "physics/physics_world.h"

#include <algorithm>
#include <cmath>

namespace {

// The drive of every thrust and leg force per unit of spasm.
constexpr float DRIVE = 750;
// The lunge at the goal per unit of spasm.
constexpr float LUNGE_POWER = 1200;
// Where a keep-distance walker stops (from 70 to 150 of its goal) and backs off (inside 70).
constexpr float KEEP_FAR = 150;
constexpr float KEEP_NEAR = 70;
// Hovering: the wobble's forces, and how near and how hard an incoming weapon is dodged.
constexpr float WOBBLE_X = 5000000;
constexpr float WOBBLE_Y = 20000000;
constexpr float DODGE_REACH = 200;
constexpr float DODGE_PUSH = 120000;
// Inside this distance of the goal the retreat circles; beyond it the Polypod drifts back.
constexpr float RETREAT_REACH = 300;

} // namespace

Polypod* as_polypod(Node* node) {
    return is_a(node, POLYPOD_CODE) ? static_cast<Polypod*>(node) : nullptr;
}

Polypod::Polypod() {
    construct();
}

Polypod::Polypod(const Polypod& other) : Creature() {
    construct();
    Body::copy_from(other);
    Creature::copy_from(other);
    m_owner.set(this);
}

Polypod::~Polypod() = default;

void Polypod::construct() {
    m_meta = 512;
    m_belongs = 1;
    m_voice = "sophit";
    m_marker = true;
    Polypod::declare_properties();
}

void Polypod::declare_properties() {
    m_classname = "Polypod";
    m_code = CODE;
}

float Polypod::vigour() const {
    // A frozen body that does not resist the cold moves at down to 0.35 of its strength.
    float k = 1 + std::clamp(1 - m_cold_resist, 0.0f, 1.0f) * std::clamp(m_heat / 300, -0.65f, 0.0f);
    if (m_heat <= -195 && m_cold_resist == 0) k = 0.35f;
    return k;
}

void Polypod::apply_forces(const StepContext& step) {
    // Stunned: into the retreat for a while; only the common forces move it.
    if (health <= 0 || m_shock != 0) {
        if (m_shock > 1) {
            attack_phase = RETREATING;
            attack_timer = random_float(6, 10);
            if (m_tactics & HOVER) m_glowcolor = int(STUNNED_GLOW);
        }
        Body::apply_forces(step);
        return;
    }
    const float dt = step.dt;
    for (Node* n : m_children) {
        Body* wheel = as_body(n);
        if (wheel && wheel->m_wheeling != 0)
            wheel->set_angle(wheel->angle() + dt * wheel->m_wheeling * 0.75f);
    }
    const float k = vigour();
    const float t = float(now_seconds());

    if (m_type & THRUST) add_force(steering * (m_spasm * k * DRIVE));

    if (m_type & LEGS) {
        float f = k * m_spasm * DRIVE;
        if (anchor.is_null() && (m_tactics & KEEP_DISTANCE)) {
            float d = (goal - position()).length() + 1;
            if (current_order.type == ORDER_ROUTE)
                f = m_spasm * 2000;
            else if (d <= KEEP_FAR)
                f = d >= KEEP_NEAR ? 0.0f : -DRIVE * m_spasm;
            else
                f = m_spasm * DRIVE;
        }
        if ((m_tactics & PULSE_GAIT) && current_order.fresh) {
            if ((goal - position()).length() + 1 > KEEP_FAR) f *= 2 * std::sin(3 * t) + 2;
        }
        m_spasm = spasm(0x2a, f, &steering, nullptr);
    }

    if (m_tactics & HOVER) {
        m_glowcolor = int(HOVER_GLOW);
        hover(t);
    }

    if (m_type & PLAIN_THRUST) add_force(steering * (m_spasm * DRIVE));
    if (m_tactics & SPIN_TO_GOAL)
        spasm(0x10, std::clamp(position().x - goal.x, -10.0f, 10.0f), &goal, nullptr);
    if (m_tactics & SPIN) spasm(0x10, 50, &goal, nullptr);

    m_sound_level = velocity().length() / 1500 + 0.75f;
    Body::apply_forces(step);
}

void Polypod::hover(float t) {
    Body* spot = as_body(HOVER_TARGET.get());
    if (!spot) return;
    goal = world_origin(spot);
    if (random_float(0, 1) > 0.99f) gait_factor = random_float(1, 5);
    const float s = std::sin(t * gait_factor);
    add_force(Vec2((gait_factor > 4 ? WOBBLE_X : -WOBBLE_X) * s, WOBBLE_Y * s));
    add_force(Vec2(0, -PH_G * m_mass));

    // Sidesteps every enemy weapon that flies at it from near by, across the line from its machine.
    Vec2 dodge;
    const Vec2 P = position();
    for (const Link& l : FighterList) {
        Body* machine = as_body(l.get());
        if (!machine || !is_a(machine, FLOATER_CODE)) continue;
        Body* weapon = mounted_weapon(machine);
        if (!weapon) continue;
        const Vec2 W = world_origin(weapon), M = world_origin(machine);
        const float dw = (W - P).length() + 1;
        if (dw >= DODGE_REACH || dot(weapon->velocity(), W - P) >= 0) continue;
        const Vec2 mp = M - P;
        const Vec2 c = mp * (1 / (mp.length() + 1));
        const Vec2 n = unit_or_zero(M - W);
        // c turned a quarter away from the side the weapon comes from.
        const Vec2 side = c.y * n.x - n.y * c.x > 0 ? Vec2(c.y, -c.x) : Vec2(-c.y, c.x);
        dodge += side * (DODGE_PUSH / dw);
    }
    add_force(dodge * (m_mass * 3));
}

void Polypod::set_attacker(Body* attacker, Body* victim, float damage) {
    Body::set_attacker(attacker, victim, damage);
    if (victim && victim->m_importent && damage > 8 && attack_phase == RETREATING) {
        attack_phase = CHARGING;
        m_shock = 0;
    }
}

bool Polypod::attack() {
    if (target.is_null()) return true;
    if (!current_order.same_as(previous_order) && !(m_type & SILENT)) bark(this, BARK_ATTACK);
    if (attack_phase == ORDERED) {
        attack_phase = CHARGING;
        return true;
    }
    if (attack_phase == RETREATING) {
        retreat(1);
        return true;
    }
    if (attack_phase != CHARGING) return true;
    if (!charge(1)) {
        attack_phase = RETREATING;
        attack_timer = random_float(4, 6);
        return true;
    }
    const float t = float(now_seconds());
    // Tied to an anchor: it stays within a radius that pulses from 0 to 60 around it.
    if (Body* a = as_body(anchor.get())) {
        const Vec2 v = world_origin(a) - position();
        const float d = v.length();
        const Vec2 u = unit_or_zero(v);
        steering = d <= (std::sin(t) + 1) * 30 ? u * -1.0f : u;
    }
    const float g = g_ai_scratch.goal_distance;
    const float radius = mesh_radius();
    if (m_tactics & LUNGE) {
        if (m_type & THRUST) {
            if (g < 8 * radius) m_spasm = spasm(0x40, m_spasm * LUNGE_POWER, &goal, nullptr);
        } else if (m_type & LEGS) {
            float reach = 100;
            if (m_tactics & RANGE_MID) reach = 200;
            if (m_tactics & RANGE_FAR) reach = 300;
            if (g < reach) m_spasm = spasm(0x40, m_spasm * 600, &goal, nullptr);
        }
    }
    if (m_tactics & PULSE_LUNGE) {
        float reach = 85;
        if (m_tactics & RANGE_MID) reach = 150;
        if (m_tactics & RANGE_FAR) reach = 300;
        if (g < reach)
            m_spasm =
                spasm(0x40, std::clamp(std::sin(3 * t), -0.3f, 1.0f) * m_spasm * LUNGE_POWER, &goal, nullptr);
    }
    if (m_tactics & AIM) spasm(0x400, 0, &goal, nullptr);
    if (m_tactics & AIM_HARD) spasm(0x400, 600, &goal, nullptr);
    if (m_tactics & MAGIC) spasm(0x3000, m_spasm * 200, &goal, nullptr);
    return true;
}

bool Polypod::charge(float strength) {
    const float g = g_ai_scratch.goal_distance;
    if ((m_tactics & HIT_AND_RUN) && g < 4 * mesh_radius()) return false;
    steering = g_ai_scratch.to_goal * (2 * strength / g);
    if (m_tactics & FURIOUS) steering = steering * 1.5f;
    return true;
}

void Polypod::retreat(float strength) {
    if (target.is_null()) return;
    const float g = g_ai_scratch.goal_distance;
    const Vec2 u = g_ai_scratch.to_goal * (-1 / g);
    if (m_tactics & RANGE_FAR) {
        steering = g < RETREAT_REACH ? u * 0.15f : Vec2();
    } else if (g < RETREAT_REACH) {
        // Backs off and circles, the harder the closer it is.
        const float a = std::min(RETREAT_REACH / g, 3 * strength);
        steering = Vec2(-u.y, u.x) * (-a / 2) + u * (a * a / 4);
    } else {
        // Far off: drifts back toward the goal at half strength.
        const float a = std::min(g / RETREAT_REACH, strength);
        steering = u * (-a / 2);
    }
    attack_timer -= g_game_dt;
    if (attack_timer < 0) {
        bark(this, BARK_ATTACK);
        attack_phase = CHARGING;
    }
}

bool Polypod::rally_steer() {
    Creature::rally_steer();
    // A rally without a body of the order's own has no side to come from: no lunge.
    if (!g_ai_scratch.target) return true;
    const Vec2 A = unit_or_zero(world_origin(g_ai_scratch.target) - goal);
    const Vec2 B = unit_or_zero(g_ai_scratch.to_goal);
    if (dot(A, B) > 0 && (m_type & THRUST) && g_ai_scratch.goal_distance < 4 * mesh_radius())
        m_spasm = spasm(0x40, m_spasm * LUNGE_POWER, &goal, nullptr);
    return true;
}
