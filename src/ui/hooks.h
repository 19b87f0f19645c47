// What the interface needs of the folders above it, one table per folder, each filled by that folder's
// registration function. An entry left null does nothing: the start-up check (app/hook_check) names every
// entry the game leaves null that is not on its list of the unbuilt.
#pragma once

#include "core/hook_table.h"

#include <cstdint>
#include <string>
#include <vector>

// ---- ui <- scenario: the crowd that a text's tag can make cheer ----
struct CrowdHooks {
    // The crowd cheers with the strength (the "crowd_won" tag of a text).
    void (*crowd_cheer)(float strength) = nullptr;
};
// clang-format off
#define CROWD_HOOK_ENTRIES(X) \
    X(crowd_cheer)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(CrowdHooks, CROWD_HOOK_ENTRIES);
extern CrowdHooks g_crowd_hooks;

// ---- ui <- scenario: what the menu actions start in the scenes (the profile slots, the scripted
// dialogs, the purse) ----
class Dialog;
class Node;
struct Vec2;
struct MenuSceneHooks {
    // Starts the slot's game; the slot back to a new game (its files deleted); the slot made a profile
    // with the name.
    void (*start_game)(int slot) = nullptr;
    void (*show_new_game_slot)(int slot) = nullptr;
    void (*show_profile_slot)(int slot, const char* name) = nullptr;
    // The scripted dialogs at a point: a dialog object's lines, a dialog of the file by index (both true
    // once the last line has passed), and a dialog of the file started without waiting.
    bool (*play_line_at)(Dialog* dialog, const Vec2& point, int first, int last, int ignored, int portrait,
                         int background, int mono) = nullptr;
    bool (*play_dialog_at)(int dialog, const Vec2& point, int first, int last, int ignored, int portrait,
                           int background, int mono) = nullptr;
    void (*start_dialog_at)(int dialog, const Vec2& point, int first, int last, int ignored, int portrait,
                            int background) = nullptr;
    // The money value of a coin purse, and paying a price from it (false: not enough, nothing taken).
    float (*purse_value)(const std::string& coins) = nullptr;
    bool (*purse_pay)(std::string& coins, float price) = nullptr;
    // Buys the merchant's weapon 199 + i (the BUY box's OK); true when bought.
    bool (*shop_buy)(int i) = nullptr;
};
// clang-format off
#define MENU_SCENE_HOOK_ENTRIES(X) \
    X(start_game) X(show_new_game_slot) X(show_profile_slot) X(play_line_at) X(play_dialog_at) \
    X(start_dialog_at) X(purse_value) X(purse_pay) X(shop_buy)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(MenuSceneHooks, MENU_SCENE_HOOK_ENTRIES);
extern MenuSceneHooks g_menu_scene_hooks;

// ---- ui <- editor: the level editor's panel ----
struct EditorPanelHooks {
    // The selected objects in order (the last selected last), empty entries left out.
    void (*selection)(std::vector<Node*>& out) = nullptr;
    // The id the editor's master holds.
    int64_t (*master_id)() = nullptr;
    // The layer bits new objects get.
    int* (*new_layer)() = nullptr;
    // Toggles the bits in an object's layer.
    void (*toggle_layer_bits)(Node* object, int bits) = nullptr;
    // Opens a palette ("LEVEL", "ROCKS", ...); the master cursor.
    void (*set_pallet)(const char* name) = nullptr;
    void (*set_master_cursor)() = nullptr;
};
// clang-format off
#define EDITOR_PANEL_HOOK_ENTRIES(X) \
    X(selection) X(master_id) X(new_layer) X(toggle_layer_bits) X(set_pallet) X(set_master_cursor)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(EditorPanelHooks, EDITOR_PANEL_HOOK_ENTRIES);
extern EditorPanelHooks g_editor_panel_hooks;
