/*
 * Connects the input hooks to the editor. Each handler asks for the instance when it runs and
 * keeps no pointer, so events that arrive while no editor exists are dropped.
 */
#include "editor/editor_input.h"

#include "core/input_device.h"
#include "editor/editor.h"

void install_editor_input_hooks() {
    g_input_hooks.editor_on = [] { return g_editor_on; };
    g_input_hooks.editor_key = [](int key) {
        if (Editor* e = Editor::instance()) e->on_key(key);
    };
    g_input_hooks.editor_mouse_down = [](int button) {
        if (Editor* e = Editor::instance()) e->on_mouse_down(button);
    };
    g_input_hooks.editor_mouse_up = [](int button) {
        if (Editor* e = Editor::instance()) e->on_mouse_up(button);
    };
    g_input_hooks.editor_wheel = [](int steps) {
        if (Editor* e = Editor::instance()) e->on_wheel(steps);
    };
}
