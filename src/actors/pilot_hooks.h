// What the player's pilot needs of the folders above the actors: its floating bubble and its HUD panel.
// Installed at start-up by the user interface; while an entry is null the pilot goes without it. The
// players and the stage it reads and writes are the level state's (core/level_state.h).
#pragma once

#include <string>

class Body;
class Profile;

struct PilotHooks {
    // ---- user interface ----
    // A free-floating text box with the bubble's rich text (font 2, 3 s, no background, no collisions),
    // loaded and not yet in the scene; its laid-out text height goes to `height`. Null when none.
    Body* (*new_floating_bubble)(const std::string& text, float* height) = nullptr;
    // Offers a taken item to the profile's HUD panel (nothing when it has none).
    void (*offer_to_panel)(Profile* profile, Body* item) = nullptr;
    // The number of items in the profile's HUD panel; 0 without a panel.
    int (*panel_item_count)(Profile* profile) = nullptr;
};
extern PilotHooks g_pilot_hooks;
