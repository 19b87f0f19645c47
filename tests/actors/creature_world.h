// A headless level for the creature tests: the physics test world, a faction table that the test fills
// and that is taken away again, and creatures placed in the world layer.
#pragma once

#include "../physics/physics_world.h"

#include "actors/ai_task.h"
#include "actors/creature.h"
#include "physics/faction.h"
#include "physics/scene_access.h"

#include <cstring>

namespace actors_test {

class CreatureWorld : public physics_test::World {
  public:
    CreatureWorld() {
        std::memset(m_table, 0, sizeof(m_table));
        g_faction_table = m_table;
    }
    ~CreatureWorld() { g_faction_table = nullptr; }

    void relation(int row, int column, float value) { m_table[row][column] = value; }

    // A creature of the given size at (x, y); it floats (no gravity) unless the test says otherwise.
    Creature* creature(float x, float y, float size = 20) {
        Creature* c = new Creature();
        c->set_shape(x, y, size, size, 1, 0, -1);
        sg_add(c, 0);
        return c;
    }

    // Runs the frame's tasks: the pre-physics task fills the tables, then the creatures think.
    void think(int frames = 1, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) {
            g_prev_game_dt = g_game_dt;
            g_game_dt = dt;
            m_pre.update();
            m_ai.update();
        }
    }

  private:
    float m_table[8][8];
    PreTask m_pre;
    AITask m_ai;
};

} // namespace actors_test
