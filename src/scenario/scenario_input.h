// What the input task needs of the scenario: its message, prompt and hint boxes, the stage state
// variable, the mode menu and the arena bounds.
#pragma once

#include "core/link.h"
#include "scenario/profile_slots.h" // show_mode_menu, shown when a second device joins
#include "scenario/stage.h"

// The message box of the death sequence, the score display and the shop; the prompt box of the
// death sequence and the shop; the hint box of the booster stand; the screen-transition overlay.
extern Link &g_message_box, &g_prompt_box, &g_hint_box, &g_screen_overlay;
// The input steps the stage variable STATE (core/stage.h) to 99 and 101.
