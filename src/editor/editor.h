// The level editor; drawn and fed with input only while g_editor_on is set.
#pragma once

#include "core/singleton.h"

class Editor : public Singleton<Editor> {
  public:
    Editor();
    ~Editor() override;
    // Draws the editor's tools and selection; nothing while the editor is off.
    bool render();
};

// The editor mode; nothing in the game sets it yet.
extern bool g_editor_on;
