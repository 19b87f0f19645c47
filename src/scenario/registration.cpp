#include "scenario/registration.h"

#include "actors/ai_scratch.h"
#include "actors/floater.h"
#include "actors/item_hooks.h"
#include "actors/pc.h"
#include "actors/pilot_hooks.h"
#include "core/profile.h"
#include "physics/body.h"
#include "scenario/crowd.h"
#include "physics/body_hooks.h"
#include "scenario/arena.h"
#include "scenario/players.h"
#include "scenario/scenario_input.h"
#include "scenario/stage.h"
#include "scene/sx.h"

namespace {

float crowd_excitement() {
    return g_excitement;
}

Body* local_player() {
    return g_players.empty() ? nullptr : as_body(g_players[0].m_creature.get());
}

// The gems set in a player's weapon go into the player's profile.
void note_stones(Body* machine, Body* weapon) {
    if (!is_a(machine, PC_CODE)) return;
    if (Profile* profile = static_cast<PC*>(machine)->m_profile) profile->note_stones(weapon);
}

int player_count() {
    return int(g_players.size());
}

// A player whose machine is wrecked is no longer a player.
void remove_player(Body* creature) {
    if (!creature) return;
    for (size_t i = 0; i < g_players.size(); ++i)
        if (g_players[i].m_creature.id() == creature->m_iId) {
            g_players.erase(g_players.begin() + long(i));
            return;
        }
}

// A coin the player's pilot picked up: its letter into the stage's coins, its value to its metal.
void collect_coin(char letter, int counter, int value) {
    STAGE_COINS += letter;
    if (counter >= 0 && counter < 3) STAGE_KILLS[counter] += value;
}

} // namespace

void register_scenario_classes() {
    // Stand-in: nothing of this folder is made by class code yet.
    g_sound_listener_hook = player_listener;
    install_scenario_input_hooks();
    g_in_arena = is_in_arena;
    g_body_hooks.local_creature = [] {
        return g_players.empty() ? nullptr : g_players.front().m_creature.get();
    };
    g_rally_target = rally_target;
    g_hover_target = hover_target;
    g_enemy_fighters = enemy_fighters;
    g_item_hooks.crowd_level = crowd_excitement;
    g_item_hooks.local_player = local_player;
    g_item_hooks.note_stones = note_stones;
    g_pilot_hooks.player_count = player_count;
    g_pilot_hooks.remove_player = remove_player;
    g_pilot_hooks.set_player_death = [] { PLAYER_DEATH = true; };
    g_pilot_hooks.next_level = [] { return NEXT_LEVEL; };
    g_floater_hooks.collect_coin = collect_coin;
    g_floater_hooks.draw_anchor = [] { return LINK11.get(); };
}
