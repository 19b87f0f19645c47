// A designer's session through the input task, with the engine's events pushed as a player makes them:
// in the shipped main menu, with DBG_EDITOR set, F9 switches the editor on, the wheel picks a prototype,
// three clicks stamp three copies, a box selects them, a copy picked up is turned by the wheel and
// dropped, and nothing writes an "ERROR" line.
#include "../core/input_support.h"

#include "editor/editor.h"
#include "physics/body.h"
#include "scene/graphics.h"
#include "scene/ph_state.h"
#include "scene/render_state.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"

#include <cmath>

namespace session_test {

using namespace input_test;

namespace {

class EditorSession : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        ASSERT_TRUE(m_dir.copy_shipped({"media.script", "Media", "Data/Levels/MENUE.seria"}));
        m_resources = std::make_unique<ResourceManager>("media.script");
        m_saved_resources = g_resources;
        g_resources = m_resources.get();
        m_sg = std::make_unique<SG>();
        sg_reset_level_defaults();
        ASSERT_TRUE(sg_read_level("MENUE.seria"));
        ASSERT_TRUE(m_sg->load());
        m_hooks->restore();
        g_application_hooks.set_calibration = nullptr;
        g_application_hooks.open_pause = nullptr;
        g_application_hooks.close_pause = nullptr;
        g_current_level = "MENUE.seria";
        g_application_hooks.current_level = [] { return g_current_level.c_str(); };
        g_join_locked = false;
        CORE_MOUSE_OVERALL = 1;
        DBG_EDITOR = true;
        g_camera_translation = g_view_center - g_camera;
        g_evdev_folder = "/nonexistent/zarvoleth/input";
        m_editor = std::make_unique<Editor>();
        m_task = new InputTask();
        m_hold = m_task;
    }
    void TearDown() override {
        m_hold = nullptr;
        ManagedObject::collect_garbage();
        m_editor.reset();
        g_editor_on = false;
        m_sg.reset();
        g_resources = m_saved_resources;
        m_resources.reset();
        sg_reset_level_defaults();
        g_current_level.clear();
        InputTest::TearDown();
    }

    void push(int type, int key, float x = 0, float y = 0, int wheel = 0) {
        engine_push_event(event(type, key, x, y, wheel));
    }
    // The pointer moved by (dx, dy) world units while it carries a body (3.2 x 0.3 per screen unit).
    void move(float dx, float dy) {
        push(INPUT_MOUSEMOVE, 0, 400 + dx / 0.96f, 300 + dy / 0.96f);
        m_task->update();
        // The camera step of the frame: a pointer past the screen's edge scrolls the view.
        g_camera_translation = g_view_center - g_camera;
    }
    void click(int button = 1) {
        push(INPUT_MBUTTONDOWN, button);
        push(INPUT_MBUTTONUP, button);
        m_task->update();
    }
    void key(int code) {
        push(INPUT_KEYDOWN, code);
        push(INPUT_KEYUP, code);
        m_task->update();
    }
    Node* held() { return g_input_devices[0].m_cursor.get(); }

    std::unique_ptr<ResourceManager> m_resources;
    ResourceManager* m_saved_resources = nullptr;
    std::unique_ptr<SG> m_sg;
    std::unique_ptr<Editor> m_editor;
    InputTask* m_task = nullptr;
    ManagedPtr<Task> m_hold;
};

} // namespace

TEST_F(EditorSession, StampBoxSelectPickUpTurnAndDrop) {
    // The engine's mouse joins and carries the select pointer.
    click();
    ASSERT_FALSE(g_active_devices.empty());
    ASSERT_EQ(editor_tool(), SELECT_POINTER);
    key(0x78);
    ASSERT_TRUE(g_editor_on);
    Editor& ed = *m_editor;

    // Far below the menu, where nothing stands.
    move(0, 900);
    const Vec2 start = g_input_devices[0].m_pos;
    // Twenty-six notches back: the palette's "stone_benedicti_01".
    push(INPUT_MOUSEWHEEL, 0, 0, 0, -26);
    m_task->update();
    EXPECT_EQ(ed.m_pallet_index, 26);
    ASSERT_EQ(editor_tool().rfind("stone_benedicti_", 0), 0u) << editor_tool();
    std::vector<Body*> stamped;
    for (int i = 0; i < 3; ++i) {
        move(40, 0);
        stamped.push_back(dynamic_cast<Body*>(held()));
        click();
    }
    ASSERT_EQ(stamped.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(stamped[size_t(i)], nullptr);
        EXPECT_NE(stamped[size_t(i)], held());
        EXPECT_NEAR(stamped[size_t(i)]->position().x, start.x + 40.0f * float(i + 1), 0.5f);
    }

    // The right button brings the select pointer back; a box around the three selects them.
    click(2);
    ASSERT_EQ(editor_tool(), SELECT_POINTER);
    move(-100, -30);
    push(INPUT_MBUTTONDOWN, 1);
    m_task->update();
    EXPECT_TRUE(ed.m_box_select);
    move(130, 60);
    push(INPUT_MBUTTONUP, 1);
    m_task->update();
    std::vector<Node*> sel = ed.selection();
    ASSERT_EQ(sel.size(), 3u);
    for (Body* b : stamped) EXPECT_NE(std::find(sel.begin(), sel.end(), b), sel.end());

    // Onto the middle copy: a click picks it up, SHIFT and the wheel turn it, a click drops it.
    const Vec2 p = g_input_devices[0].m_pos;
    move(stamped[1]->position().x - p.x, stamped[1]->position().y - p.y);
    click();
    ASSERT_EQ(held(), stamped[1]);
    push(INPUT_KEYDOWN, 0x10);
    push(INPUT_MOUSEWHEEL, 0, 0, 0, 5);
    push(INPUT_KEYUP, 0x10);
    m_task->update();
    EXPECT_NEAR(stamped[1]->m_state->m_angle, 3.14159265f * 0.1f, 1e-4f);
    move(0, 60);
    click();
    EXPECT_NE(held(), stamped[1]);
    EXPECT_NEAR(stamped[1]->position().y, stamped[0]->position().y + 60, 0.5f);
    EXPECT_NE(stamped[1]->m_active, -1);

    // Switched off by the same key; nothing in the error log.
    key(0x78);
    EXPECT_FALSE(g_editor_on);
    const std::string errors = m_dir.errors();
    EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
}

} // namespace session_test
