// The player's hand at the basket court: the machine is tethered to its post and baskets fly at it from
// above, one at a time. The hand watches the basket in flight (the stage's list of baskets, as the player
// sees the one on screen), flies its machine out to meet it ahead of its path and flicks the mouse at it
// when it is near, so that hull and blade hit it as hard as the machine can; with no basket in the air it
// takes the machine back over the post. It counts the baskets it saw thrown.
#pragma once

#include "pushed_fight.h"

#include "actors/pc.h"
#include "core/kernel.h"
#include "core/players.h"
#include "core/stage.h"
#include "physics/body.h"
#include "scene/sg.h"

#include <algorithm>
#include <vector>

namespace test_support {

class BasketHand {
  public:
    // The distance of the flick, the counts a frame the machine closes with, and the frames the aim leads
    // the basket by.
    static constexpr float FLICK_AT = 70, CLOSE_COUNTS = 60, LEAD_FRAMES = 6;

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
        if (!basket) {
            const Vec2 go = m_home - machine->position();
            if (go.length() > 5) push_motion(go.unit(), std::min(CLOSE_COUNTS, go.length() / 2));
            return;
        }
        const Vec2 ahead = basket->position() + basket->velocity() * (LEAD_FRAMES * g_game_dt);
        const Vec2 to = ahead - machine->position();
        if (!(to.length() > 0)) return;
        if (to.length() < FLICK_AT && frame - m_flicked_at > 20) {
            m_flicked_at = frame;
            push_motion(to.unit(), CLOSE_COUNTS + 3000);
            return;
        }
        push_motion(to.unit(), CLOSE_COUNTS);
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
    int m_flicked_at = -100;
    Vec2 m_home;
    bool m_home_set = false;
};

} // namespace test_support
