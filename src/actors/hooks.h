// What the creatures, pilots and items need of the folders above the actors, one table per folder; each
// is filled by that folder's registration function. An entry left null does nothing (the item or pilot
// goes without it): the start-up check (app/hook_check) names every entry the game leaves null that is
// not on its list of the unbuilt. The texts, the fight reactions and the local player come through the
// core's and the physics' tables (g_widget_hooks.dialog_text, g_feedback_hooks.react,
// g_arena_hooks.local_creature).
#pragma once

#include "core/hook_table.h"
#include "core/link.h"

#include <string>
#include <vector>

class Body;
class Node;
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

// ---- actors <- scenario: the fight's players, purse and targets ----
struct FightHooks {
    // The number of player rows of the running level, and removing the row whose creature is the body.
    int (*player_count)() = nullptr;
    void (*remove_player)(Body* creature) = nullptr;
    // Sets the stage flag that runs the death sequence once no player is left.
    void (*set_player_death)() = nullptr;
    // The level that follows the running one; empty when none.
    std::string (*next_level)() = nullptr;
    // Sets the stage's event code that the scenario watches.
    void (*set_event_code)(int code) = nullptr;
    // Pays (or, kind 1, charges) a creature's owner through the stage.
    void (*crowd_reward)(int kind, float amount, Body* creature) = nullptr;
    // A coin collected by the player's pilot: its letter into the stage's purse, and its value added to
    // the stage's counter of its metal (0 gold, 1 silver, 2 copper; -1 none).
    void (*collect_coin)(char letter, int counter, int value) = nullptr;
    // The stage's draw anchor, the body beside which a machine leaving its host is put; null: none.
    Node* (*draw_anchor)() = nullptr;
    // The body rally orders head for, the body hovering creatures float at, and the enemy fighters whose
    // weapons they dodge; null when none.
    Node* (*rally_target)() = nullptr;
    Node* (*hover_target)() = nullptr;
    const std::vector<Link>* (*enemy_fighters)() = nullptr;
    // The crowd level, 0 to just below 100: it goes to the level state, which the items will read directly.
    float (*crowd_level)() = nullptr;
};
// clang-format off
#define FIGHT_HOOK_ENTRIES(X) \
    X(player_count) X(remove_player) X(set_player_death) X(next_level) X(set_event_code) \
    X(crowd_reward) X(collect_coin) X(draw_anchor) X(rally_target) X(hover_target) X(enemy_fighters) \
    X(crowd_level)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(FightHooks, FIGHT_HOOK_ENTRIES);
extern FightHooks g_fight_hooks;
