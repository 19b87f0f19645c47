// A test's fresh level: every folder's per-level state (the stage, the players, the view, the sound
// levels, the interface's panels, the scenario's values...) back at its start when the object is made,
// and again when it goes, so a test sets what it needs and leaves nothing to the next one. A test holds
// one as a member or a local before it builds anything; it does not save and restore level globals.
#pragma once

#include "actors/actors_level.h"
#include "core/level_state.h"
#include "scenario/stage.h"
#include "scene/scene_level.h"
#include "ui/ui_level.h"

namespace test_support {

class FreshLevel {
  public:
    FreshLevel() { renew(); }
    ~FreshLevel() { renew(); }
    FreshLevel(const FreshLevel&) = delete;
    FreshLevel& operator=(const FreshLevel&) = delete;

    // Every part of the level state back at its start, whatever the test program registered.
    static void renew() {
        add_core_level_part();
        add_scene_level_part();
        add_actors_level_part();
        add_ui_level_part();
        add_scenario_level_part();
        g_level.reset(LevelReset::fresh);
    }
};

} // namespace test_support
