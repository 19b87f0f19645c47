// The player's hand at the basket court. The machine is tethered short to its post, and its blade hangs
// free from the hull's centre on its mount, some 47 from it and twice the hull's weight: turning the hull
// does not carry it, only moving the hull does, and the tether leaves the hull 10 of play. So the hand
// whirls the blade as one whirls a stone on a string. While the blade swings slowly it pumps the swing:
// it throws the hull to the side the blade is moving to, at each turn of the swing. Once the blade goes
// fast across its arm, it pushes the hull across the line from the hull to the blade, the way the blade
// goes round, so that the pull of the mount draws the blade on. It counts the baskets it saw thrown.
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
    // The counts a frame the hull is pushed with, and the blade's speed across its arm from which the
    // hand whirls rather than pumps.
    static constexpr float PUSH_COUNTS = 3000, WHIRL_AT = 180;

    // One frame while the game runs.
    void step() {
        PC* machine = dynamic_cast<PC*>(player_creature());
        track();
        if (!machine || machine->m_ai || machine->m_weapons.empty()) return;
        Body* blade = as_body(machine->m_weapons.back().get());
        if (!blade) return;
        const Vec2 arm = blade->position() - machine->position();
        if (!(arm.length() > 0)) return;
        const Vec2 out = arm.unit(), across(-out.y, out.x);
        const Vec2 v = blade->velocity() - machine->velocity();
        const float along = v.x * across.x + v.y * across.y;
        if (std::fabs(along) >= WHIRL_AT)
            push_motion(along < 0 ? across.scaled(-1) : across, PUSH_COUNTS);
        else
            push_motion(Vec2(v.x < 0 ? -1.0f : 1.0f, 0), PUSH_COUNTS);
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
};

} // namespace test_support
