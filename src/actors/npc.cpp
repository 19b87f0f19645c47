/*
 * Flies a piloted machine: each physics step it updates shock, ghosting and the loss of the pilot,
 * and then, if the machine is alive and unshocked, turns its steering into thrust and drag. The
 * steering is first altered by avoidance, by a host and by a ray that looks for obstacles. The
 * rest answers questions about equipment, picks spoken lines and throws a weapon at the target.
 * The last entry in the weapon list matters to both speech and throw.
 */
#include "actors/npc.h"

#include "actors/actors_level.h"
#include "actors/barks.h"
#include "actors/bonus.h"
#include "actors/engine_services.h"
#include "actors/item_hooks.h"
#include "actors/weapon.h"
#include "core/dialog_lines.h"
#include "core/level_state.h"
#include "core/property.h"
#include "physics/hooks.h"
#include "physics/physic_task.h"
#include "physics/physics_world.h"
#include "scene/sg.h"

#include <algorithm>
#include <cmath>
#include <string>

// An alias, not a copy: writing to it changes the field in g_actors_level.
float& g_weapon_flip_cooldown = g_actors_level.weapon_flip_cooldown;

namespace {

// The last entry of the list, when its link is live.
Body* last_live(const std::vector<Link>& list) {
    return list.empty() ? nullptr : as_body(list.back().get());
}

// The look-ahead length per unit of thrust: a machine of thrust 3,000,000 looks 10 ahead per unit of
// steering.
constexpr float LOOK_AHEAD_PER_THRUST = 0.0000033333f;

} // namespace

// With a thrust of 3,000,000 a steering of (2, 0) ends 20 to the right of the start.
Vec2 look_ahead_end(const Vec2& steering, float thrust, const Vec2& from) {
    float L = thrust * LOOK_AHEAD_PER_THRUST;
    return L != 0 ? from + steering * L : from;
}

// The inverse of look_ahead_end: if the ray cut those 20 down to 10, the steering comes back as
// (1, 0).
Vec2 look_ahead_steering(const Vec2& steering, float thrust, const Vec2& from, const Vec2& end_after_ray) {
    float L = thrust * LOOK_AHEAD_PER_THRUST;
    // No thrust, no look-ahead: dividing by a zero length would turn the steering into NaN.
    if (L == 0 || !std::isfinite(L)) return steering;
    return (end_after_ray - from) * (1 / L);
}

// ---- construction ----

NPC::NPC() {
    construct();
}

NPC::NPC(const NPC& other) : Floater(other) {
    // Runs before the assignments, so the copied values have the last word. The item stamp is not
    // copied: the new machine starts its own.
    construct();
    m_recoil = other.m_recoil;
    m_mantype = other.m_mantype;
    m_talkative = other.m_talkative;
    m_talk_group = other.m_talk_group;
    m_spin_limit = other.m_spin_limit;
}

void NPC::construct() {
    m_tactics |= 0x8000;
    m_avoid = true;
    m_item_stamp = now_seconds();
    NPC::declare_properties();
}

void NPC::declare_properties() {
    m_classname = "NPC";
    m_code = CODE;
    add_property(new IntProperty("m_recoil", &m_recoil));
    add_property(new IntProperty("m_mantype", &m_mantype));
    add_property(new FloatProperty("m_talkative", &m_talkative));
}

// ---- equipment ----

Body* NPC::first_weapon() const {
    return m_weapons.empty() ? nullptr : as_body(m_weapons.front().get());
}

Body* NPC::last_weapon() const {
    return last_live(m_weapons);
}

// Skips dead links and entries that are not a Bonus, unlike first_weapon, which looks at the front
// entry alone.
Bonus* NPC::first_item() const {
    for (const Link& l : m_items)
        if (Bonus* b = as_bonus(l.get())) return b;
    return nullptr;
}

// Counts links, not live bodies: it can be true while first_weapon gives null.
bool NPC::armed() const {
    return !m_weapons.empty();
}

// ---- the control law ----

void NPC::apply_forces(const StepContext& step) {
    Floater::apply_forces(step);
    const float dt = step.dt;

    if (!(m_type & 0x100)) {
        // At or below the low mark, shock grows and the parts are let go on every step, not just
        // once.
        if (health <= health_low) {
            m_shock += dt * m_shock_value * 500;
            release_parts();
        } else if (m_ai && m_shock != 0) {
            // A taunting target keeps the pilot's head spinning.
            Creature* t = as_creature(target.get());
            // Holds from a taunt level of 0.5 up. It only renews a shock that is already there,
            // and any shock stops the control law below.
            if (t && 1 + std::clamp(t->taunt_level, 0.0f, 0.6f) >= 1.5f) m_shock = 0.2f;
        }
    }

    if (m_ai && is_critically_shocked()) {
        // The pilot is gone for good: the machine and what it carries fall.
        m_ai = false;
        // With m_ai now false this branch is not entered again on the next step.
        m_fDensity2 = 0;
        for (std::vector<Link>* list : {&m_weapons, &m_armour})
            for (const Link& l : *list)
                if (Body* b = as_body(l.get()))
                    if (b->m_fDensity2 != 0) b->m_fDensity2 = 0;
    }

    if (m_ghost_left > 0) {
        m_ghost_left -= dt;
    } else {
        m_ghost = 0;
        m_ghost_left = 0;
    }

    // Past this point come all the thrust and the extra drag, so a dead or shocked machine gets
    // neither.
    if (!(health > 0 && m_shock == 0)) return;

    // A point slightly off the origin of the machine's own frame, turned into world coordinates;
    // thrust applied there can also turn the machine.
    Vec2 P(0, -0.1f);
    local_to_world(P);
    if (avoid(velocity().length())) steering += avoidance * 2;

    const bool on_route = current_order.type == ORDER_ROUTE;
    // On a route the thrust is doubled whatever the level; otherwise level 4 gives 0.5 + 0.8 = 1.3
    // times.
    const float M = on_route ? 2 * m_thrust : (get_level() * 0.125f + 0.8f) * m_thrust;
    // Cold weakens the thrust, warmth does not help: a heat of -60 gives 0.8, and the loss stops
    // at 0.7. A frost level of 1 cancels the loss. Burning adds a whole 1.
    float C = 1 + std::clamp(1 - m_frost_level, 0.0f, 1.0f) * std::clamp(m_heat / 300, -0.3f, 0.0f);
    if (m_burn.value > 0) C += 1;

    if (m_host.get()) {
        // While the host still holds the machine, its own steering and the avoidance are
        // overridden.
        if (update_host_layer())
            steering = Vec2(0, -1.6f);
        else
            leave_host();
    }

    // Only steering longer than 1 is checked. The ray may pull the end point closer, and the
    // shorter way becomes weaker thrust.
    if (steering.length() > 1) {
        const Vec2 from = position();
        Vec2 end = look_ahead_end(steering, M, from);
        if (end != from) {
            cast_ray(this, from, end);
            steering = look_ahead_steering(steering, M, from, end);
        }
    }

    add_force_at(steering * (M * C), P);
    // Drag grows with the level as thrust does: level 1 has the 42000 used on routes, level 4 has
    // 54600.
    const float damping = on_route ? -42000.0f : -37800.0f - 4200.0f * get_level();
    add_force(velocity() * damping);
}

// ---- speech ----

void NPC::knocked_out_talk() {
    // Speaks only when nearly still, with no bubble showing, and within 300 of the last weapon of
    // a player who is in a machine.
    Body* player = as_body(player_creature());
    if (!player) return;
    if (velocity().length() > 10) return;
    Floater* machine = is_a(player, FLOATER_CODE) ? static_cast<Floater*>(player) : nullptr;
    Body* w = machine ? last_live(machine->m_weapons) : nullptr;
    if (!w || m_bubble.get()) return;
    // The draw must exceed m_talkative, so a higher value means fewer lines.
    if (!(random_float(0, 1) > m_talkative)) return;
    if ((position() - w->position()).length() >= 300) return;

    // Steps through three blocks of lines, so successive remarks come from different blocks; in
    // the light table they begin at 0, 8 and 16.
    m_talk_group = (m_talk_group + 1) % 3;
    const DialogLines* talk = nullptr;
    int line = 0;
    switch (m_mantype) {
    case 0:
        talk = &dialog_lines::NPC_TALK_LIGHT;
        line = random_int(0, 8) + 8 * m_talk_group;
        break;
    case 1:
        talk = &dialog_lines::NPC_TALK_MEDIUM;
        line = random_int(0, 6) + 6 * m_talk_group;
        break;
    case 2:
        talk = &dialog_lines::NPC_TALK_HEAVY;
        line = random_int(0, 4) + 4 * m_talk_group;
        break;
    default:
        return;
    }
    const std::string text = dialog_text(*talk, line);
    say(text.c_str(), -1.0f, false);
}

void NPC::laugh_at(Body* other) {
    if (!other || !target.get()) return;
    // The cap is written into both bodies, so a higher faction code stays 7 afterwards.
    m_belongs = std::min(m_belongs, 7);
    other->m_belongs = std::min(other->m_belongs, 7);
    if (faction_relation_clamped(m_belongs, other->m_belongs) > 0) bark(this, BARK_HA);
}

// ---- the shared throw ----

bool throw_last_weapon(Floater* pilot) {
    // Lets go of the last weapon when its swing already carries it toward the target; false means
    // nothing was changed.
    if (!pilot || ENV_EXTERNAL || pilot->m_weapons.empty()) return false;
    Body* w = last_live(pilot->m_weapons);
    Body* t = as_body(pilot->target.get());
    if (!w || !t) return false;
    const Vec2 v = w->velocity();
    const float s = v.length();
    // More weapons lower the speed needed: 500 with one, 250 with two.
    if (float(pilot->m_weapons.size()) * s < 500) return false;
    const Vec2 u = unit(v);
    const Vec2 aim = unit(t->position() - pilot->position());
    // The dot product of two unit vectors is the cosine of the angle between them; 0.995 allows
    // about 5.7 degrees.
    if (u.x * aim.x + u.y * aim.y < 0.995f) return false;
    // The direction was taken before the drop, so the push follows the swing as it was aimed.
    pilot->drop(w);
    w->add_force(Vec2(0, -w->m_mass));
    w->add_force(u * 300000000.0f);
    return true;
}
