/*
 * Routes the input hooks' focus and unfocus calls to bodies; nodes of other kinds are ignored.
 */
#include "physics/physics_input.h"

#include "core/input_device.h"
#include "physics/body.h"

void install_physics_input_hooks() {
    g_input_hooks.focus = [](Node* node, InputDevice* device) {
        // The class check must precede the unchecked downcast.
        if (is_a(node, BODY_CODE)) static_cast<Body*>(node)->focus(device);
    };
    g_input_hooks.unfocus = [](Node* node, InputDevice* device) {
        if (is_a(node, BODY_CODE)) static_cast<Body*>(node)->unfocus(device);
    };
}
