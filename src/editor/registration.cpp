/*
 * Joins the lower layers to the editor through tables of function hooks, so that they can call it
 * without including its header. Most of the lambdas look up Editor::instance() at the moment of
 * the call, not at registration, so the hooks can be installed before an editor exists. Without
 * one, an event does nothing and a query gives null or 0. The on/off state is the shared
 * g_editor_on, which needs no editor object.
 */
#include "editor/registration.h"

#include "content/hooks.h"
#include "core/hooks.h"
#include "editor/editor.h"
#include "physics/body.h"
#include "physics/hooks.h"
#include "scene/hooks.h"
#include "ui/hooks.h"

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
    // Only this one member is assigned, so other hooks already set in the table stay; the tables
    // above are replaced whole.
    g_placement_hooks.editor_master = [] {
        Editor* e = Editor::instance();
        return e ? e->m_master.get() : nullptr;
    };
    g_builder_hooks.random_skin = [](Body* body) { Editor::random_skin(body); };
    g_editor_panel_hooks = EditorPanelHooks{
        .selection =
            [](std::vector<Node*>& out) {
                // Without an editor the caller's vector is left as it was, not emptied.
                if (Editor* e = Editor::instance()) out = e->selection();
            },
        .master_id =
            [] {
                Editor* e = Editor::instance();
                return e ? e->m_master.id() : int64_t(0);
            },
        .new_layer =
            [] {
                Editor* e = Editor::instance();
                // Hands out the address of the editor's own field, so the pointer must not outlive
                // the editor.
                return e ? &e->m_new_layer : nullptr;
            },
        .toggle_layer_bits = [](Node* object, int bits) { toggle_layer_bits(object, unsigned(bits)); },
        .set_pallet =
            [](const char* name) {
                if (Editor* e = Editor::instance()) e->set_pallet(name);
            },
        .set_master_cursor =
            [] {
                if (Editor* e = Editor::instance()) e->set_master_cursor();
            },
    };
}
