// A headless level for the editor tests: the physics test world with its world layer in a temporary game
// folder with the game's log, mouse 0 as the only active device, and an editor switched on whose master
// starts empty as in the running game. Everything is put back when the fixture ends.
#pragma once

#include "../physics/physics_world.h"
#include "../support/hook_tables.h"
#include "../support/temp_game_dir.h"

#include "core/input_device.h"
#include "core/input_task.h"
#include "core/mesh.h"
#include "engine/engine_backend.h"
#include "editor/editor.h"
#include "physics/body.h"
#include "scene/graphics.h"
#include "scene/ph_state.h"
#include "scene/render_state.h"
#include "scene/sg.h"
#include "scene/sky.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace editor_test {

class EditorTest : public ::testing::Test {
  protected:
    EditorTest() {
        m_saved_devices = g_active_devices;
        g_active_devices = {&m_mouse};
        m_editor = std::make_unique<Editor>();
        m_editor->m_master.set(nullptr);
        g_editor_on = true;
        // The view as the camera step leaves it, so that screen and world points agree.
        g_camera_translation = g_view_center - g_camera + g_shake;
    }
    ~EditorTest() override {
        m_editor.reset();
        g_editor_on = false;
        g_active_devices = m_saved_devices;
        g_key_shift = g_key_ctrl = g_key_alt = false;
    }

    Editor& ed() { return *m_editor; }
    Node* world() { return m_world.world(); }
    std::vector<Node*> layer() { return {world()->m_children.begin(), world()->m_children.end()}; }

    // A static box body in the world layer.
    Body* box(float x, float y, float w = 20, float h = 20, float density = 0) {
        return m_world.add(x, y, w, h, density);
    }

    // Mouse 0 moved to the point as the input task moves it: the held object follows and the object
    // under it is picked again among every body.
    void move_to(float x, float y) {
        m_mouse.m_pos = Vec2(x, y);
        if (auto* g = dynamic_cast<Graphics*>(m_mouse.m_cursor.get()); g && g->m_state) {
            g->m_state->m_pos = m_mouse.m_pos;
            g->m_state->m_prev_pos = m_mouse.m_pos;
        }
        if (m_mouse.m_cursor.get()) m_mouse.m_hover.set(g_sg->pick(m_mouse.m_pos, false, false));
    }
    void click(int button = 1) {
        ed().on_mouse_down(button);
        ed().on_mouse_up(button);
    }
    void click_at(float x, float y, int button = 1) {
        move_to(x, y);
        click(button);
    }
    void modifiers(bool shift, bool ctrl, bool alt) {
        g_key_shift = shift;
        g_key_ctrl = ctrl;
        g_key_alt = alt;
    }
    Node* held() { return m_mouse.m_cursor.get(); }
    std::string tool() { return editor_tool(); }
    // The select pointer in hand, as the game's cursor set-up gives it.
    void select_pointer() {
        ed().kill_held();
        ed().put_on_cursor(nullptr);
    }
    // A frame: the dead are purged at its start.
    void frame() { m_world.step(); }

    // Every hook table as the game installs it, put back when the test ends.
    test_support::HookTablesScope m_hooks;
    test_support::TempGameDir m_dir;
    // An initiated headless engine, so that the overlay's lines are recorded.
    HeadlessEngineScope m_engine;
    physics_test::World m_world;
    InputDevice m_mouse;
    std::vector<InputDevice*> m_saved_devices;
    std::unique_ptr<Editor> m_editor;
};

} // namespace editor_test
