/*
 * Fills the input hooks with the interface's functions, so that input code reaches widgets and
 * menus without knowing their classes. Hooks that downcast a node check its class code first and
 * ignore a node that fails.
 */
#include "ui/ui_input.h"

#include "core/input_device.h"
#include "ui/button.h"
#include "ui/menus.h"
#include "ui/replica.h"

void install_ui_input_hooks() {
    // The link is read at each call, so the hook follows later changes of the bubble.
    g_input_hooks.speech_bubble = [] { return g_speech_bubble.get(); };
    g_input_hooks.edit_focus = [] { return g_edit_focus.get(); };
    g_input_hooks.apply_value = [](Node* button, const Vec2& position, InputDevice* device) {
        // The call is virtual: a Slider that passes the check runs its own override.
        if (is_a(button, BUTTON_CODE)) static_cast<Button*>(button)->apply_value(position, device);
    };
    g_input_hooks.edit_char = [](Node* button, const InputEvent& event) {
        if (is_a(button, BUTTON_CODE)) static_cast<Button*>(button)->edit_char(event);
    };
    g_input_hooks.edit_key = [](Node* button, const InputEvent& event) {
        if (is_a(button, BUTTON_CODE)) static_cast<Button*>(button)->edit_key(event);
    };
    g_input_hooks.set_cursor = set_cursor;
    g_input_hooks.show_mouse_status = show_mouse_status;
    g_input_hooks.show_help_popup = show_help_popup;
    g_input_hooks.close_help = close_help;
    g_input_hooks.close_replica = [](Node* box, bool result) {
        if (is_a(box, REPLICA_CODE)) static_cast<Replica*>(box)->close(result);
    };
}
