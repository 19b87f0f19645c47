#include "scenario/scenario_input.h"

Link g_message_box, g_prompt_box, g_hint_box, g_screen_overlay;

void show_mode_menu(int) {}
