#include "scenario/registration.h"

#include "actors/hooks.h"
#include "core/hooks.h"
#include "core/profile.h"
#include "physics/body.h"
#include "physics/hooks.h"
#include "scenario/arena.h"
#include "scenario/crowd.h"
#include "scenario/players.h"
#include "scenario/scenario_input.h"
#include "scenario/settings_page.h"
#include "scenario/stage.h"
#include "scene/hooks.h"

namespace {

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

// The running stage's figures, which a profile takes when the stage starts and when it is scored.
StageBook stage_book() {
    StageBook book;
    book.commit = &STAGE_COMMIT;
    book.result = &STAGE_RESULT;
    book.start_armour = &STAGE_START_ARMOR;
    book.stats = STAGE_STATS;
    book.gold = STAGE_GOLD;
    book.kills = stage_kills();
    book.new_entries = &STAGE_NEW_ENTRIES;
    return book;
}

} // namespace

void register_scenario_classes() {
    // Stand-in: nothing of this folder is made by class code yet.
    g_stage_hooks = StageHooks{
        .message_box = [] { return g_message_box.get(); },
        .prompt_box = [] { return g_prompt_box.get(); },
        .hint_box = [] { return g_hint_box.get(); },
        .screen_overlay = [] { return g_screen_overlay.get(); },
        .set_stage_state = [](int state) { STATE = state; },
        .mode_menu = show_mode_menu,
        .arena_bounds = []() -> const float* { return g_arena_bounds; },
        .calibration_done = calibration_page_finished,
        .stage_book = stage_book,
    };
    g_stage_view_hooks = StageViewHooks{
        .listener = player_listener,
    };
    g_arena_hooks = ArenaHooks{
        .local_creature = [] { return g_players.empty() ? nullptr : g_players.front().m_creature.get(); },
        .in_arena = is_in_arena,
    };
    g_fight_hooks = FightHooks{
        .player_count = player_count,
        .remove_player = remove_player,
        .set_player_death = [] { PLAYER_DEATH = true; },
        .next_level = [] { return NEXT_LEVEL; },
        .collect_coin = collect_coin,
        .draw_anchor = [] { return LINK11.get(); },
        .rally_target = rally_target,
        .hover_target = hover_target,
        .enemy_fighters = enemy_fighters,
        .crowd_level = [] { return g_excitement; },
    };
}
