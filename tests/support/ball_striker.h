// The player's hand at the altitude game: a heavy ball falls from its spot with a drift, and only a blow
// that sends it up while it is still low counts. The hand waits under the place where it last saw a ball
// fall through the striking height, follows each falling ball to where it will cross that height, rises
// at it at full speed when it comes near (aiming ahead of it by its drift) and flicks the mouse at the
// moment of the blow, so that the hull meets the ball going up as hard as the machine can go.
#pragma once

#include "pushed_fight.h"

#include "actors/pc.h"
#include "physics/body.h"

#include <algorithm>
#include <cmath>

namespace test_support {

class BallStriker {
  public:
    // The height (world y, larger is lower) at which the hand means to meet the ball.
    static constexpr float MEET_Y = 620;
    // How far below that height the machine waits.
    static constexpr float WAIT_BELOW = 60;
    // The distance at which it rises at the ball, the counts a frame it rises with, the distance of the
    // flick, and the closing speed the aim leads the ball by.
    static constexpr float RISE_AT = 250, RISE_COUNTS = 200, FLICK_AT = 40, CLOSING_SPEED = 700;
    // The flick: the law's force cap makes of it one step's push of about the speed cap again.
    static constexpr float FLICK_COUNTS = 3040;
    // The gravity of the stadium's air, as the hand has learnt it by watching balls fall.
    static constexpr float FALL = 100; // half the acceleration, in units a second squared

    // One frame without a ball to strike: the machine goes to wait where the next one will come down.
    void wait(PC* machine, int) {
        if (machine) go_to(machine, Vec2(m_meet_x, MEET_Y + WAIT_BELOW));
    }

    // One frame with a ball waiting for the strike.
    void step(PC* machine, Body* ball, int frame) {
        if (!machine || !ball) return wait(machine, frame);
        const Vec2 bp = ball->position(), mp = machine->position(), bv = ball->velocity();
        const Vec2 to = bp - mp;
        if (to.length() < RISE_AT && bp.y < mp.y) {
            const Vec2 aim = bp + bv * (to.length() / CLOSING_SPEED) - mp;
            const bool flick = to.length() < FLICK_AT && frame - m_flicked_at > 30;
            if (flick) m_flicked_at = frame;
            push_motion(aim.unit(), flick ? FLICK_COUNTS : RISE_COUNTS);
            return;
        }
        // Where the falling ball will cross the meeting height.
        float t = 0;
        const float disc = bv.y * bv.y - 4 * FALL * (bp.y - MEET_Y);
        if (disc >= 0) t = std::max(0.0f, (-bv.y + std::sqrt(disc)) / (2 * FALL));
        const float x = bp.x + bv.x * t;
        if (bp.y < MEET_Y) m_meet_x = x;
        go_to(machine, Vec2(x, MEET_Y + WAIT_BELOW));
    }

  private:
    static void go_to(PC* machine, const Vec2& spot) {
        const Vec2 go = spot - machine->position();
        if (go.length() > 1) push_motion(go.unit(), std::min(60.0f, go.length()));
    }

    float m_meet_x = 0;
    int m_flicked_at = -100;
};

} // namespace test_support
