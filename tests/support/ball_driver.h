// The player's hand at the hammer-ball match: it drives the ball in play toward the goal line on one
// side of the field with the machine's hull. The machine goes round to the ball's far side (away from the
// goal), keeping a little above it, and from there pushes through it toward the goal, flicking the mouse
// when the hull meets the ball, so the blow sends it on as hard as the machine can strike.
#pragma once

#include "pushed_fight.h"

#include "actors/pc.h"
#include "physics/body.h"

#include <algorithm>
#include <cmath>

namespace test_support {

class BallDriver {
  public:
    // `goal_side`: -1 drives the ball to the left, 1 to the right.
    explicit BallDriver(float goal_side = -1) : m_side(goal_side) {}

    // How far behind the ball the machine takes its run, how far above it, the counts a frame it goes
    // with, and the flick of a blow (the law's force cap makes of it one step's push of about the speed
    // cap again).
    static constexpr float BEHIND = 70, ABOVE = 12, GO_COUNTS = 60, PUSH_COUNTS = 120, FLICK_AT = 55,
                           FLICK_COUNTS = 3000;

    // One frame with the ball in play.
    void step(PC* machine, Body* ball, int frame) {
        if (!machine || !ball) return;
        const Vec2 bp = ball->position(), mp = machine->position();
        // The spot behind the ball, on its far side from the goal.
        const Vec2 behind(bp.x - m_side * BEHIND, bp.y - ABOVE);
        // Behind the ball and level with it: push through toward the goal.
        const bool is_behind = (mp.x - bp.x) * -m_side > BEHIND * 0.5f && std::fabs(mp.y - bp.y) < 45;
        if (is_behind) {
            const Vec2 at = Vec2(bp.x + m_side * 20, bp.y) - mp;
            const float d = (bp - mp).length();
            if (d < FLICK_AT && frame - m_flicked_at > 30) {
                m_flicked_at = frame;
                push_motion(at.unit(), FLICK_COUNTS);
            } else {
                push_motion(at.unit(), PUSH_COUNTS);
            }
            return;
        }
        // Round the ball: over it when the machine is on the goal's side, then down behind it.
        Vec2 to = behind - mp;
        if ((mp.x - bp.x) * m_side > -BEHIND * 0.5f && std::fabs(mp.x - bp.x) < BEHIND * 1.5f)
            to = Vec2(behind.x, bp.y - 90) - mp;
        if (to.length() > 1) push_motion(to.unit(), std::min(GO_COUNTS, to.length()));
    }

  private:
    float m_side;
    int m_flicked_at = -100;
};

} // namespace test_support
