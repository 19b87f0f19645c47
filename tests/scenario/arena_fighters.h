// The scenario tests' small arena: bounds of 1000 x 1000 around the origin and fighters of 100 health that
// own themselves, as the scenes' orders and fight lists find them.
#pragma once

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "actors/npc.h"
#include "physics/scene_access.h"
#include "core/link.h"
#include "scene/sg.h"

class ArenaFightersTest : public content_test::ContentTest {
  protected:
    ArenaFightersTest() { arena(); }
    static void arena() {
        g_arena_bounds[0] = 500;
        g_arena_bounds[1] = 500;
        g_arena_bounds[2] = -500;
        g_arena_bounds[3] = -500;
    }
    NPC* fighter(float x, float y) {
        NPC* n = new NPC();
        n->set_shape(x, y, 20, 25, 70, 70, 6);
        sg_add(n, 0);
        n->m_owner.set(n);
        n->set_max_health(100);
        n->set_health(100);
        return n;
    }
    static Link link_to(Node* n) {
        Link l;
        l.set(n);
        return l;
    }
    // A fresh level, made before the arena's bounds are set (a level's reset clears them).
    test_support::FreshLevel m_fresh;
};
