// What the player's pilot needs of the folders above the actors: its floating bubble, its
// HUD panel and the list of players. Installed at start-up by the user interface and the scenario; while
// an entry is null the pilot goes without it.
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
    // ---- scenario ----
    // The number of player rows of the running level.
    int (*player_count)() = nullptr;
    // Removes the player row whose creature has the body's id.
    void (*remove_player)(Body* creature) = nullptr;
    // Sets the stage flag that runs the death sequence once no player is left.
    void (*set_player_death)() = nullptr;
    // The level that follows the running one (the stage's NEXT_LEVEL); empty when none.
    std::string (*next_level)() = nullptr;
};
extern PilotHooks g_pilot_hooks;
