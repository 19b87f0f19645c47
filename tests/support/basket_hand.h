// The player's hand at the basket court. The machine is tethered short to its post and its blade hangs
// from the hull's centre, 47 out and twice the hull's weight, so the hand whirls it as one whirls a stone
// on a string: the hull is kept on the tether's circle a quarter turn ahead of the blade, and the pull of
// the mount draws the blade on. A basket in flight is watched and its fall foreseen (it falls freely,
// being no lifting body); the hand then leads the whirl less or more, slowing or hurrying the blade so
// that it comes round to where the basket crosses the blade's circle when the basket gets there. It
// counts the baskets it saw thrown.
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
#include <vector>

namespace test_support {

class BasketHand {
  public:
    // How far the blade's centre turns from the post, and the farthest a basket may pass from the post
    // for the blade to be sent to it.
    static constexpr float ARM = 47, REACH = 80;
    // The whirl kept while no basket calls the blade, and the slowest and fastest asked (radians a
    // second).
    static constexpr float CRUISE = 9, SLOWEST = 4, FASTEST = 13;

    // One frame while the game runs.
    void step() {
        PC* machine = dynamic_cast<PC*>(player_creature());
        track();
        if (!machine || machine->m_ai || machine->m_weapons.empty() || LIST9.empty()) return;
        const Body* blade = as_body(machine->m_weapons.back().get());
        const Body* post = as_body(LIST9[0].get());
        if (!blade || !post || !(g_game_dt > 0)) return;
        const Vec2 centre = post->position();
        const Vec2 b = blade->position() - centre;
        if (!(b.length() > 0)) return;
        const float turn = std::atan2(b.y, b.x);
        if (m_seen_blade) m_pace = std::remainder(turn - m_turn, TWO_PI) / g_game_dt;
        m_turn = turn, m_seen_blade = true;

        float want = CRUISE;
        if (float at = 0, when = 0; foresee(centre, at, when)) {
            // Where the blade will be then at the present pace, and the pace that brings it there.
            const float off = std::remainder(at - (turn + m_pace * when), TWO_PI);
            want = std::clamp(m_pace + off / std::max(when, 0.15f), SLOWEST, FASTEST);
        }
        // The hull's place on the tether's circle: up to a quarter turn ahead of the blade to hurry it,
        // behind it to slow it down; flown there at the blade's pace.
        const float lead = std::clamp((want - m_pace) * 0.5f, -1.0f, 1.0f) * QUARTER;
        const Vec2 out(std::cos(turn + lead), std::sin(turn + lead));
        const Vec2 place = centre + out.scaled(TETHER);
        const Vec2 pace = Vec2(-out.y, out.x).scaled(m_pace * TETHER);
        const Vec2 push = pace + (place - machine->position()).scaled(8) - machine->velocity().scaled(0.5f);
        if (push.length() > 0) push_motion(push.unit(), std::min(push.length(), 3000.0f));
    }

    int thrown() const { return int(m_seen.size()); }

  private:
    static constexpr float TWO_PI = 6.2831853f, QUARTER = 1.5707963f, TETHER = 10;

    // The basket in flight foreseen: the angle about the post at which it comes within the blade's
    // circle, or passes nearest the post when it passes within reach, and in how many seconds.
    bool foresee(const Vec2& centre, float& at, float& when) const {
        Body* basket = LIST10.empty() ? nullptr : as_body(LIST10.front().get());
        if (!basket) return false;
        Vec2 p = basket->position();
        Vec2 v = (basket->position() - basket->old_position()).scaled(1 / g_game_dt);
        constexpr float STEP = 1.0f / 60;
        float nearest = REACH;
        for (int i = 0; i < 240 && p.y <= 350; ++i) {
            const float d = (p - centre).length();
            if (d < nearest)
                nearest = d, at = std::atan2(p.y - centre.y, p.x - centre.x), when = float(i) * STEP;
            if (d <= ARM + 10) break;
            p = p + v.scaled(STEP);
            v.y += PH_G * STEP;
        }
        return nearest < REACH;
    }

    void track() {
        for (const Link& l : LIST10)
            if (const Node* b = l.get(); b && std::find(m_seen.begin(), m_seen.end(), b) == m_seen.end())
                m_seen.push_back(b);
    }

    std::vector<const Node*> m_seen;
    float m_turn = 0, m_pace = 0;
    bool m_seen_blade = false;
};

} // namespace test_support
