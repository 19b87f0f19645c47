// The hand of a player who plays KELETE and the end titles as the game asks, in pieces that the roads'
// runs and the whole campaign's run share: the companion's road (the tunnel's stand, the smog climb, the
// factory, the mill's robots), the road without him (the yard, the rift's shaft, the mill's rift), the
// duel at the mill's gate, the clockwork and the gears' hall, the last stand, the finale and the titles.
// Each piece is called once a frame with the frame's number; it pushes only what a player does through the
// harness's mouse and keys (player_hand.h) and reads the game's state.
#pragma once

#include "player_hand.h"
#include "pushed_fight.h"
#include "run_reads.h"
#include "scene_harness.h"
#include "stand_hand.h"

#include "actors/creature.h"
#include "actors/pc.h"
#include "core/link.h"
#include "core/players.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body.h"
#include "scenario/campaign/kelete.h"
#include "scene/sg.h"
#include "ui/dm.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// The place of the level object `id`; the origin without it.
inline Vec2 kelete_object_position(int64_t id) {
    const Body* b = g_sg ? as_body(g_sg->find(id)) : nullptr;
    return b ? b->position() : Vec2(0, 0);
}

// The hand on the companion's road, from the tunnel to the mill: it clicks the speech boxes on, flies
// the machine to the tunnel's meeting point, fights the tunnel's first wave and its stand (as set below),
// hovers high in each section of the smog climb while the section's copters are destroyed and flies out
// of it the way the arrow shows, destroys the living enemies of each fight and clicks the score screens
// on. `step` once a frame on the road's levels.
class CompanionRoadHand {
  public:
    // The first wave: each machine struck, then destroyed once the player's machine is its last attacker
    // (the kill the player's); without it the scene's fight is won for the hand.
    bool duel = false;
    // The wave and the stand held by diving only at machines busy with an ally, the machine waiting high
    // up over the tunnel's floor between its dives (StandHand); otherwise the stand is fought head on.
    bool stand_tactic = false;
    // A section of the climb whose copters the hand leaves be, hovering in it (-1: none).
    int hover_only = -1;

    // True in a frame of the section left be (`hover_only`) once its fight is on: the machine hovers and
    // nothing else is done.
    bool step(int frame) {
        const std::string level = g_current_level;
        const Script_ID* tunnel = record(353);
        const Script_ID* climb = record(352);
        bool hand_busy = false;
        if (level == "KELETE_entrance.seria" && tunnel && tunnel->m_state == 0) {
            if (tunnel->m_step == 2) {
                fly_to(kelete_object_position(kelete_entrance::MEETING_POINT), 100);
                hand_busy = true;
            } else if (tunnel->m_step == 3 && duel) {
                hand_busy = stand_tactic ? m_stand.step(frame) : m_duels.step(frame);
            } else if (tunnel->m_step == 4 && meter_shown()) {
                // The stand: the crowd pays for the machine's blows and most for the machines it destroys
                // itself (a reinforcement's worth, 100 to 300, is 5 to 15 of the meter's 30).
                if (!m_stand_from) {
                    m_stand_from = frame;
                    m_stand.gates({kelete_object_position(kelete_entrance::REINFORCEMENT_A),
                                   kelete_object_position(kelete_entrance::REINFORCEMENT_B)});
                }
                m_stand_to = frame;
                m_stand_reward = std::max(m_stand_reward, STAGE_REWARD);
                hand_busy = stand_tactic ? m_stand.step(frame)
                            : duel       ? m_duels.step(frame)
                                         : m_fists.step(frame);
                m_stand_reward = std::max(m_stand_reward, STAGE_REWARD);
            }
        } else if (level == "KELETE_tunnel.seria" && climb && climb->m_step == 3) {
            // The section's fight: the machine hovers high in the section, its weapon hanging free of the
            // floor, while the copters are destroyed.
            fly_to(SECTION_HOVER[std::clamp(INT1, 0, 2)], 60);
            hand_busy = true;
            if (INT1 == hover_only) return true;
            if (frame % 30 == 0) win_fight();
        } else if (level == "KELETE_tunnel.seria" && climb && climb->m_step == 4) {
            // Out of the section the way the arrow shows: left out of the first, risen first high above
            // the second's floor so that the weapon hanging under the machine clears the floor's end; up
            // out of the second beside the third's ledge.
            const Body* machine = as_body(player_creature());
            const bool low = machine && machine->position().y > 2250;
            fly_to(INT1 == 0 ? (low ? Vec2(1150, 2150) : Vec2(650, 2150)) : Vec2(50, 1350), 40);
            hand_busy = true;
        }
        if (!hand_busy && frame % 25 == 0) SceneHarness::click();
        if (frame % 30 == 0 && !hand_busy) win_fight();
        return false;
    }

    // The stand's first and last frame, the crowd's reward in it at its highest, and the machines the
    // stand's hand destroyed.
    int stand_from() const { return m_stand_from; }
    int stand_to() const { return m_stand_to; }
    float stand_reward() const { return m_stand_reward; }
    int stand_won() const { return m_stand.won(); }

    // Where the machine waits in the air during each section's fight.
    static inline const Vec2 SECTION_HOVER[3] = {Vec2(1300, 2900), Vec2(100, 2100), Vec2(100, 900)};

  private:
    FightingHand m_fists;
    DuellingHand m_duels;
    StandHand m_stand{&LIST6, Vec2(-1400, -500), Vec2(1400, -300)};
    float m_stand_reward = 0;
    int m_stand_from = 0, m_stand_to = 0;
};

// The scene of the level played on the road without the companion (the yard 300, the rift's shaft 310,
// the mill's rift 330) and its record; 0 and null elsewhere.
inline std::pair<int, Script_ID*> rift_road_playing() {
    for (const auto& [level, scene] : {std::pair<const char*, int>{"KELETE_yard.seria", 300},
                                       {"KELETE_rift.seria", 310},
                                       {"KELETE_rift2.seria", 330}})
        if (g_current_level == level) return {scene, record(scene)};
    return {0, nullptr};
}

// The hand on the road without the companion, from the yard to the mill: lines and score screens
// clicked on; in a fight the enemies the scene brought on against the player (its wave lists: the yard's
// machines, the shaft's section, the mill's vehicles and cannons) destroyed; in the shaft, once a section
// is cleared, the machine flown up past the old bound. `step` once a frame; the enemies beaten.
class RiftRoadHand {
  public:
    int step(int frame) {
        const auto [scene, r] = rift_road_playing();
        if (!r) return 0;
        if (STATE >= 5 && STATE <= 9) {
            if (frame % 30 == 0) SceneHarness::click();
            return 0;
        }
        const bool fighting =
            players_free() && ((scene == 300 && r->m_step >= 3) || (scene == 310 && r->m_step == 3) ||
                               (scene == 330 && r->m_step == 2));
        if (fighting) return frame % 20 == 0 ? beat_scene_foes(scene) : 0;
        if (scene == 310 && r->m_step == 4 && players_free()) {
            fly_to(Vec2(0, FLOAT3 - 150));
            return 0;
        }
        if (frame % 25 == 0) SceneHarness::click();
        return 0;
    }

  private:
    static int beat_scene_foes(int scene) {
        std::vector<Creature*> foes;
        for (const std::vector<Link>* list : {&LIST6, &LIST10, &LIST5}) {
            if ((scene == 300 && list != &LIST6) || (scene == 310 && list != &LIST10) ||
                (scene == 330 && list == &LIST10))
                continue;
            for (const Link& l : *list)
                if (Creature* c = as_creature(l.get()); c && c->health > 0 && !is_player_machine(c))
                    foes.push_back(c);
        }
        for (Creature* c : foes) c->destroy();
        return int(foes.size()) + win_fight();
    }
};

// The duel at the mill's gate (315), where the roads meet: lines and score screen clicked on, the robot
// beaten once the machine is let go. `step` once a frame; the opponents beaten.
inline int gate_duel_step(int frame) {
    if (frame % 25 == 0) SceneHarness::click();
    return frame % 30 == 0 && players_free() ? win_duel() : 0;
}

// A stand held against what comes (the clockwork 320, the gears' hall 345): the caption, lines and score
// screen clicked on, the enemies destroyed as they come once the machine is let go. `step` once a frame;
// the enemies beaten.
inline int held_stand_step(int frame) {
    if (frame % 25 == 0) SceneHarness::click();
    return frame % 10 == 0 && players_free() ? win_fight() : 0;
}

// The last stand on the turning world (346): held as above, the machine kept in the air above its post:
// resting on the turning world it would be rubbed hot by it as the world turns faster and faster.
inline int last_stand_step(int frame) {
    const int beaten = held_stand_step(frame);
    if (g_current_level == "KELETE_clock3.seria" && players_free())
        if (const Body* machine = as_body(player_creature()))
            if (const Body* post = as_body(LIST9.empty() ? nullptr : LIST9[0].get()))
                fly_toward(machine, post->position() + Vec2(0, -40));
    return beaten;
}

// The finale (350) and the titles: the boss's question answered by the road's button (`yes`), every
// other line and box clicked on, the living enemies destroyed once the fight is the player's; the titles'
// lines clicked on. `step` once a frame; the enemies beaten.
class FinaleHand {
  public:
    explicit FinaleHand(bool yes) : m_yes(yes) {}
    int step(int frame) {
        if (g_current_level != "KELETE_finitae.seria") {
            if (frame % 25 == 0) SceneHarness::click();
            return 0;
        }
        // The boss's question is its speech's last line.
        if (question_up()) {
            if (frame % 10 == 0) answer_shown(m_yes);
        } else if (frame % 25 == 0) {
            SceneHarness::click();
        }
        return frame % 30 == 0 && players_free() ? win_fight() : 0;
    }
    static bool question_up() {
        DM* dm = DM::instance();
        const Dialog* speech = dm ? dm->get_dialog(78) : nullptr;
        return speech && speech->m_line >= 61;
    }

  private:
    bool m_yes;
};

// The hand in KELETE and the titles, each level by its piece above: the companion's road with the stand's
// tactic; the finale's question answered `finale_yes`. `step` once a frame on a KELETE or titles level.
class KeleteHand {
  public:
    explicit KeleteHand(bool finale_yes) : m_finale(finale_yes) {
        m_companion.duel = true;
        m_companion.stand_tactic = true;
    }
    void step(int frame) {
        const std::string level = g_current_level;
        if (level == "KELETE_entrance.seria" || level == "KELETE_tunnel.seria" ||
            level == "KELETE_firewall.seria" || level == "KELETE_fabrica.seria")
            m_companion.step(frame);
        else if (rift_road_playing().first)
            m_rift.step(frame);
        else if (level == "KELETE_mill.seria")
            gate_duel_step(frame);
        else if (level == "KELETE_gate.seria" || level == "KELETE_clock2.seria")
            held_stand_step(frame);
        else if (level == "KELETE_clock3.seria")
            last_stand_step(frame);
        else
            m_finale.step(frame);
    }

  private:
    CompanionRoadHand m_companion;
    RiftRoadHand m_rift;
    FinaleHand m_finale;
};

} // namespace test_support
