#include "editor/registration.h"

#include "content/hooks.h"
#include "core/hooks.h"
#include "editor/editor.h"
#include "physics/body.h"
#include "physics/hooks.h"
#include "scene/hooks.h"

void register_editor_classes() {
    // The editor makes no class of its own for files: it only installs its hooks.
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
        .mouse_move =
            [] {
                if (Editor* e = Editor::instance()) e->on_mouse_move();
            },
        .flip = [] { g_editor_on = !g_editor_on; },
    };
    g_tool_draw_hooks = ToolDrawHooks{
        .render_editor =
            [] {
                if (Editor* editor = Editor::instance()) editor->render();
            },
    };
    g_placement_hooks.editor_master = [] {
        Editor* e = Editor::instance();
        return e ? e->m_master.get() : nullptr;
    };
    g_builder_hooks.random_skin = [](Body* body) { Editor::random_skin(body); };
}
