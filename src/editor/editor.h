// The level editor; drawn and fed with input only while g_editor_on is set.
#pragma once

#include "core/singleton.h"
#include "scene/render_state.h"

class Editor : public Singleton<Editor> {
  public:
    Editor();
    ~Editor() override;
    // Draws the editor's tools and selection; nothing while the editor is off.
    bool render();
    // Stand-in input handlers until the editor is built: they do nothing yet.
    void on_key(int key) {}
    void on_mouse_down(int button) {}
    void on_mouse_up(int button) {}
    void on_wheel(int steps) {}
};
