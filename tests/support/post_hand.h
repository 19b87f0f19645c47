// The hand at the burned post, where the player's machine (5 health against the attackers' 60) holds
// only while it is not caught.
//
// Each frame the post's wave renews an attack order of every attacker on each fighter of the player's
// side in turn, the player's machine first; the orders grow alike, and a tie goes to the order given
// first, so every attacker goes for the player. But the frame in which a beaten attacker leaves the
// wave, the attackers listed after it get no order on the player, and from then on their order on the
// companion outweighs it: they turn to the allies for good. So the hand goes for the attacker listed
// first, whether or not it is after the player: straight at it, and back once within its stop, so that
// the trailing mace flies on into the attacker while the hull stays off its mace and off the plates its
// blow knocks loose, which burst as they fall. An attacker the machine has struck hard enough to be its
// last attacker is finished with the game's own destroy once it is clear of the machine (its burst would
// reach it), so the kill is the player's, the crowd pays its worth and the attackers after it turn
// away. When the meter is full the machine flies back over the post, in sight of the post the scene
// sends it to next.
#pragma once

#include "player_hand.h"
#include "pushed_fight.h"

#include "actors/creature.h"
#include "actors/pc.h"
#include "core/stage.h"
#include "physics/body.h"

#include <vector>

namespace test_support {

class PostHand {
  public:
    bool step(int frame) {
        PC* player = dynamic_cast<PC*>(player_creature());
        if (!player || player->m_ai || player->health <= 0) return false;
        const Vec2 at = player->position();
        std::vector<Creature*> foes, struck;
        for (Creature* c : living_enemies()) {
            if (c->m_attacker.get() != player) {
                foes.push_back(c);
            } else if ((c->position() - at).length() > CLEAR) {
                c->destroy();
                ++m_won;
            } else {
                struck.push_back(c);
            }
        }
        if (foes.empty() && struck.empty()) return false;
        if (!m_post_set) m_post = at, m_post_set = true;
        // The attacker listed first in the wave (the worm boss and strays after the wave's own), unless it
        // is after the machine from afar.
        Creature* target = nullptr;
        int first = 0;
        float near = 0;
        for (Creature* c : foes) {
            const int i = index_in(LIST5, c);
            const float d = (c->position() - at).length();
            if (c->current_order.target.get() == player && d > REACH) continue;
            if (!target || i < first || (i == first && d < near)) target = c, first = i, near = d;
        }
        if (!target) {
            // Only struck attackers near: away from them, and up over the post.
            Vec2 away;
            for (Creature* c : struck) {
                const Vec2 d = at - c->position();
                if (d.length() < KEEP) away = away + d.unit() * (KEEP - d.length());
            }
            push_toward(player, m_post + Vec2(0, -HIGH) + away);
            return true;
        }
        const Vec2 to = target->position();
        if ((to - at).length() < STOP && frame >= m_back_until) m_back_until = frame + BACK_FRAMES;
        push_toward(player, frame < m_back_until ? at + (at - to).unit() * BACK : to);
        return true;
    }
    // Back over the post; true once there (or without a machine to fly).
    bool home() {
        PC* player = dynamic_cast<PC*>(player_creature());
        if (!player || player->m_ai || player->health <= 0 || !m_post_set) return true;
        const Vec2 home = m_post + Vec2(0, -HOME);
        push_toward(player, home);
        return (player->position() - home).length() < HOME;
    }
    // The enemies clear of the machine destroyed.
    void finish_clear() {
        Body* player = as_body(player_creature());
        if (!player) return;
        for (Creature* c : living_enemies())
            if ((c->position() - player->position()).length() > CLEAR) c->destroy();
    }
    // The attackers the player's machine has won.
    int won() const { return m_won; }

  private:
    static int index_in(const std::vector<Link>& list, const Node* n) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == n) return int(i);
        return int(list.size());
    }
    static void push_toward(PC* player, const Vec2& point) {
        const Vec2 want = (point - player->position()).unit() * SPEED;
        Vec2 push = want - player->velocity();
        if (push.length() > MOST_COUNTS) push = push.unit() * MOST_COUNTS;
        push_motion(push.unit(), push.length());
    }
    static constexpr float SPEED = 600, MOST_COUNTS = 600, HIGH = 500, KEEP = 500, REACH = 2000, STOP = 90,
                           BACK = 300, CLEAR = 200, HOME = 100;
    static constexpr int BACK_FRAMES = 45;
    Vec2 m_post;
    bool m_post_set = false;
    int m_back_until = 0, m_won = 0;
};

} // namespace test_support
