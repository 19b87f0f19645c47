// The hand of a player who plays the campaign as the game asks, in pieces that a road's run and the whole
// campaign's run share: a new game made from the menu, and the hands of GAIAR's road and of MELKA's first
// half. Each piece is called once a frame with the frame's number; it pushes only what a player does
// through the harness's mouse and keys (player_hand.h) and reads the game's state.
#pragma once

#include "player_hand.h"
#include "post_hand.h"
#include "pushed_input.h"
#include "run_reads.h"
#include "scene_harness.h"

#include "actors/pc.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/campaign/kadish.h"
#include "scenario/campaign/melka.h"
#include "scene/sg.h"
#include "ui/menus.h"

#include <string>

namespace test_support {

// A new game in the first slot, by the hand: the mouse joined, the campaign's mode picked, the slot's
// new game clicked, a name typed and Enter, then the card's continue. `step` once a frame; true from the
// frame of the continue's click on.
class NewGame {
  public:
    explicit NewGame(std::string name = "Ilmar") : m_name(std::move(name)) {}
    bool step(int frame) {
        switch (m_phase) {
        case 0:
            if (m_joiner.step()) next(frame);
            return false;
        case 1:
            if (GAME_MODE != 0) {
                if (frame % 4 == 0)
                    click_widget("MENUE_MODE", [](const Button& b) { return b.m_action == 1; });
            } else if (point_at(g_slot_links[0][3].get())) {
                engine_mouse().click(1);
                next(frame);
            }
            return false;
        case 2:
            if (frame - m_at == 30) {
                type_text(m_name);
                press_key(VK_ENTER);
                next(frame);
            }
            return false;
        case 3:
            if (frame - m_at > 10 && point_at(g_slot_links[0][0].get())) {
                engine_mouse().click(1);
                next(frame);
            }
            return false;
        default:
            return true;
        }
    }
    static constexpr int VK_ENTER = 0x0D;

  private:
    void next(int frame) {
        ++m_phase;
        m_at = frame;
    }
    std::string m_name;
    int m_phase = 0, m_at = 0;
    Joiner m_joiner;
};

// The first profile's record of the level now played (by its NAME), as the game runs it.
inline Script_ID* running_record() {
    PM* pm = PM::instance();
    Profile* p = pm ? pm->get_profile(0) : nullptr;
    if (!p) return nullptr;
    const std::string level = g_current_level;
    for (Script_ID* r : p->m_scripts)
        if (r && r->NAME + ".seria" == level) return r;
    return nullptr;
}

// The hand on GAIAR's road, from the intro to the burned town: it clicks the speech boxes and the score
// screens on, beats the companion in the meadow's sparring and duel, destroys the living enemies of each
// fight, flies the machine at the attackers and strikes while the crowd's meter is up (the crowd pays for
// the player's own blows; at the burned post by the post's own hand, post_hand.h), and takes the
// crossroad's way to `way`. `step` once a frame.
class GaiarHand {
  public:
    explicit GaiarHand(std::string way) : m_way(std::move(way)) {}
    void step(int frame) {
        if (frame % 25 == 0) SceneHarness::click();
        const Script_ID* post = running_record();
        post = post && post->ID == 205 && post->m_state == 1 ? post : nullptr;
        if (post && meter_shown()) {
            if (players_free()) m_post.step(frame);
        } else if (post && post->m_step == 3) {
            // The meter is full: the attackers withdraw, and the worm boss, which heads for the post, and
            // any attacker still near are destroyed once clear of the machine, all that is left once home.
            if (const bool home = m_post.home(); frame % 30 == 0)
                home ? void(win_fight()) : m_post.finish_clear();
        } else if (meter_shown()) {
            if (players_free()) m_fight.step(frame);
        } else if (frame % 30 == 0 && players_free()) {
            win_fight();
            // The meadow's sparring and duel: the companion is the one to beat.
            if (const Script_ID* r = running_record();
                r && r->ID == 206 &&
                ((r->m_state == 0 && r->m_step == 4) || (r->m_state == 1 && r->m_step == 2)))
                win_duel();
        }
        if (!m_chose && CROSSROAD_STEP == 1 && choose_way(m_way)) m_chose = true;
    }
    // Whether the crossroad was met and its way picked.
    bool chose() const { return m_chose; }

  private:
    std::string m_way;
    bool m_chose = false;
    FightingHand m_fight;
    PostHand m_post;
};

// The hand in one of MELKA's pits (the record of `scene`): it says yes to what is asked, clicks the lines
// and the score screen on; in a fight it strikes down each enemy that comes within `reach` of its machine,
// and wins the fight once it has been let go for `wait` frames (the coin fight pays for each second held,
// and its scum come at the tethered machine one by one). `step` once a frame; the enemies beaten.
class PitHand {
  public:
    PitHand(int scene, int wait, float reach = 0) : m_scene(scene), m_wait(wait), m_reach(reach) {}
    int scene() const { return m_scene; }
    int step(int frame) {
        const Script_ID* r = record(m_scene);
        if (!r) return 0;
        if (frame % 5 == 0) answer_shown(true);
        if (STATE >= 5 && STATE <= 9 && frame % 30 == 0) SceneHarness::click();
        if (r->m_step != 2 || !players_free()) {
            m_fight_since = 0;
            return 0;
        }
        if (!m_fight_since) m_fight_since = frame;
        if (frame - m_fight_since >= m_wait) return win_fight();
        // Until then the hand strikes down each enemy that comes within reach of its machine.
        const Body* machine = as_body(player_creature());
        int beaten = 0;
        for (Creature* c : living_enemies())
            if (machine && (c->position() - machine->position()).length() < m_reach) {
                c->destroy();
                ++beaten;
            }
        return beaten;
    }

  private:
    int m_scene, m_wait;
    float m_reach;
    int m_fight_since = 0; // the frame the running fight began
};

// The coin pit's hand: the coin fight held for ten seconds, the scum that come within reach struck down.
inline PitHand coin_pit_hand() {
    return PitHand(221, 600, 160);
}

// The hand in MELKA's first half, from the bazaar to its farewell: at the hub it flies to the guide and
// says yes at the exit sign; the dusk terrace's question gets the answer `yes`; elsewhere it clicks the
// speech boxes and the score screens on and destroys the living enemies of each fight (the coin pit is
// played by its own hand); at the farewell's
// crossroad it takes the way to `way`. `step` once a frame.
class MelkaHand {
  public:
    MelkaHand(bool yes, std::string way) : m_yes(yes), m_way(std::move(way)) {}
    void step(int frame) {
        const std::string level = g_current_level;
        const Script_ID* hub = record(200);
        const bool at_the_hub = (level == "MELKA_bazaar.seria" || level == "MELKA_training.seria") && hub &&
                                hub->m_state >= 1 && hub->m_state <= 4 && hub->m_step == 3;
        if (at_the_hub) {
            if (fly_to(guide_position() + Vec2(0, -40), 40) && frame % 10 == 0) answer_shown(true);
        } else if (level == "MELKA_training_humid.seria") {
            if (frame % 10 == 0) answer_shown(m_yes);
        } else if (level == "MELKA_pit3.seria") {
            m_coin_pit.step(frame);
            return;
        } else if (frame % 25 == 0) {
            SceneHarness::click();
        }
        if (frame % 30 == 0 && players_free() && !at_the_hub) win_fight();
        if (!m_chose && CROSSROAD_STEP == 1 && choose_way(m_way)) m_chose = true;
    }
    bool chose() const { return m_chose; }

  private:
    static Vec2 guide_position() {
        const Body* b = g_sg ? as_body(g_sg->find(melka_bazaar::GUIDE)) : nullptr;
        return b ? b->position() : Vec2(0, 0);
    }
    bool m_yes = true;
    std::string m_way;
    bool m_chose = false;
    PitHand m_coin_pit = coin_pit_hand();
};

// The hand at KADISH's throwing contest (the field, record 230): once the machine is let go, it swings
// the mace through the nearest standing target, to a point before it, then across it just above its
// top, back and forth; otherwise it clicks the lines and the score screen on. `step` once a frame.
class ThrowingHand {
  public:
    void step(int frame) {
        if (STATE >= 5 && STATE <= 9 && frame % 30 == 0) SceneHarness::click();
        const Script_ID* r = record(230);
        if (!r) return;
        if (r->m_state == 1 && r->m_step == 2 && players_free()) {
            if (const Body* target = nearest_target()) {
                const Vec2 t = target->position();
                const Vec2 from = t + Vec2(m_swing_back ? 160.0f : -160.0f, -50);
                const Vec2 to = t + Vec2(m_swing_back ? -160.0f : 160.0f, -50);
                if (!m_swinging) {
                    if (fly_to(from, 30)) m_swinging = true;
                } else if (fly_to(to, 30)) {
                    m_swinging = false;
                    m_swing_back = !m_swing_back;
                }
            }
        } else if (frame % 25 == 0) {
            SceneHarness::click();
        }
    }

  private:
    // The nearest standing target, as the player sees them.
    static const Body* nearest_target() {
        const Body* machine = as_body(player_creature());
        const Body* best = nullptr;
        for (int64_t id : throwing_field::TARGETS) {
            const Body* b = g_sg ? as_body(g_sg->find(id)) : nullptr;
            if (!b || !machine || b->m_fx_host_state != 0) continue;
            if (!best || (b->position() - machine->position()).length() <
                             (best->position() - machine->position()).length())
                best = b;
        }
        return best;
    }
    bool m_swinging = false, m_swing_back = false;
};

// The hand at GAIAR's worm escort and the sophit's night that follows it: in the escort's runs the machine
// keeps behind the worm and above it, where the swarm comes down, and the furies are beaten where what
// falls of them hurts no one of the escort; at night, once the talk is over, the machine is flown to the
// rider before the night falls, and in the fight the sophit is beaten. Every line and box is clicked on,
// the score screen's board once it has counted. `step` once a frame on either level.
class EscortHand {
  public:
    void step(int frame) {
        const bool escort = g_current_level == "GAIAR_escort.seria";
        const Script_ID* r = record(escort ? 204 : 207);
        if (!r) return;
        if (frame % 20 == 0) answer_shown(true);
        if (STATE == 9 && frame % 30 == 0) SceneHarness::click();
        if (escort) {
            const bool running = (r->m_state == 1 && r->m_step == 3) || (r->m_state == 2 && r->m_step == 4);
            const Body* worm = as_body(LIST13.empty() ? nullptr : LIST13.front().get());
            if (running && worm) fly_toward(as_body(player_creature()), worm->position() + GUARD_POST);
            if (running && frame % 2 == 0) m_furies += beat_furies_clear_of_the_worm();
            return;
        }
        const PC* pc = dynamic_cast<const PC*>(player_creature());
        const Body* rider = as_body(LIST5.size() > 5 ? LIST5[5].get() : nullptr);
        if (r->m_state == 0 && r->m_step == 5 && pc && rider) {
            fly_toward(pc, rider->position() + Vec2(0, -120));
            m_flown = true;
        }
        // The scene's orders take the machine to the rider; in the fight the sophit is beaten.
        if (r->m_state == 2 && r->m_step == 5 && frame % 60 == 0) m_sophits += beat_the_hostile();
    }
    int furies_beaten() const { return m_furies; }
    int sophits_beaten() const { return m_sophits; }
    bool flown_to_rider() const { return m_flown; }

  private:
    // The hand beats what attacks: every living creature hostile to the player's machine is struck down.
    // (The figures of the night's talk stand in the scene's cast, which win_fight takes for foes; they are
    // no enemies of the player's.)
    static int beat_the_hostile() {
        Body* player = as_body(player_creature());
        if (!player || !g_sg) return 0;
        std::vector<Creature*> foes;
        for (Node* n : g_sg->world()->m_children)
            if (Creature* c = as_creature(n); c && c->health > 0 && c != player && player->relation(c) < -50)
                foes.push_back(c);
        for (Creature* c : foes) c->destroy();
        return int(foes.size());
    }

    // How far a fury is from the rider and the player when beaten, at most how far it has still to come, and
    // the nearness at which a fury2 is beaten wherever the escort is.
    static constexpr float CLEAR = 700, COMING = 1400, AT_THE_RIDER = 200;
    // The fury2s that come at the player's machine are beaten before they reach it (its 5 health go in a few
    // blows of their sharp hind wings).
    static constexpr float AT_THE_PLAYER = 400;
    // How far behind the rider (the worm crawls toward lower x) a fury must be to be beaten clear of the
    // escort, and how much further for each unit it flies above the rider: what falls of a fury beaten
    // high up comes down on the way the worm crawls, and the wreck of one beaten above the rider fell on
    // it and killed it at once.
    static constexpr float BEHIND = 100, DRIFT = 0.5f;

    // The swarm beaten where its end hurts no one of the escort. What falls of a beaten fury lies on the
    // plain, and the worm drags its rider over whatever lies ahead of it (a fury2's sharp hind wing, a
    // fury3's wing that goes off when it is struck again, its blast reaching every body, the harder the
    // nearer): so a fury clear of the rider and of the player's machine is beaten only behind the worm, a
    // fury2 as it comes, a fury3 as soon as it is there (one left to come goes off at the worm). A fury2 is
    // also beaten once it is at the rider or at the player's machine, wherever it is. Each one beaten is
    // replaced by the swarm's next, so the hand does not beat them as fast as it can.
    static int beat_furies_clear_of_the_worm() {
        Body* rider = as_body(LIST5.empty() ? nullptr : LIST5.front().get());
        Body* player = as_body(player_creature());
        if (!rider) return 0;
        std::vector<Creature*> beaten;
        for (Creature* c : living_enemies()) {
            const float to_rider = (c->position() - rider->position()).length();
            const float to_player = player ? (c->position() - player->position()).length() : 1e9f;
            const bool blasts = c->m_arm == 0; // a fury3: it has no gun
            const bool close = to_rider < AT_THE_RIDER || to_player < AT_THE_PLAYER;
            const bool clear = to_rider > CLEAR && to_player > CLEAR;
            const float height = std::max(0.0f, rider->position().y - c->position().y);
            const bool behind = c->position().x > rider->position().x + BEHIND + DRIFT * height;
            if (blasts ? clear && behind : (behind && clear && to_rider < COMING) || close)
                beaten.push_back(c);
        }
        for (Creature* c : beaten) c->destroy();
        return int(beaten.size());
    }
    // Where the player guards the worm from: well behind it (the worm crawls toward lower x) and above it.
    // The swarm comes down from above the camera, which follows the player's machine (at once under the
    // follow share the intro leaves, slowly at the program's start): so the furies come behind the worm,
    // where they are beaten clear of it, under either share.
    static inline const Vec2 GUARD_POST{2000, -250};
    int m_furies = 0, m_sophits = 0;
    bool m_flown = false;
};

} // namespace test_support
