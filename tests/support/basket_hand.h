// The player's hand at the basket court. The machine is tied to its post by a rope 10 long and its blade
// hangs from the hull's centre, 47 out and twice the hull's weight, so the hand whirls it as one whirls a
// stone on a string: the hull is held off the post along the blade's motion, which feeds the swing until
// it goes over the top and round, and against that motion to slow the whirl down. A basket in flight is
// watched and its fall foreseen (it falls freely, being no lifting body); the hand hurries or slows the
// whirl so that the blade comes round to where the basket first comes within the blade's sweep when the
// basket gets there. In the last moments before the blade meets a basket the hull is leant the rope's
// length toward it, to bring the blade's sweep nearer, and in those before one would land on the hull
// it is stepped aside. It counts the baskets it saw thrown.
#pragma once

#include "pushed_fight.h"

#include "actors/pc.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/players.h"
#include "core/stage.h"
#include "physics/body.h"
#include "scene/sg.h"

#include <algorithm>
#include <cmath>

namespace test_support {

class BasketHand {
  public:
    // How far from the post the blade is sent to meet a basket, and the farthest a basket may pass from
    // the post for the blade to be sent to it (the blade, 60 long, sweeps from 17 to 77 off the hull).
    static constexpr float STRIKE = 65, REACH = 90;
    // The whirl kept while no basket calls the blade, and the slowest and fastest asked (radians a
    // second; the hull's tug cannot keep the blade round much faster than 10).
    static constexpr float CRUISE = 9, SLOWEST = 3, FASTEST = 10;

    // One frame while the game runs.
    void step() {
        PC* machine = dynamic_cast<PC*>(player_creature());
        track();
        if (!machine || machine->m_ai || machine->m_weapons.empty() || LIST9.empty()) return;
        Body* blade = as_body(machine->m_weapons.back().get());
        const Body* post = as_body(LIST9[0].get());
        if (!blade || !post || !(g_game_dt > 0)) return;
        const Vec2 centre = post->position();
        const Vec2 b = blade->position() - centre;
        if (!(b.length() > 0)) return;
        const float turn = std::atan2(b.y, b.x);
        if (m_seen_blade) m_pace = std::remainder(turn - m_turn, TWO_PI) / g_game_dt;
        m_turn = turn, m_seen_blade = true;

        // The hull is held off the post along the blade's motion, which pumps the swing up into a whirl
        // as one swings a stone on a string, and against it to slow the whirl down.
        const Vec2 bv = (blade->position() - blade->old_position()).scaled(1 / g_game_dt);
        const float spin = m_pace < 0 ? -1.0f : 1.0f, pace = std::fabs(m_pace);
        float want = CRUISE;
        float at = 0, when = 0, nearest = REACH, pass_x = 0, pass_when = 0;
        const bool seen = foresee(centre, at, when, nearest, pass_x, pass_when);
        if (seen && pace > SLOWEST) {
            // How far the blade, going on at its pace, falls short of the basket's place when the
            // basket gets there; and the pace that makes that up.
            const float off = std::remainder((at - turn) * spin - pace * when, TWO_PI);
            want = std::clamp(pace + off / std::max(when, 0.2f), SLOWEST, FASTEST);
        }
        // The whole offset for half a radian a second of pace to gain or lose.
        const float lead = std::clamp((want - pace) * 2, -1.0f, 1.0f);
        const Vec2 dir = bv.length() > 1 ? bv.unit() : Vec2(1, 0);
        Vec2 place = centre + dir.scaled(HAND * lead);
        // A basket about to come within the sweep (or to pass wide of it) is met with the hull leant
        // toward where it comes, the rope's length nearer.
        if (seen && nearest > LEAN_FROM && when < LEAN_TIME)
            place = centre + Vec2(std::cos(at), std::sin(at)).scaled(HAND);
        // One that would land on the hull is stepped away from, to pass beside it.
        if (seen && std::fabs(pass_x) < DODGE && pass_when < DODGE_TIME)
            place = centre + Vec2(pass_x < 0 ? HAND : -HAND, 0);
        const Vec2 push = (place - machine->position()).scaled(20) - machine->velocity();
        if (push.length() > 0) push_motion(push.unit(), std::min(push.length(), 1000.0f));
    }

    int thrown() const { return m_thrown; }

  private:
    // How far off the post the hull is held: a little beyond the rope, so that the rope is taut.
    static constexpr float TWO_PI = 6.2831853f, HAND = 12;
    // How far off the post the foreseen meeting place must be, and how soon, for the hull to lean.
    static constexpr float LEAN_FROM = 55, LEAN_TIME = 0.25f;
    // How near the hull's middle a basket falls, and how soon, for the hull to step aside.
    static constexpr float DODGE = 30, DODGE_TIME = 0.2f;

    // The basket in flight foreseen: the angle about the post at which it first comes within STRIKE of
    // the post, or passes nearest the post when it passes only within reach, and in how many seconds.
    bool foresee(const Vec2& centre, float& at, float& when, float& nearest, float& pass_x,
                 float& pass_when) const {
        Body* basket = LIST10.empty() ? nullptr : as_body(LIST10.front().get());
        if (!basket) return false;
        Vec2 p = basket->position();
        Vec2 v = (basket->position() - basket->old_position()).scaled(1 / g_game_dt);
        constexpr float STEP = 1.0f / 60;
        // Where it crosses the post's height, and when.
        pass_x = REACH, pass_when = 0;
        {
            Vec2 q = p, u = v;
            for (int i = 0; i < 240 && q.y < centre.y; ++i) {
                q = q + u.scaled(STEP);
                u.y += PH_G * STEP;
                pass_x = q.x - centre.x, pass_when = float(i + 1) * STEP;
            }
        }
        nearest = REACH;
        for (int i = 0; i < 240 && p.y <= 350; ++i) {
            const float d = (p - centre).length();
            if (d < nearest)
                nearest = d, at = std::atan2(p.y - centre.y, p.x - centre.x), when = float(i) * STEP;
            if (d <= STRIKE) break;
            p = p + v.scaled(STEP);
            v.y += PH_G * STEP;
        }
        return nearest < REACH;
    }

    // One basket flies at a time: a live basket seen after a frame without one, or another than the
    // last, is a new throw (a new basket may take the place in memory of the one before it).
    void track() {
        const Node* now = LIST10.empty() ? nullptr : LIST10.front().get();
        if (now && (now != m_last || m_gap)) ++m_thrown;
        m_gap = !now;
        if (now) m_last = now;
    }

    const Node* m_last = nullptr;
    bool m_gap = true;
    int m_thrown = 0;
    float m_turn = 0, m_pace = 0;
    bool m_seen_blade = false;
};

} // namespace test_support
