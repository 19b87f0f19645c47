#include "editor/registration.h"

#include "editor/editor.h"
#include "editor/editor_input.h"
#include "scene/video_task.h"

void register_editor_classes() {
    // Stand-in: nothing of this folder is made by class code yet; the editor's classes join here as they are
    // built.
    install_editor_input_hooks();
    g_video_hooks.render_editor = [] {
        if (Editor* editor = Editor::instance()) editor->render();
    };
}
