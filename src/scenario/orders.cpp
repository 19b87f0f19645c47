/*
 * Steers fighters by giving them orders and decides when they are out of the fight. The order
 * functions serve one creature; the group and pair forms first prune their lists and then apply
 * the same order to the members. The rally, duel and wave steps test a fighter for defeat or
 * flight before they order it on, and are meant to be called repeatedly, since one call may stop
 * after a single removal. The callers' link lists are the shared state: a fighter leaves the fight
 * when its link is dropped. The last functions hang bodies on level objects and build sprite
 * parts.
 */
#include "scenario/orders.h"

#include "actors/creature.h"
#include "actors/floater.h"
#include "core/stage.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scenario/arena.h"
#include "ui/reactions.h"

#include <algorithm>
#include <cmath>

namespace {

// A creature this close to its target gets no new route order.
constexpr float GO_FOR_NEAR = 80.0f;
constexpr float CLOSE_IN_WEIGHT = 10000.0f;
constexpr float BEATEN_SHOCK = 150.0f;
// The creature type bit of machines that give no defeat reaction.
constexpr int SILENT_TYPE = 0x100;

// An empty link counts as dying, so prune_group clears out vanished fighters as well as those on
// their way out.
bool dying(Node* n) {
    Body* b = as_body(n);
    return !n || n->m_active < 0 || (b && b->m_fx_host_state != 0);
}

bool silent(Node* n) {
    Creature* c = as_creature(n);
    return c && (c->m_type & SILENT_TYPE);
}

// The defeat reaction of a fighter: 'p' beaten, 'o' fled or out of weapons.
void defeat_reaction(int code, Body* fighter) {
    if (silent(fighter)) return;
    // Reads the attacker and score from the fighter, so the reaction has to come before the
    // fighter is removed.
    react(code, fighter, fighter->m_attacker.get(), float(fighter->m_scores), 0);
}

// Both conditions are needed: a creature in phase 7 that is still inside the arena has not fled
// yet.
bool fled_outside(Body* b) {
    Creature* c = as_creature(b);
    return c && c->attack_phase == 7 && !is_in_arena(b, true);
}

void remove_with_joined(Node* n) {
    n->kill_connected(true);
    sg_kill(n);
}

void attack(Node* who, Node* whom, float weight) {
    Creature* c = as_creature(who);
    if (!c) return;
    Link target;
    target.set(whom);
    c->give_order(Order(ORDER_ATTACK, weight, 1, target, 0, 1));
}

// The opponent answers only when a script drives it (a player's machine in a cut-scene).
void answer(Node* opponent, Node* fighter, float weight) {
    Creature* o = as_creature(opponent);
    if (o && o->m_ai) attack(o, fighter, weight);
}

// Kept in the arena; removed with everything joined to it after too long outside.
bool confine_or_remove(Body* b) {
    // A result of true means the body has been removed, so the caller must not go on using it.
    confine_fighter(b, true);
    Creature* c = as_creature(b);
    if (c && c->outside_time > WAVE_OUTSIDE_LIMIT) {
        remove_with_joined(b);
        return true;
    }
    return false;
}

bool is_beaten(Body* b, float threshold) {
    // Lack of weapons counts only against floaters, as has_weapon is false for any other body too.
    return b->health < threshold || b->m_shock > BEATEN_SHOCK || (is_a(b, FLOATER_CODE) && !has_weapon(b));
}

void release(Body* b) {
    if (is_a(b, FLOATER_CODE)) static_cast<Floater*>(b)->release_parts();
}

} // namespace

void prune_group(std::vector<Link>& group) {
    // The survivors keep their order, which pair_groups relies on to match members by position.
    group.erase(std::remove_if(group.begin(), group.end(), [](const Link& l) { return dying(l.get()); }),
                group.end());
}

bool order_go_for(const Link& creature, const Link& target, float weight, int param) {
    Creature* c = as_creature(creature.get());
    if (!c || !as_body(target.get())) return false;
    // Being near already is a success without an order; false means only that the creature or the
    // target's body is missing.
    if (creature_distance(c, target.get()) > GO_FOR_NEAR)
        c->give_order(Order(ORDER_ROUTE, weight, param, target, 0, 1));
    return true;
}

bool order_approach(const Link& creature, const Link& target, float range, float weight, const Vec2* point) {
    Creature* c = as_creature(creature.get());
    Body* t = as_body(target.get());
    if (!c || !t) return false;
    const float d = (c->position() - t->position()).length();
    // The sign of the range picks the direction. With 200 an order goes out beyond a distance of
    // 200; with -200 it goes out below 200, and the order carries the negative value. A range of 0
    // gives no order.
    if ((range > 0 && d > range) || (range < 0 && d < -range)) {
        Order o(ORDER_APPROACH, weight, int(range), target, 0, 1);
        o.point = point ? *point : Vec2(0, 0);
        c->give_order(o);
    }
    return true;
}

bool group_go_for(std::vector<Link>& group, const Link& target, float weight, int param) {
    prune_group(group);
    if (!target.get()) return false;
    for (const Link& m : group)
        if (!order_go_for(m, target, weight, param)) return false;
    return true;
}

bool group_approach(std::vector<Link>& group, const Link& target, float range, float weight,
                    const Vec2* point) {
    prune_group(group);
    if (!target.get()) return false;
    for (const Link& m : group)
        if (!order_approach(m, target, range, weight, point)) return false;
    return true;
}

namespace {

// Deals the members of `b` out in turn: three in `a` against two in `b` pair as 0-0, 1-1, 2-0. An
// empty `b` gives no orders and still returns true.
template <typename Give> bool pair_groups(std::vector<Link>& a, std::vector<Link>& b, Give give) {
    prune_group(a);
    prune_group(b);
    size_t j = 0;
    for (const Link& m : a) {
        if (!m.get() || b.empty()) continue;
        if (b[j].get() && !give(m, b[j])) return false;
        j = (j + 1) % b.size();
    }
    return true;
}

} // namespace

bool groups_pair_go_for(std::vector<Link>& a, std::vector<Link>& b, float weight, int param) {
    return pair_groups(a, b, [&](const Link& m, const Link& t) { return order_go_for(m, t, weight, param); });
}

bool groups_pair_approach(std::vector<Link>& a, std::vector<Link>& b, float range, float weight,
                          const Vec2* point) {
    return pair_groups(
        a, b, [&](const Link& m, const Link& t) { return order_approach(m, t, range, weight, point); });
}

// The first list is only pruned; orders go to the second. A missing target is no failure, so the
// result is true either way.
bool group_close_in(std::vector<Link>& prune_list, std::vector<Link>& group, const Link& target,
                    float range) {
    prune_group(prune_list);
    prune_group(group);
    Body* t = as_body(target.get());
    if (!t) return true;
    for (const Link& m : group) {
        Creature* c = as_creature(m.get());
        if (!c) continue;
        if ((c->position() - t->position()).length() > range)
            c->give_order(Order(ORDER_APPROACH, CLOSE_IN_WEIGHT, int(range / 2), target, 0, 1));
        confine_fighter(c, true);
    }
    return true;
}

// True also covers the calls in which the fighter drops out; false means there is no fighter, or
// no target left to rally to. A shocked or fled fighter loses its link here but its body is not
// removed.
bool fighter_rally_step(Link& fighter, const Link& target, bool confine, float weight, bool remove_outside) {
    Body* f = as_body(fighter.get());
    if (!f) return false;
    if (f->is_critically_shocked()) {
        // The link is cleared first; the reaction works on the pointer already fetched.
        fighter.set(nullptr);
        defeat_reaction('p', f);
        return true;
    }
    if (fled_outside(f)) {
        fighter.set(nullptr);
        defeat_reaction('o', f);
        return true;
    }
    Creature* c = as_creature(f);
    if (c && target.get()) c->give_order(Order(ORDER_RALLY, weight, 1, target, 0, 1));
    if (remove_outside && !is_in_arena(f, false)) {
        sg_kill(f);
        // Returns at once because the fighter has just been removed and must not be confined.
        return true;
    }
    if (confine) confine_fighter(f, true);
    return target.get() != nullptr;
}

// False means only that the opponent is gone. A lost fighter gives true with its link cleared, so
// the caller must look at the link to tell a running duel from a won one.
bool duel_step(Link& fighter, const Link& opponent, bool confine, float weight, bool remove_outside) {
    Body* o = as_body(opponent.get());
    if (!o) return false;
    if (confine) confine_fighter(o, true);
    Body* f = as_body(fighter.get());
    if (!f) {
        fighter.set(nullptr);
        return true;
    }
    Creature* c = as_creature(f);
    if (c && f->is_critically_shocked()) {
        fighter.set(nullptr);
        defeat_reaction('p', f);
        return true;
    }
    if (fled_outside(f)) {
        fighter.set(nullptr);
        defeat_reaction('o', f);
        // The reaction above still needs the fighter, so the removal comes last.
        remove_with_joined(f);
        return true;
    }
    attack(f, o, weight);
    // Both sides are ordered at each other, but the opponent only when its m_ai is set.
    answer(o, f, weight);
    if (remove_outside && !is_in_arena(f, false)) {
        sg_kill(f);
        return true;
    }
    if (confine) confine_or_remove(f);
    return true;
}

// Drops at most one member from the list in a call and returns right after, since erasing shifts
// the indexes behind it. Each drop adds one to STAGE_DEFEATED.
bool prune_wave(std::vector<Link>& wave, const Link& opponent, bool confine, float weight,
                bool remove_outside) {
    Body* o = as_body(opponent.get());
    if (confine && o) confine_fighter(o, true);
    bool saw_member = false;
    for (size_t i = 0; i < wave.size(); ++i) {
        Node* n = wave[i].get();
        Body* m = as_body(n);
        // A member that vanished, is dying or has left the scene is counted without a reaction.
        if (!m || dying(n) || !n->holder()) {
            wave.erase(wave.begin() + long(i));
            ++STAGE_DEFEATED;
            return true;
        }
        saw_member = true;
        if (m->is_critically_shocked()) {
            wave.erase(wave.begin() + long(i));
            ++STAGE_DEFEATED;
            defeat_reaction('p', m);
            return true;
        }
        if (fled_outside(m)) {
            wave.erase(wave.begin() + long(i));
            ++STAGE_DEFEATED;
            defeat_reaction('o', m);
            remove_with_joined(m);
            return true;
        }
        if (o) {
            // An opponent at exactly 0 health is not attacked any more, yet the wave counts as
            // still going.
            if (o->health == 0) return true;
            attack(m, o, weight);
            answer(o, m, weight);
        }
        if (remove_outside && !is_in_arena(m, false)) {
            // The link stays in the wave here; a later call drops and counts it once it is found
            // dying or out of the scene.
            sg_kill(m);
            return true;
        }
        if (confine) {
            confine_or_remove(m);
            return true;
        }
    }
    if (o) return saw_member;
    // Without an opponent the wave goes on only while at least two members are left, so a lone
    // survivor ends it.
    return wave.size() >= 2 && saw_member;
}

bool prune_wave_all(std::vector<Link>& wave, std::vector<Link>& opponents, bool confine, float weight,
                    bool remove_outside) {
    opponents.erase(std::remove_if(opponents.begin(), opponents.end(),
                                   [](const Link& l) {
                                       Body* b = as_body(l.get());
                                       // Stricter than prune_group: an opponent without health is
                                       // dropped even before it starts dying.
                                       return !b || dying(b) || b->health <= 0;
                                   }),
                    opponents.end());
    if (opponents.empty()) return false;
    for (const Link& o : opponents)
        if (!prune_wave(wave, o, confine, weight, remove_outside)) return false;
    return true;
}

// Returns 1 when the opponent is missing or beaten, 2 when the wave is empty and 0 while the fight
// goes on. The opponent is judged first, so 1 wins if both are true. Dropped members are not
// killed or added to STAGE_DEFEATED; they only leave the list.
int prune_wave_2(std::vector<Link>& wave, const Link& opponent, float threshold, bool confine) {
    Body* o = as_body(opponent.get());
    if (!o || is_beaten(o, threshold)) {
        if (confine && o) confine_fighter(o, true);
        return 1;
    }
    if (wave.empty()) return 2;
    for (size_t i = 0; i < wave.size(); ++i) {
        Body* m = as_body(wave[i].get());
        if (!m) {
            wave.erase(wave.begin() + long(i));
            // Each drop ends the call, so a wave that has just lost its last member is reported as
            // 2 on the next one.
            return 0;
        }
        if (m->health < threshold) {
            defeat_reaction('o', m);
            release(m);
            if (is_a(m, FLOATER_CODE)) {
                Floater* fl = static_cast<Floater*>(m);
                // front() on an empty list is undefined, hence the test; only the first weapon is
                // dropped.
                if (!fl->m_weapons.empty()) fl->drop_blade(as_body(fl->m_weapons.front().get()));
            }
            wave.erase(wave.begin() + long(i));
            return 0;
        }
        // A shocked member leaves the wave but, unlike the other two cases, keeps its parts.
        if (m->m_shock > BEATEN_SHOCK) {
            defeat_reaction('o', m);
            wave.erase(wave.begin() + long(i));
            return 0;
        }
        if (is_a(m, FLOATER_CODE) && !has_weapon(m)) {
            defeat_reaction('o', m);
            release(m);
            wave.erase(wave.begin() + long(i));
            return 0;
        }
        attack(m, o, 100);
        if (confine) confine_fighter(m, true);
    }
    return 0;
}

bool attach_to_object(Node* creature, int64_t object_id, float dx, float dy) {
    // Any body hangs this way, not only a creature: the shop's shelves and the hammer hold weapons.
    Body* c = as_body(creature);
    if (object_id == 0 || !c) return false;
    Body* object = as_body(sg_find(object_id));
    if (!object) return false;
    const float a = object->angle();
    const float ca = std::cos(a), sa = std::sin(a);
    // Turns the offset with the object: (10, 0) on an object at 90 degrees becomes (0, 10).
    const Vec2 turned(dx * ca - dy * sa, dx * sa + dy * ca);
    const float r = c->mesh_radius();
    Vec2 p = object->position() + turned;
    // Added after the turn, so this shift runs along the world's y axis whatever the object's
    // angle.
    p.y += r + 2;
    // Old and new values are set alike, so the jump leaves no difference between them that could
    // pass for movement.
    c->position() = c->old_position() = p;
    c->angle() = c->old_angle() = -3.14159265358979f / 2;
    c->m_fxwidth = 5;
    c->m_fxwidth_opacity = 0.5f;
    // The joint takes the unturned offset, while the position above needed the turned one.
    object->create_joint(object, c, 2, r, 1.0f, 1.0f, dx, dy, 0, 0, 0, 0, 0.5f, 2, true, 1000000, false, "",
                         false);
    return true;
}

Body* add_part(Node* parent, float dx, float dy, float width, float height, float scale,
               const std::string& sprite, const std::string& glare_sprite, float ambient, float wheeling,
               float fx_width, float glare_extent) {
    Body* p = as_body(parent);
    if (!p) return nullptr;
    Body* part = new Body();
    // The offset is added in world axes; the parent's angle plays no part in it.
    part->set_shape(p->position().x + dx, p->position().y + dy, width, height, 50, 0, -1);
    if (!p->add(part, 0)) {
        // A part the parent refuses still belongs to this function, so it is deleted and null
        // returned.
        delete part;
        return nullptr;
    }
    part->m_meta = 12;
    part->set_active(2);
    part->m_owner.set(p);
    part->m_wheeling = wheeling;
    // The brightness given is relative to the parent's own at the time of the call.
    part->m_ambient = ambient + p->m_ambient;
    part->m_spritename = sprite;
    part->m_spritename_glare = glare_sprite;
    part->m_glare_ex = glare_extent;
    part->load();
    if (fx_width != 0) {
        part->m_fxwidth = fx_width;
        part->m_fxwidth_opacity = 0.7f;
    }
    if (scale != 1) {
        // Scaled only after load(), and only when there is a mesh; the scale fields are set in
        // either case.
        if (part->m_mesh) part->m_mesh->scale(scale, scale);
        part->m_scale_x = scale;
        part->m_scale_y = scale;
    }
    return part;
}

bool has_weapon(Node* machine) {
    // The kind is tested before the cast, so a body that is no floater reads as unarmed; callers
    // that judge defeat test the kind themselves.
    return is_a(machine, FLOATER_CODE) && !static_cast<Floater*>(machine)->m_weapons.empty();
}
