// The hand of a player who holds a stand beside allies against a stream of machines: the machine waits
// high, where no enemy is near, and dives only at an enemy that fights an ally and has no other enemy
// beside it; the blow that makes the machine its last attacker finishes it (the kill the player's, as
// DuellingHand does), and the machine then flies clear of the wreck and of every enemy for a while, out
// of the blast of what the wreck drops. Too weak to dive, it keeps away. It waits where it is farthest from
// every enemy and from the points the enemies come from, within a box its owner gives: high up, over the
// floor where the allies fight.
#pragma once

#include "player_hand.h"
#include "pushed_fight.h"

#include "actors/creature.h"
#include "actors/pc.h"
#include "core/link.h"
#include "core/players.h"
#include "physics/body.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace test_support {

class StandHand {
  public:
    // `allies`: the player's side (the player's machine among them is skipped); `low`, `high`: the
    // corners of the box the machine waits in (world units, y downward).
    StandHand(const std::vector<Link>* allies, Vec2 low, Vec2 high)
        : m_allies(allies), m_low(low), m_high(high) {}

    // Once a frame; false without a machine of the player's.
    bool step(int frame) {
        PC* player = dynamic_cast<PC*>(player_creature());
        if (!player || player->m_ai || player->health <= 0) return false;
        const std::vector<Creature*> enemies = living_enemies();
        for (Creature* c : enemies)
            if (c->m_attacker.get() == player) {
                m_wreck = c->position();
                c->destroy();
                ++m_won;
                m_clear_until = frame + CLEAR_FRAMES;
                m_target.set(nullptr);
            }
        const std::vector<Creature*> standing = living_enemies();
        Creature* target = as_creature(m_target.get());
        if (target && (target->health <= 0 || frame > m_dive_until || crowded(player, standing, target)))
            target = nullptr;
        if (!target && frame >= m_clear_until && player->health > LEAST_HEALTH) {
            target = pick(player, standing);
            if (target) m_dive_until = frame + DIVE_FRAMES;
        }
        m_target.set(target);
        if (target) {
            dive(player, target);
        } else {
            const Vec2 spot = safe_spot(standing, frame < m_clear_until);
            fly(player, spot, WAIT_SPEED);
        }
        return true;
    }
    int won() const { return m_won; }
    // The points the enemies come from: the machine waits away from them too.
    void gates(std::vector<Vec2> points) { m_gates = std::move(points); }

  private:
    static constexpr int CLEAR_FRAMES = 180, DIVE_FRAMES = 150;
    // Under this health the machine no longer dives.
    static constexpr float LEAST_HEALTH = 25;
    static constexpr float BUSY = 220, LONE = 260, WAIT_SPEED = 250, DIVE_SPEED = 350, BEYOND = 120;

    std::vector<Body*> allies() const {
        std::vector<Body*> out;
        if (!m_allies) return out;
        for (const Link& l : *m_allies)
            if (Body* b = as_body(l.get()); b && b->health > 0 && !is_player_machine(b)) out.push_back(b);
        return out;
    }

    // Another enemy beside the target, or one between the machine and it.
    static bool crowded(const PC* player, const std::vector<Creature*>& enemies, const Creature* target) {
        for (const Creature* c : enemies) {
            if (c == target) continue;
            if ((c->position() - target->position()).length() < LONE * 0.6f) return true;
            if ((c->position() - player->position()).length() < 110) return true;
        }
        return false;
    }

    // The nearest enemy that stands alone and fights an ally.
    Creature* pick(const PC* player, const std::vector<Creature*>& enemies) const {
        const std::vector<Body*> side = allies();
        Creature* best = nullptr;
        float best_d = 0;
        for (Creature* c : enemies) {
            bool busy = false;
            for (const Body* a : side)
                if ((a->position() - c->position()).length() < BUSY) busy = true;
            if (!busy) continue;
            bool alone = true;
            for (const Creature* o : enemies)
                if (o != c && (o->position() - c->position()).length() < LONE) alone = false;
            if (!alone) continue;
            const float d = (c->position() - player->position()).length();
            if (!best || d < best_d) best = c, best_d = d;
        }
        return best;
    }

    // The point of the waiting box farthest from every enemy (and from the last wreck while clearing).
    Vec2 safe_spot(const std::vector<Creature*>& enemies, bool clearing) const {
        Vec2 best = (m_low + m_high) * 0.5f;
        float best_score = -1;
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 4; ++j) {
                const Vec2 p(m_low.x + (m_high.x - m_low.x) * float(i) / 20,
                             m_low.y + (m_high.y - m_low.y) * float(j) / 4);
                float score = 1e9f;
                for (const Creature* c : enemies) score = std::min(score, (c->position() - p).length());
                for (const Vec2& g : m_gates) score = std::min(score, (g - p).length());
                if (clearing) score = std::min(score, (m_wreck - p).length());
                if (best_score < 0 || score > best_score) best = p, best_score = score;
            }
        return best;
    }

    // The velocity wanted toward the point, the mouse making up the difference.
    static void fly(PC* player, const Vec2& to, float speed) {
        const Vec2 d = to - player->position();
        const float len = d.length();
        const Vec2 want = len > 1 ? d.unit() * std::min(speed, len * 3) : Vec2(0, 0);
        Vec2 push = want - player->velocity();
        if (push.length() > 300) push = push.unit() * 300;
        if (push.length() > 0.5f) push_motion(push.unit(), push.length());
    }

    // A pass through the target from where the machine is, on beyond it.
    static void dive(PC* player, const Creature* target) {
        const Vec2 at = player->position(), to = target->position();
        const Vec2 dir = (to - at).unit();
        fly(player, to + dir * BEYOND, DIVE_SPEED);
    }

    std::vector<Vec2> m_gates;
    const std::vector<Link>* m_allies;
    Vec2 m_low, m_high, m_wreck;
    Link m_target;
    int m_clear_until = 0, m_dive_until = 0, m_won = 0;
};

} // namespace test_support
