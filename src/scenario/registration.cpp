/*
 * Installs this folder's functions in the hook tables that other modules call through, and finally
 * adds the scenario's part of the level. Functions with a matching signature are stored directly;
 * the others are wrapped in small lambdas that convert arguments or read a global. Those lambdas
 * read at the time of the call, so a box or overlay linked later is still found.
 */
#include "scenario/registration.h"

#include "actors/hooks.h"
#include "core/hooks.h"
#include "physics/hooks.h"
#include "ui/hooks.h"
#include "scenario/arena.h"
#include "scenario/coins.h"
#include "scenario/crowd.h"
#include "scenario/crowd_reward.h"
#include "scenario/profile_slots.h"
#include "scenario/scenario_input.h"
#include "scenario/script_dialogs.h"
#include "scenario/sequences.h"
#include "scenario/settings_page.h"
#include "scenario/shop.h"
#include "scenario/stage.h"
#include "scenario/transition_steps.h"
#include "scene/hooks.h"

// A table assigned as a whole loses what it held before, and members not named fall back to their
// defaults; the crowd and fight tables are set member by member and keep the rest. Named members
// must follow the order of their declaration.
void register_scenario_classes() {
    // Stand-in: nothing of this folder is made by class code yet.
    g_stage_hooks = StageHooks{
        .message_box = [] { return g_message_box.get(); },
        .prompt_box = [] { return g_prompt_box.get(); },
        .hint_box = [] { return g_hint_box.get(); },
        .screen_overlay = [] { return g_screen_overlay.get(); },
        .mode_menu = show_mode_menu,
        .arena_bounds = []() -> const float* { return g_arena_bounds; },
        .calibration_done = calibration_page_finished,
    };
    // The hook passes whole numbers where drop_coins takes floats, and pop as an int where any
    // value but 0 means true.
    g_arena_hooks = ArenaHooks{
        .in_arena = is_in_arena,
        .drop_coins =
            [](const Vec2& point, const Vec2& velocity, int amount, int spread, float angle_spread,
               float speed_spread, int randomness, int pop, int mode) {
                return drop_coins(point, velocity, float(amount), float(spread), angle_spread, speed_spread,
                                  float(randomness), pop != 0, mode);
            },
    };
    g_stage_view_hooks = StageViewHooks{
        .teleport_ring_timer = teleport_ring_timer,
        .teleport_ring_busy = [] { return g_scenario_level.ring_busy; },
    };
    g_crowd_hooks.crowd_cheer = crowd_cheer;
    g_fight_hooks.crowd_reward = crowd_reward;
    // A worn item's power tells the level script it fired (the key-stone's vortex: 1).
    g_fight_hooks.set_event_code = [](int code) { INT5 = code; };
    g_transition_hooks = TransitionHooks{
        .overlay_fade_step = [](float seconds, const char* sprite) { overlay_fade_step(seconds, sprite); },
        .overlay_text_step = [](const char* text, float seconds,
                                const char* sprite) { overlay_text_step(text, seconds, sprite, false); },
    };
    g_menu_scene_hooks = MenuSceneHooks{
        .start_game = start_game,
        .show_new_game_slot = show_new_game_slot,
        .show_profile_slot = show_profile_slot,
        .play_line_at = play_line_at,
        .play_dialog_at = play_dialog_at,
        .start_dialog_at = start_dialog_at,
        .purse_value = purse_value,
        .purse_pay = purse_pay,
        .shop_buy = shop_buy,
    };
    add_scenario_level_part();
}
