/*
 * Binds short global names to four links of g_scenario_level; they are references, not copies.
 */
#include "scenario/scenario_input.h"

Link& g_message_box = g_scenario_level.message_box;
Link& g_prompt_box = g_scenario_level.prompt_box;
Link& g_hint_box = g_scenario_level.hint_box;
Link& g_screen_overlay = g_scenario_level.screen_overlay;
