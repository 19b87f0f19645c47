#include "scenario/scenario_input.h"

#include "core/input_device.h"

Link& g_message_box = g_scenario_level.message_box;
Link& g_prompt_box = g_scenario_level.prompt_box;
Link& g_hint_box = g_scenario_level.hint_box;
Link& g_screen_overlay = g_scenario_level.screen_overlay;

void show_mode_menu(int) {}

void install_scenario_input_hooks() {
    g_input_hooks.message_box = [] { return g_message_box.get(); };
    g_input_hooks.prompt_box = [] { return g_prompt_box.get(); };
    g_input_hooks.hint_box = [] { return g_hint_box.get(); };
    g_input_hooks.screen_overlay = [] { return g_screen_overlay.get(); };
    g_input_hooks.show_mode_menu = show_mode_menu;
    g_input_hooks.arena_bounds = []() -> const float* { return g_arena_bounds; };
}
