#include "scenario/registration.h"

#include "actors/ai_scratch.h"
#include "physics/body_hooks.h"
#include "scenario/arena.h"
#include "scenario/players.h"
#include "scenario/scenario_input.h"
#include "scenario/stage.h"
#include "scene/sx.h"

void register_scenario_classes() {
    // Stand-in: nothing of this folder is made by class code yet; Improvement joins here as it is built.
    g_sound_listener_hook = player_listener;
    install_scenario_input_hooks();
    g_in_arena = is_in_arena;
    g_body_hooks.local_creature = [] {
        return g_players.empty() ? nullptr : g_players.front().m_creature.get();
    };
    g_rally_target = rally_target;
}
