// The hand of a player at KADISH's later part, from the stadium the basket court leads to through the
// rings and the halls to the departure's question, in pieces that the scenes' own runs and the whole
// campaign's run share. Each piece is called once a frame with the frame's number; it pushes only what a
// player does through the harness's mouse and keys (player_hand.h) and reads the game's state.
#pragma once

#include "ball_striker.h"
#include "player_hand.h"
#include "run_reads.h"
#include "scene_harness.h"
#include "team_match.h"

#include "actors/creature.h"
#include "actors/pc.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body.h"
#include "ui/replica.h"

#include <algorithm>
#include <string>
#include <utility>

namespace test_support {

// Who the hand beats once its machine is let go: the wave's enemies, the duel's opponents (who may stand
// in no enemy faction), or the other side of a team match.
enum class RingWin { Fight, Duel, Team };

// What the hand says to a shown question: nothing, yes or no.
enum class Answer { None, Yes, No };

// The hand in a ring or a hall: it clicks the lines and the score screens on and answers the shown
// question; once its machine has been let go for `wait` frames in a fight, it wins the fight by
// destroying those it is to beat. `step` once a frame; the number beaten in it.
class RingHand {
  public:
    explicit RingHand(Answer answer = Answer::None) : m_answer(answer) {}
    int step(int frame, RingWin win, int wait) {
        if (m_answer != Answer::None && frame % 5 == 0) answer_shown(m_answer == Answer::Yes);
        // A left click on a shown line would answer a question yes: the hand that answers no leaves the
        // lines to its right button.
        if (frame % 12 == 0 && (m_answer != Answer::No || !g_speech_bubble.get())) SceneHarness::click();
        if (!players_free() || !foes(win)) {
            m_free_since = 0;
            return 0;
        }
        if (!m_free_since) m_free_since = frame;
        if (frame - m_free_since < wait) return 0;
        switch (win) {
        case RingWin::Fight:
            return win_fight();
        case RingWin::Duel:
            return win_duel();
        case RingWin::Team:
            return win_team_fight();
        }
        return 0;
    }

  private:
    static bool foes(RingWin win) {
        switch (win) {
        case RingWin::Fight:
            return !living_enemies().empty();
        case RingWin::Duel:
            return std::any_of(stage_fighters().begin(), stage_fighters().end(), [](const Link& l) {
                const Creature* c = as_creature(l.get());
                return c && c->health > 0 && !is_player_machine(c);
            });
        case RingWin::Team:
            return !other_side().empty();
        }
        return false;
    }
    Answer m_answer;
    int m_free_since = 0; // the frame the machine was let go among those it is to beat
};

// The hand at the stadium's altitude game (record 52): it clicks the lines and the score screen on, meets
// each falling ball from below with the machine's hull (ball_striker.h), waits between balls where the
// last one came down, and takes the crossroad's way to `way`. `step` once a frame.
class StadiumHand {
  public:
    explicit StadiumHand(std::string way) : m_way(std::move(way)) {}
    void step(int frame) {
        const Script_ID* r = record(52);
        if (!r) return;
        if (frame % 25 == 0) SceneHarness::click();
        PC* machine = dynamic_cast<PC*>(player_creature());
        if (r->m_step == 3)
            m_striker.step(machine, as_body(LINK12.get()), frame);
        else if (r->m_step == 1 || r->m_step == 2)
            m_striker.wait(machine, frame);
        if (!m_chose && CROSSROAD_STEP == 1 && choose_way(m_way)) m_chose = true;
    }
    bool chose() const { return m_chose; }

  private:
    std::string m_way;
    bool m_chose = false;
    BallStriker m_striker;
};

// The hand at KADISH's later part, level by level: the stadium (its crossroad's way to `way`), the
// tournament's bouts and the white hall's machine beaten after a second, the rotor arena's duels, the
// series' matches, and the great hall, the dawn terrace and the departure, whose question gets the answer
// `yes`. `step` once a frame on any of those levels; the number beaten in it.
class KadishHand {
  public:
    KadishHand(std::string way, bool yes)
        : m_stadium(std::move(way)), m_hall(yes ? Answer::Yes : Answer::No) {}
    // Whether the level is one this hand plays.
    static bool plays(const std::string& level) {
        return level == "HAMMERBALL.seria" || level == "KADISH_small.seria" ||
               level == "KADISH_large.seria" || level == "KADISH_hammerball.seria" ||
               level == "KADISH_whitehall.seria" || hall(level);
    }
    int step(int frame) {
        const std::string level = g_current_level;
        if (level == "HAMMERBALL.seria") {
            m_stadium.step(frame);
            return 0;
        }
        if (hall(level)) return m_hall.step(frame, RingWin::Fight, 16);
        if (level == "KADISH_hammerball.seria") return m_series.step(frame, RingWin::Team, 16);
        if (level == "KADISH_large.seria") return m_rings.step(frame, RingWin::Duel, 60);
        return m_rings.step(frame, RingWin::Fight, 60);
    }

  private:
    static bool hall(const std::string& level) {
        return level == "KADISH_hall.seria" || level == "KADISH_wind.seria" ||
               level == "KADISH_senehirim.seria";
    }
    StadiumHand m_stadium;
    RingHand m_rings, m_series;
    RingHand m_hall;
};

} // namespace test_support
