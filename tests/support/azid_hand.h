// The hand of a player on the AZID road, shared by the road's runs and the whole campaign's run: on the
// gates, the cave hall, the gallery and the dead end it says yes to what is asked and clicks the lines and
// the score screens on; at the gates it holds the machine in the air behind the gate and strikes down the
// beasts that come within reach of it; elsewhere it strikes down the beasts that come every fifth of a
// second while the machine is in the player's hands; in the gallery it keeps the machine in the air while
// a section is fought and flies on where the arrow points once it is cleared. `step` once a frame; it
// does nothing on another level.
#pragma once

#include "player_hand.h"
#include "pushed_fight.h"
#include "run_reads.h"
#include "scene_harness.h"

#include "actors/creature.h"
#include "actors/pc.h"
#include "core/players.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body.h"
#include "scenario/campaign/azid.h"
#include "scene/level_keys.h"
#include "scene/sg.h"

#include <string>
#include <utility>
#include <vector>

namespace test_support {

// The road's levels and the records of their scenes, in the road's order.
inline const std::vector<std::pair<std::string, int>>& azid_road() {
    static const std::vector<std::pair<std::string, int>> road = {{"AZID_gates.seria", 226},
                                                                  {"AZID_stand.seria", 227},
                                                                  {"AZID_caves.seria", 228},
                                                                  {"AZID_deadend.seria", 229}};
    return road;
}

// The record of the road's scene `level` plays; 0 for a level off the road.
inline int azid_scene_of(const std::string& level) {
    for (const auto& [file, scene] : azid_road())
        if (file == level) return scene;
    return 0;
}

class AzidHand {
  public:
    void step(int frame) {
        const std::string level = g_current_level;
        const int scene = azid_scene_of(level);
        if (!scene || !record(scene)) return;
        if (frame % 5 == 0) answer_shown(true);
        if (STATE >= 5 && STATE <= 9 && frame % 30 == 0) SceneHarness::click();
        PC* pc = free_player();
        if (!pc) return;
        if (level == "AZID_gates.seria") {
            hold_the_gate(pc, frame);
            return;
        }
        if (frame % 10 == 0) m_beaten += win_fight();
        // In the gallery the machine is kept up in the air while a section is fought: the dead worms
        // come to rest on the floor, where they would shut it in.
        if (level == "AZID_caves.seria" && !LINK4.get()) fly_toward(pc, Vec2(pc->position().x, 300));
        if (LINK4.get()) {
            // The arrow points on: the way to the next section, above the gallery's floor.
            // A dead worm asleep across the way out is struck aside: when the machine has gained no
            // ground for a second, the mouse is flicked on every third of a second.
            if (pc->position().x > m_way_x + 5 || frame - m_way_at > 200) {
                m_way_x = pc->position().x;
                m_way_at = frame;
            }
            if (frame - m_way_at > 60 && frame % 20 == 0)
                push_motion(Vec2(1, 0.3f).unit(), 3000);
            else
                fly_toward(pc, Vec2(pc->position().x + 300, 300));
            ++m_arrows;
        }
    }
    // The beasts struck down.
    int beaten() const { return m_beaten; }
    // The frames the gallery's arrow was followed.
    int arrows() const { return m_arrows; }

  private:
    // The player's machine while it is in the player's hands (let go after the talk).
    static PC* free_player() {
        PC* pc = dynamic_cast<PC*>(player_creature());
        return pc && !pc->m_ai ? pc : nullptr;
    }

    // The gates held as a player holds them: the machine kept in the air behind the gate, out of the
    // beasts' way (a fury that meets it stings it, the large fury's belly bursts beside it), and each
    // beast that comes within reach of the gate struck down there, every fifth of a second. Striking every
    // beast of the pass as soon as it shows would be no player's pace: the waves fill up again at once,
    // thousands of beasts fall in an evening and their loose stings and bursting bellies rain on the pass.
    void hold_the_gate(PC* pc, int frame) {
        const Body* gate = g_sg ? as_body(g_sg->find(azid_gates::GATE)) : nullptr;
        if (!gate) return;
        fly_toward(pc, gate->position() + Vec2(-300, -200));
        if (frame % 10 != 0) return;
        for (Creature* c : living_enemies())
            if ((c->position() - gate->position()).length() < 300) {
                c->destroy();
                ++m_beaten;
            }
    }

    int m_beaten = 0;
    int m_arrows = 0;
    float m_way_x = 0; // how far the arrow was followed, and when it was
    int m_way_at = 0;
};

} // namespace test_support
