/*
 * Turns fight events into feedback: emoticons, crowd rewards, commentator lines, barks, slow
 * motion and the stage's counters. react() picks the branch by event code, and the roles of its
 * two nodes change with that code, so the PC who earns the credit may be a, b or the owner of
 * either. Except for kills, feedback must pass reaction_cooldown, whose times are shared by all
 * fighters, so a burst of contacts is answered once a second per slot. The order of the tests
 * matters, because passing the gate uses it up even if a later test rejects the event.
 */
#include "ui/reactions.h"

#include "actors/barks.h"
#include "actors/floater.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "core/config.h"
#include "core/stage.h"
#include "physics/body_random.h"
#include "platform/clock.h"
#include "scene/render_state.h"
#include "scene/sg.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"
#include "ui/barks.h"
#include "ui/commentator.h"

#include <algorithm>

namespace {

// The last time each letter passed its gate (slot 26 for every other code); the whole run's.
double g_reaction_times[27];
// Separate flags mark slots that have not been used yet, so an event in the clock's first second
// still passes.
bool g_reaction_times_set[27];

// The stage's counters, in the order of the profile's statistics.
enum Counter {
    // The values index STAGE_STATS directly through count(), so renumbering them would credit the
    // wrong statistic.
    FUNS = 0,
    SMASHES = 1,
    PERFECTS = 2,
    OVERKILLS = 3,
    AVOIDS = 4,
    DESHONORS = 5,
    SHOOTS = 6,
    KILLED_HUMANS = 7,
    KILLED_VORGALS = 8, // the score screen's "killed machines"
    KILLED_BEASTS = 9,
    DEFEATS = 10, // the score screen's "defeated"
};

void count(Counter c, int n = 1) {
    STAGE_STATS[c] += n;
}

Node* owner_of(Node* n) {
    return n ? n->m_owner.get() : nullptr;
}

PC* as_pc(Node* n) {
    return is_a(n, PC_CODE) ? static_cast<PC*>(n) : nullptr;
}

NPC* as_npc(Node* n) {
    return is_a(n, NPC_CODE) ? static_cast<NPC*>(n) : nullptr;
}

// Does nothing until a crowd_reward hook is installed; a negative amount is passed through, as
// when a PC is hit.
void reward(int kind, float amount, Node* creature) {
    if (g_fight_hooks.crowd_reward) g_fight_hooks.crowd_reward(kind, amount, as_body(creature));
}

void emoticon(Node* n, int code) {
    if (PC* pc = as_pc(n)) pc->push_emoticon(code);
}

void bark_at(Node* n, int kind, float volume) {
    if (Creature* c = as_creature(n)) bark_creature(c, kind, volume);
}

// A creature that the player drives (m_ai false): a hit on it never slows the game.
bool is_player_creature(Node* n) {
    Creature* c = as_creature(n);
    return c && !c->m_ai;
}

// False when the attacker is not a creature, so callers then treat the hit as hostile.
bool friendly(Node* attacker, Node* victim) {
    Creature* c = as_creature(attacker);
    return c && c->is_friendly_fire(as_body(victim));
}

// Slow motion starts only from normal speed, so a blow in slow motion or in its return changes nothing.
void start_slowmo(float seconds) {
    if (!GAME_SLOMO || CORE_TIMEWRAP != 1.0f) return;
    CORE_TIMEWRAP = 0.3f;
    g_slowmo_timer = seconds;
}

// Here a is the striking part, credited to its owner, and b is the body struck. A part without an
// owner only makes the struck body's owner cry out.
void react_hit(Node* a, Node* b, float amount) {
    Body* hit = as_body(b);
    if (!hit) return;
    // Light bodies score higher for the same blow. With amount 100 and mass 24999 the bracket is 1
    // + 0.25, so v is 18.75 and earns emoticon 26.
    float v = amount * 0.15f * (40000 / (hit->m_mass + 1 + 15000) + 0.25f);
    Node* P = owner_of(a);
    if (!P) {
        if (reaction_cooldown('y')) bark_at(owner_of(b), BARK_OH, amount * 0.5f);
        return;
    }
    if (PC* pc = as_pc(P)) {
        if (!reaction_cooldown('b')) return;
        bark_at(owner_of(b), BARK_OH, 75.0f);
        if (pc->m_weapons.empty()) v *= 1.5f;
        if (!friendly(pc, b) && v > 0) {
            if (v > 27)
                emoticon(pc, 8);
            else if (v > 18)
                emoticon(pc, 26);
            reward(0, v, pc);
            if (v > 6) commentator_say(v > 27 ? 190 : 189);
            // One huge impact would otherwise slow the game for minutes.
            if (v > 27 && !pc->m_ai && !is_player_creature(owner_of(b)))
                start_slowmo(std::min(v / 7, MOST_HIT_SLOWMO));
        }
        // Tests the struck body itself, not its owner, so a hit on something an NPC merely owns is
        // not counted as a smash.
        NPC* npc = as_npc(b);
        if (npc && !(npc->m_type & 0x100)) {
            count(SMASHES);
            if (npc->m_weapons.empty() && npc->m_disarm_timer > 1.0f) {
                reward(1, npc->m_shock > 5 ? 2.0f : 1.0f, pc);
                commentator_say(196);
            }
        }
        return;
    }
    // Reached when the striker's owner is not a PC. Above 10 the crowd reward is negative and the
    // NPC striker laughs.
    if (PC* victim = as_pc(b)) {
        if (!reaction_cooldown('z')) return;
        if (v > 10) {
            reward(0, -v, victim);
            commentator_say(191);
            if (NPC* npc = as_npc(owner_of(a))) npc->laugh_at(victim);
            count(FUNS);
        }
    }
}

// Here b must be a weapon owned by a creature, and a must itself be the PC to earn credit. The
// item is destroyed or dropped whoever struck it.
void react_knock_out(Node* a, Node* b, float amount) {
    Creature* V = as_creature(owner_of(b));
    if (!V || !is_a(b, WEAPON_CODE)) return;
    Weapon* item = static_cast<Weapon*>(b);
    PC* W = as_pc(a);
    const bool plate = item->m_type == 0x20;
    // A level 4 owner holds on up to 175, or 235 with ENV_EXTERNAL; being down cuts 175 to 43.75.
    // A plate uses its own m_overkill instead of the level.
    float threshold =
        plate ? item->m_overkill * 100 : 25 * V->get_level() + (ENV_EXTERNAL ? 60.0f : 0.0f) + 75;
    if (V->is_down()) threshold *= 0.25f;
    // The strength test comes first so that weak blows do not use up the cooldown.
    if (!(amount > threshold) || !reaction_cooldown('e')) return;
    if (plate) {
        item->destroy();
        if (!W) return;
        emoticon(W, 12);
        commentator_say(197);
    } else {
        Floater* f = as_floater(V);
        if (f) {
            f->drop(item);
            f->m_disarm_timer = 0;
        }
        if (!W) return;
        if (f) commentator_say(198);
        if (!W->is_friendly_fire(V)) {
            emoticon(W, 10);
            if (!is_player_creature(V) && random_float(0, 1) > 0.5f) start_slowmo(3.0f);
        }
    }
    if (W && !W->is_friendly_fire(V)) {
        reward(0, amount * 0.5f, W);
        bark_at(V, BARK_HEY, 100.0f);
        count(OVERKILLS);
    }
}

void react_attack_shout(Node* a) {
    Floater* f = as_floater(a);
    SX* sx = SX::instance();
    if (!f || !sx) return;
    const std::string name = sx->pick_variant(f->m_voice + "_attack_01");
    sx->play_at(8, name.c_str(), f, f->m_volume * 100, 1.0f, nullptr, &f->m_tembr, &g_effect_volume, false,
                false);
}

// Here a is the victim and b the killer or something the killer owns. Counters and emoticons need
// an AI-driven creature, while the score reward and the comment follow for any victim that is not
// friendly.
void react_kill(Node* a, Node* b) {
    Node* K = owner_of(b) ? owner_of(b) : b;
    PC* pc = as_pc(K);
    if (!pc || pc->is_friendly_fire(as_body(a))) return;
    Creature* victim = as_creature(a);
    if (victim && victim->m_ai) {
        // The type bit is tested before the class, so a victim carrying it is counted here even if
        // it is also a floater or human.
        if (victim->m_type & 0x100) {
            emoticon(pc, 20);
            count(KILLED_VORGALS);
        } else if (!is_a(victim, FLOATER_CODE) && !is_a(victim, HUMAN_CODE)) {
            emoticon(pc, 22);
            count(KILLED_BEASTS);
        } else {
            emoticon(pc, 0);
            count(KILLED_HUMANS);
            NPC* npc = as_npc(victim);
            if (npc && npc->m_weapons.empty()) reward(1, npc->m_mantype != 0 ? 1.0f : 4.0f, pc);
        }
    }
    Body* body = as_body(a);
    reward(0, body ? float(body->m_scores) : 0.0f, pc);
    commentator_say(194);
}

void react_cut(Node* a, Node* b, float amount) {
    PC* pc = as_pc(a);
    if (!pc || !reaction_cooldown('n') || pc->is_friendly_fire(as_body(b))) return;
    // An amount of 5 gives emoticon 6, a reward of 75 and about 3.3 seconds of slow motion;
    // anything above 6 counts as 6.
    const float c = std::clamp(amount, 0.0f, 6.0f);
    emoticon(pc, c > 4 ? 6 : 24);
    reward(0, c * 15, pc);
    commentator_say(c > 4 ? 193 : 189);
    if (!pc->m_ai && !is_player_creature(b) && c > 4) start_slowmo(c * 2 / 3);
    // Adds the size of the cut rather than one per cut, and truncates each time: 10 and a cut of
    // 2.7 give 12, and a cut below 1 adds nothing.
    if (as_npc(b)) STAGE_STATS[PERFECTS] = int(float(STAGE_STATS[PERFECTS]) + c);
}

} // namespace

// Not a pure query: a true result stamps the slot and closes it for a second. A refused call
// leaves the stamp alone, so repeated attempts do not prolong the wait.
bool reaction_cooldown(int code) {
    const int slot = code >= 'a' && code <= 'z' ? code - 'a' : 26;
    const double now = double(clock_millis()) * 0.001;
    if (g_reaction_times_set[slot] && now - g_reaction_times[slot] < 1.0) return false;
    g_reaction_times[slot] = now;
    g_reaction_times_set[slot] = true;
    return true;
}

// Clearing the flags is enough, since a stored time is ignored while its flag is false.
void reset_reaction_cooldowns() {
    std::fill(std::begin(g_reaction_times_set), std::end(g_reaction_times_set), false);
}

// Both nodes are required even for codes that use only one, such as 'j'.
void react(int code, Node* a, Node* b, float amount, float extra) {
    if (!a || !b) return;
    switch (code) {
    case 0:
        react_hit(a, b, amount);
        return;
    case 'e':
        react_knock_out(a, b, amount);
        return;
    case 'f':
        if (PC* pc = as_pc(a); pc && reaction_cooldown('f')) {
            reward(0, 5.0f, pc);
            count(AVOIDS);
        }
        return;
    case 'g':
        if (PC* pc = as_pc(a); pc && reaction_cooldown('g')) {
            emoticon(pc, amount > 2 ? 14 : 28);
            if (!pc->is_friendly_fire(as_body(b))) {
                reward(0, amount * 20, pc);
                commentator_say(190);
            }
        }
        return;
    case 'j':
        if (reaction_cooldown('j')) react_attack_shout(a);
        return;
    case 'k':
        react_kill(a, b);
        return;
    case 'n':
        react_cut(a, b, amount);
        return;
    case 'o':
    case 'p':
        // The credited PC is b here, unlike the neighbouring cases, and 'o' and 'p' each have
        // their own cooldown slot.
        if (PC* pc = as_pc(b); pc && reaction_cooldown(code)) {
            emoticon(pc, code == 'o' ? 2 : 4);
            reward(0, amount, pc);
            commentator_say(195);
            count(DEFEATS);
        }
        return;
    case 'q':
        if (PC* pc = as_pc(a);
            pc && amount > 20 && reaction_cooldown('q') && !pc->is_friendly_fire(as_body(b))) {
            emoticon(pc, amount > 40 ? 16 : 34);
            reward(0, amount, pc);
            commentator_say(amount > 40 ? 192 : 189);
            count(SHOOTS);
        }
        return;
    case 's':
        if (!reaction_cooldown('s')) return;
        if (PC* pc = as_pc(a)) {
            // The codes run from 36 to 42, or 44 to 50 when extra is 2: an amount of 2.5 gives 39,
            // or 47. Only the emoticon uses the clamped amount; the reward takes it unclamped.
            const int e = int(std::clamp(amount, 1.0f, 4.0f) * 2 + 34) + (extra == 2.0f ? 8 : 0);
            emoticon(pc, e);
            reward(0, amount * 160, pc);
        } else {
            bark_at(a, BARK_HA, 100.0f);
            reward(0, amount * 40, a);
        }
        commentator_say(189);
        return;
    default:
        return;
    }
}
