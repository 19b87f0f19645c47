#include "editor/registration.h"

#include "core/hooks.h"
#include "editor/editor.h"
#include "scene/hooks.h"

void register_editor_classes() {
    // Stand-in: nothing of this folder is made by class code yet; the editor's classes join here as they are
    // built.
    g_tool_layer_hooks = ToolLayerHooks{
        .active = [] { return g_editor_on; },
        .key =
            [](int key) {
                if (Editor* e = Editor::instance()) e->on_key(key);
            },
        .mouse_down =
            [](int button) {
                if (Editor* e = Editor::instance()) e->on_mouse_down(button);
            },
        .mouse_up =
            [](int button) {
                if (Editor* e = Editor::instance()) e->on_mouse_up(button);
            },
        .wheel =
            [](int steps) {
                if (Editor* e = Editor::instance()) e->on_wheel(steps);
            },
    };
    g_tool_draw_hooks = ToolDrawHooks{
        .render_editor =
            [] {
                if (Editor* editor = Editor::instance()) editor->render();
            },
    };
}
