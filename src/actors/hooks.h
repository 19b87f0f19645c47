// What the creatures, pilots and items need of the folders above the actors, one table per folder; each
// is filled by that folder's registration function. An entry left null does nothing (the item or pilot
// goes without it): the start-up check (app/hook_check) names every entry the game leaves null that is
// not on its list of the unbuilt. The texts and the fight reactions come through the core's and the
// physics' tables (g_widget_hooks.dialog_text, g_feedback_hooks.react); the local player is the level
// state's (core/players.h).
#pragma once

#include "core/hook_table.h"

#include <string>

class Body;
class Profile;

// ---- actors <- ui: the text boxes, the pilot's panel and the barks ----
struct InterfaceHooks {
    // A tooltip box following the item with the text (font 0, lifetime 999999, wrap width 165), added to
    // the scene and registered among the open help popups; null when none could be made.
    Body* (*open_tooltip)(Body* item, const std::string& text) = nullptr;
    // A free-floating text box with the bubble's rich text (font 2, 3 s, no background, no collisions),
    // loaded and not yet in the scene; its laid-out text height goes to `height`. Null when none.
    Body* (*new_floating_bubble)(const std::string& text, float* height) = nullptr;
    // A creature's speech bubble dressed: centred text beside its portrait, on its background.
    void (*dress_speech_bubble)(Body* bubble, int portray, int background) = nullptr;
    // Offers a taken item to the profile's HUD panel (nothing when it has none), and the number of items
    // in it (0 without a panel).
    void (*offer_to_panel)(Profile* profile, Body* item) = nullptr;
    int (*panel_item_count)(Profile* profile) = nullptr;
    // The flying coin sprite handed to the pilot's panel, which shows it arriving; false: no panel.
    bool (*add_flying_coin)(Body* pilot, Body* sprite) = nullptr;
    // A creature's bark of the kind at the volume.
    void (*bark)(Body* creature, int kind, float volume) = nullptr;
};
// clang-format off
#define INTERFACE_HOOK_ENTRIES(X) \
    X(open_tooltip) X(new_floating_bubble) X(dress_speech_bubble) X(offer_to_panel) \
    X(panel_item_count) X(add_flying_coin) X(bark)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(InterfaceHooks, INTERFACE_HOOK_ENTRIES);
extern InterfaceHooks g_interface_hooks;

// ---- actors <- scenario: the fight's events and purse ----
// The players, the stage's flags, purse and next level, the draw anchor, the rally and hover targets, the
// enemy fighters and the crowd level are the level state's (core/level_state.h), which the actors read
// and write directly.
struct FightHooks {
    // Sets the stage's event code that the scenario watches.
    void (*set_event_code)(int code) = nullptr;
    // Pays (or, kind 1, charges) a creature's owner through the stage.
    void (*crowd_reward)(int kind, float amount, Body* creature) = nullptr;
};
// clang-format off
#define FIGHT_HOOK_ENTRIES(X) \
    X(set_event_code) X(crowd_reward)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(FightHooks, FIGHT_HOOK_ENTRIES);
extern FightHooks g_fight_hooks;
