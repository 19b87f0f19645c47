// The player's hand at the basket court: the machine is tethered to its post and baskets fly at it from
// above, one at a time. The hand watches the basket in flight (the stage's list of baskets, as the player
// sees the one on screen), works out where its fall brings it nearest the machine, turns the hull by its
// pushes so that the blade points there and swings it hard to and fro across that point when the basket
// is close; with no basket in the air it takes the machine back over the post. It counts the baskets it
// saw thrown.
#pragma once

#include "pushed_fight.h"

#include "actors/pc.h"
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
    // The distance of the flick, the counts a frame the machine closes with, and the frames the aim leads
    // the basket by.
    static constexpr float CLOSE_COUNTS = 60, TURN_COUNTS = 400, SWING_AT = 160, SWING_COUNTS = 3000;

    // One frame while the game runs.
    void step(int frame) {
        PC* machine = dynamic_cast<PC*>(player_creature());
        track();
        if (!machine || machine->m_ai) return;
        if (!m_home_set) {
            m_home = machine->position();
            m_home_set = true;
        }
        Body* basket = nullptr;
        for (const Link& l : LIST10)
            if (Body* b = as_body(l.get()); b && b->health > 0 && b->m_fx_host_state == 0) basket = b;
        const Body* blade = machine->m_weapons.empty() ? nullptr : as_body(machine->m_weapons.back().get());
        if (!basket || !blade) {
            const Vec2 go = m_home - machine->position();
            if (go.length() > 5) push_motion(go.unit(), std::min(CLOSE_COUNTS, go.length() / 2));
            return;
        }
        // Where the basket comes nearest the machine, a few frames ahead along its fall.
        const Vec2 mp = machine->position();
        Vec2 meet = basket->position();
        float nearest = (meet - mp).length();
        for (int i = 1; i <= 90; ++i) {
            const float t = float(i) * g_game_dt;
            const Vec2 p = basket->position() + basket->velocity() * t + Vec2(0, 100) * (t * t);
            if ((p - mp).length() < nearest) nearest = (p - mp).length(), meet = p;
        }
        // The hull turns toward the push; the blade sits at a fixed angle on it. The push that turns the
        // blade toward the meeting point, swung hard across it when the basket is close.
        const Vec2 held = blade->position() - mp, to_meet = meet - mp;
        const float blade_angle = std::atan2(-held.x, -held.y),
                    meet_angle = std::atan2(-to_meet.x, -to_meet.y);
        float hull = machine->angle() + (meet_angle - blade_angle);
        const bool close = (basket->position() - mp).length() < SWING_AT;
        if (close) hull += (frame / 4) % 2 ? 0.8f : -0.8f;
        // A push along (-sin a, -cos a) sets the hull at the angle a.
        const Vec2 push(-std::sin(hull), -std::cos(hull));
        push_motion(push, close ? SWING_COUNTS : TURN_COUNTS);
    }

    int thrown() const { return int(m_seen.size()); }

  private:
    // The baskets seen thrown.
    void track() {
        for (const Link& l : LIST10)
            if (const Node* b = l.get(); b && std::find(m_seen.begin(), m_seen.end(), b) == m_seen.end())
                m_seen.push_back(b);
    }

    std::vector<const Node*> m_seen;
    Vec2 m_home;
    bool m_home_set = false;
};

} // namespace test_support
