/*
 * Works on lists of links to fighters, which the caller owns and passes in on each call. Healing,
 * confining and returning strays first prune the list, without a reaction or a count.
 * drop_defeated does not prune: it finds the gone and the beaten itself, and only its drops raise
 * STAGE_DROPPED here, a counter kept in g_scenario_level. Its result tells the caller whether the
 * fight goes on.
 */
#include "scenario/fight_steps.h"

#include "actors/creature.h"
#include "core/kernel.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scenario/arena.h"
#include "scenario/stage.h"
#include "ui/reactions.h"

#include <algorithm>

int& STAGE_DROPPED = g_scenario_level.dropped;

namespace {

// Drops the links without a target and those to twins or dying bodies.
void prune(std::vector<Link>& links) {
    links.erase(std::remove_if(links.begin(), links.end(),
                               [](const Link& l) {
                                   Node* target = l.get();
                                   if (!target) return true;
                                   Body* b = as_body(target);
                                   return b && b->m_fx_host_state != 0;
                               }),
                links.end());
}

// The erase shifts later entries down, so index i no longer means the same fighter; drop_defeated
// therefore returns soon after each drop.
void drop(std::vector<Link>& fighters, size_t i) {
    fighters.erase(fighters.begin() + long(i));
    ++STAGE_DROPPED;
}

bool silent(Body* fighter) {
    Creature* c = dynamic_cast<Creature*>(fighter);
    return c && (c->m_type & 0x100);
}

} // namespace

bool drop_defeated(std::vector<Link>& fighters, bool confine, bool kill_outside) {
    // Tested before any drop, so a last fighter is never removed, and the call that goes from two
    // to one still returns true.
    if (fighters.size() < 2) return false;
    for (size_t i = 0; i < fighters.size(); ++i) {
        Body* f = as_body(fighters[i].get());
        if (!f || !f->m_owner.get()) {
            drop(fighters, i);
            return true;
        }
        if (f->is_critically_shocked() || f->health == 0) {
            drop(fighters, i);
            if (!silent(f)) react('p', f, f->m_attacker.get(), float(f->m_scores), 0);
            return true;
        }
        Creature* c = dynamic_cast<Creature*>(f);
        if (c && c->attack_phase == 7 && !is_in_arena(f, true)) {
            drop(fighters, i);
            if (!silent(f)) react('o', f, f->m_attacker.get(), float(f->m_scores), 0);
            f->kill_connected(true);
            sg_kill(f);
            return true;
        }
        if (kill_outside && !is_in_arena(f, false)) {
            sg_kill(f);
            return true;
        }
        // A drop or kill ends the call, so fighters later in the list are not confined until a
        // later call reaches them.
        if (confine) confine_fighter(f, true);
    }
    return true;
}

// The gain shrinks toward full health: at half health, with rate 1 and a frame of 0.5, it is 2 *
// 0.5 * 1 * 0.5 = 0.5.
void regen_fighters(std::vector<Link>& fighters, float rate) {
    prune(fighters);
    for (const Link& l : fighters)
        if (Body* b = as_body(l.get()))
            b->set_health(b->health + 2 * g_game_dt * rate * (1 - b->health_fraction(b->health)));
}

void confine_fighters(std::vector<Link>& fighters, bool margin) {
    prune(fighters);
    for (const Link& l : fighters) confine_fighter(l.get(), margin);
}

void return_strays(std::vector<Link>& fighters, std::vector<Link>& anchors, int value) {
    prune(fighters);
    prune(anchors);
    if (anchors.empty()) return;
    for (const Link& l : fighters) return_stray(l.get(), anchors, value);
}

Body* stand_with_players(Node* fighter) {
    Body* b = as_body(fighter);
    if (b) b->m_belongs = PLAYERS_FACTION;
    return b;
}
