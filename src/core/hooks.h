// What the core needs of the folders above it, one table per folder; each is filled by that folder's
// registration function. An entry left null is skipped (the service is not there): the start-up check
// (app/hook_check) names every entry the game leaves null that is not on its list of the unbuilt.
#pragma once

#include "core/hook_table.h"
#include "core/maths.h"

#include <cstdint>
#include <string>
#include <vector>

class Node;
class NodeJoint;
struct InputDevice;
struct InputEvent;

// ---- core <- scene: the level's scene graph and its view ----
struct SceneGraphHooks {
    // The level's node with this id (the root for 1), or null.
    Node* (*find)(int64_t id) = nullptr;
    // The level marks the node dead for its next purge; true when a level took the node.
    bool (*kill)(Node* node) = nullptr;
    // The level takes the node out of its parent and leaves it idle; true when a level took the node.
    bool (*remove)(Node* node) = nullptr;
    // Appends the world layer's objects owned by the id (and what owned weapons own).
    bool (*take_owned)(int64_t owner_id, std::vector<Node*>& out) = nullptr;
    // Drops the frame's buffered joints between the two ids; true when one was dropped.
    bool (*remove_joints)(int64_t id_a, int64_t id_b) = nullptr;
    // The object under a pointer at this world position (with only_with_help, only objects with a help
    // text), and a pointer body put at a position at rest.
    Node* (*pick)(const Vec2& pointer, bool only_with_help) = nullptr;
    void (*place_pointer)(Node* pointer, const Vec2& position) = nullptr;
    // The camera, the screen centre, and whether slot 0 of the camera watch holds an object.
    Vec2* (*camera)() = nullptr;
    Vec2 (*screen_center)() = nullptr;
    bool (*camera_watched)() = nullptr;
    // The running level's LEVEL_ID, whose scenario records run.
    int (*level_id)() = nullptr;
};
// clang-format off
#define SCENE_GRAPH_HOOK_ENTRIES(X) \
    X(find) X(kill) X(remove) X(take_owned) X(remove_joints) X(pick) X(place_pointer) X(camera) \
    X(screen_center) X(camera_watched) X(level_id)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(SceneGraphHooks, SCENE_GRAPH_HOOK_ENTRIES);
extern SceneGraphHooks g_scene_graph_hooks;

// ---- core <- physics: bodies and their joints ----
struct BodyHooks {
    // A new joint from a to b (both bodies), not yet kept by any node.
    NodeJoint* (*new_joint)(Node* a, Node* b, int type, float radius, float fake, float strength,
                            float shift_a_x, float shift_a_y, float shift_b_x, float shift_b_y, float angle,
                            float angle_constrain, float renderable, int necess, float life, bool carry,
                            const char* overlay_sprite, bool softup) = nullptr;
    // A pointer entered or left a body.
    void (*focus)(Node* body, InputDevice* device) = nullptr;
    void (*unfocus)(Node* body, InputDevice* device) = nullptr;
    // The current profile's faction relations (8 x 8), or null without a profile.
    void (*relations_changed)(float (*table)[8]) = nullptr;
    // The count of moving bodies the world keeps (MOVABLE), which the stage clears and dumps.
    int* (*movable)() = nullptr;
    // A node or a joint may have died, or a node came into a level's tree: the frame's purge of dead
    // nodes is due. Without it the frame leaves the purge out.
    void (*note_death)() = nullptr;
};
// clang-format off
#define BODY_HOOK_ENTRIES(X) \
    X(new_joint) X(focus) X(unfocus) X(relations_changed) X(movable) X(note_death)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(BodyHooks, BODY_HOOK_ENTRIES);
extern BodyHooks g_body_hooks;

// What a profile notes of a weapon: its catalogue code, its lock bit, its kind, its name and the item
// codes of the gems set in it (0: none).
struct WeaponFacts {
    int itemcode = 0;
    uint64_t lockbit = 0;
    int type = 0;
    std::string name;
    int gems[3] = {0, 0, 0};
};

// ---- core <- actors: a profile's pilot and machine ----
struct MachineHooks {
    // The pointer's motion steers the pilot (a player's pilot not driven by its AI).
    void (*steer)(Node* pilot, const Vec2& motion, int kind) = nullptr;
    // The pilot closes its grip (button 1 pressed) unless it repels with weapons, and opens it again
    // when the button (1 or 2) is let go.
    void (*press_grip)(Node* pilot) = nullptr;
    void (*release_grip)(Node* pilot, int action) = nullptr;
    // The number of armour plates of the pilot's machine; -1 when the pilot is no machine.
    int (*armour_count)(Node* pilot) = nullptr;
    // The facts of a weapon; false when the object is no weapon.
    bool (*weapon_facts)(Node* object, WeaponFacts& out) = nullptr;
    // The machine takes the items new to it and names each taken one (code, name); false when the pilot is
    // no machine.
    bool (*take_new_items)(Node* pilot, std::vector<std::pair<int, std::string>>& taken) = nullptr;
    // The machine's weapons, in order.
    void (*weapons)(Node* pilot, std::vector<Node*>& out) = nullptr;
};
// clang-format off
#define MACHINE_HOOK_ENTRIES(X) \
    X(steer) X(press_grip) X(release_grip) X(armour_count) X(weapon_facts) X(take_new_items) \
    X(weapons)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(MachineHooks, MACHINE_HOOK_ENTRIES);
extern MachineHooks g_machine_hooks;

// ---- core <- ui: the widgets, the texts and a profile's panel ----
struct WidgetHooks {
    // The open speech bubble, and the text field that has the keyboard.
    Node* (*speech_bubble)() = nullptr;
    Node* (*edit_focus)() = nullptr;
    // A pointer held on a button sets its value; typed characters and keys go to an edited field.
    void (*apply_value)(Node* button, const Vec2& position, InputDevice* device) = nullptr;
    void (*edit_char)(Node* button, const InputEvent& event) = nullptr;
    void (*edit_key)(Node* button, const InputEvent& event) = nullptr;
    // Pointer bodies for every active device, and the multi-mouse status text.
    void (*set_cursor)(int kind, float scale, bool trail, const char* sprite, const char* name) = nullptr;
    void (*show_mouse_status)() = nullptr;
    // The help box that Alt opens and closes, and a text box closed with a result.
    void (*show_help_popup)() = nullptr;
    void (*close_help)() = nullptr;
    void (*close_replica)(Node* box, bool result) = nullptr;
    // Line `line` of dialog table `table`; empty when none.
    std::string (*dialog_text)(int table, int line) = nullptr;
    // A profile's item panel: whether the node is one, and what its buttons, wheel and keys do there.
    bool (*is_panel)(Node* panel) = nullptr;
    void (*panel_press)(Node* panel, int action) = nullptr;
    void (*panel_hold)(Node* panel, int action) = nullptr;
    void (*panel_release)(Node* panel, int action) = nullptr;
    void (*panel_scroll)(Node* panel, float amount) = nullptr;
    void (*panel_use_item)(Node* panel, int itemcode, bool release) = nullptr;
    // The item code of the item selected in the panel, 0 when none.
    int (*panel_selected_item)(Node* panel) = nullptr;
    void (*panel_bind_key)(Node* panel, int itemcode, int keycode) = nullptr;
    void (*panel_unbind_key)(Node* panel, int keycode) = nullptr;
};
// clang-format off
#define WIDGET_HOOK_ENTRIES(X) \
    X(speech_bubble) X(edit_focus) X(apply_value) X(edit_char) X(edit_key) X(set_cursor) \
    X(show_mouse_status) X(show_help_popup) X(close_help) X(close_replica) X(dialog_text) \
    X(is_panel) X(panel_press) X(panel_hold) X(panel_release) X(panel_scroll) X(panel_use_item) \
    X(panel_selected_item) X(panel_bind_key) X(panel_unbind_key)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(WidgetHooks, WIDGET_HOOK_ENTRIES);
extern WidgetHooks g_widget_hooks;

// ---- core <- scenario: the stage ----
// The stage's variables (its state word, its figures that a profile reads and writes when a stage starts
// and when it is scored) are the level state's (core/stage.h), which the core uses directly.
struct StageHooks {
    // The stage's message, prompt and hint boxes and its screen overlay, each null when not open.
    Node* (*message_box)() = nullptr;
    Node* (*prompt_box)() = nullptr;
    Node* (*hint_box)() = nullptr;
    Node* (*screen_overlay)() = nullptr;
    // The game-mode menu (a second mouse joined).
    void (*mode_menu)(int mode) = nullptr;
    // hight_x, hight_y, low_x, low_y.
    const float* (*arena_bounds)() = nullptr;
    // The calibration is over: shown dpi and the device's new factor.
    void (*calibration_done)(int shown_dpi, float speed) = nullptr;
};
// clang-format off
#define STAGE_HOOK_ENTRIES(X) \
    X(message_box) X(prompt_box) X(hint_box) X(screen_overlay) X(mode_menu) X(arena_bounds) \
    X(calibration_done)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(StageHooks, STAGE_HOOK_ENTRIES);
extern StageHooks g_stage_hooks;

// ---- core <- editor: the tool layer ----
struct ToolLayerHooks {
    // Whether the tool layer is on; while it is, keys, buttons and the wheel go to it.
    bool (*active)() = nullptr;
    void (*key)(int key) = nullptr;
    void (*mouse_down)(int button) = nullptr;
    void (*mouse_up)(int button) = nullptr;
    void (*wheel)(int steps) = nullptr;
    // After each pointer motion of a device while the tool layer is on.
    void (*mouse_move)() = nullptr;
    // Switches the tool layer on or off (the debug key, while DBG_EDITOR is set).
    void (*flip)() = nullptr;
};
// clang-format off
#define TOOL_LAYER_HOOK_ENTRIES(X) \
    X(active) X(key) X(mouse_down) X(mouse_up) X(wheel) X(mouse_move) X(flip)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(ToolLayerHooks, TOOL_LAYER_HOOK_ENTRIES);
extern ToolLayerHooks g_tool_layer_hooks;

// ---- core <- app: the running game's tasks, level and pause ----
struct ApplicationHooks {
    // True while the physics task runs: game time passes only then.
    bool (*physics_running)() = nullptr;
    // After each frame's tasks and the frame limiter (the raw-input read).
    void (*after_frame)() = nullptr;
    // The window gained its focus back (render targets made meanwhile are refreshed), or lost it (every
    // sound is muted).
    void (*focus_gained)() = nullptr;
    void (*focus_lost)() = nullptr;
    // The remembered mouse factor of a device; false starts a calibration.
    bool (*set_calibration)(InputDevice* device) = nullptr;
    // The level last loaded.
    const char* (*current_level)() = nullptr;
    // The pause request (Esc): opens the pause menu, false when it was open already; and closing it.
    bool (*open_pause)() = nullptr;
    void (*close_pause)() = nullptr;
    // Saves a pilot's machine with its parts to the path; false on a failed write.
    bool (*save_machine)(Node* pilot, const std::string& path) = nullptr;
    // Ends the game: the profiles and the configuration written, every task stopped.
    void (*exit_game)() = nullptr;
    // Whether the game ships the level file of this bare name (it can be loaded).
    bool (*level_shipped)(const std::string& name) = nullptr;
};
// clang-format off
#define APPLICATION_HOOK_ENTRIES(X) \
    X(physics_running) X(after_frame) X(focus_gained) X(focus_lost) X(set_calibration) \
    X(current_level) X(open_pause) X(close_pause) X(save_machine) X(exit_game) X(level_shipped)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(ApplicationHooks, APPLICATION_HOOK_ENTRIES);
extern ApplicationHooks g_application_hooks;
