// The menu's pointer picks what it is drawn over, while its motion pushes the camera: a mouse that needs
// no calibration joins, then strokes along the slots' row and back, and in every frame the widget under the
// drawn pointer is the one the pointer hovers.
#include "../support/pushed_input.h"
#include "../support/scene_harness.h"

#include "core/config.h"
#include "core/hooks.h"
#include "core/input_device.h"
#include "physics/body.h"
#include "ui/button.h"
#include "ui/menus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace menu_pointer_test {

using test_support::SceneHarness;

namespace {

// The slot buttons whose box holds the point (world coordinates, both drawn at depth 1).
Node* slot_button_under(const Vec2& p) {
    for (auto& row : g_slot_links)
        for (int link : {0, 1, 3}) {
            Body* b = as_body(row[size_t(link)].get());
            if (!b || !b->m_mesh) continue;
            const Vec2 d = p - b->position();
            if (std::fabs(d.x) < b->m_mesh->m_width * 0.5f - 1 &&
                std::fabs(d.y) < b->m_mesh->m_height * 0.5f - 1)
                return b;
        }
    return nullptr;
}

TEST(MenuPointer, PicksTheWidgetItIsDrawnOverWhileTheCameraFollows) {
    SceneHarness game({.level = "LANGSELECT.seria", .seed = 3, .frames = 1500});
    std::string config = game.dir().read("Config.ini");
    config.insert(config.find("CORE_MOUSE0=") + 12, "Simple"); // a mouse measured before
    game.dir().write("Config.ini", config);
    int over = 0, wrong = 0, moved_camera = 0;
    Vec2 last_camera;
    game.run([&](SceneHarness& h, int frame) {
        if (g_current_level != "MENUE.seria") return;
        if (frame == 1000) h.click();
        if (frame <= 1050 || g_input_devices.empty()) return;
        InputDevice& d = g_input_devices.front();
        Body* cursor = as_body(d.m_cursor.get());
        if (!cursor) return;
        // Frames after a stroke: the hover was picked where the pointer now stands.
        Node* under = slot_button_under(cursor->position());
        if (under) ++over;
        if (under && d.m_hover.get() != under) ++wrong;
        if ((*g_scene_graph_hooks.camera() - last_camera).length() > 0) ++moved_camera;
        last_camera = *g_scene_graph_hooks.camera();
        // Down onto the slots' row (the pointer comes at the camera, above it), then along it and back.
        const int t = frame - 1050;
        const float reach = CORE_MOUSE_OVERALL * d.m_speed * 0.3f; // a shown pointer's motion per count
        if (t == 1)
            test_support::push_mouse_counts(0, (138 - cursor->position().y) / reach);
        else
            test_support::push_mouse_counts(t % 400 < 200 ? 9 : -9, 0);
    });
    EXPECT_GT(over, 10) << "the pointer crossed the slots' buttons";
    EXPECT_GT(moved_camera, 10) << "the camera followed the pointer";
    EXPECT_EQ(wrong, 0) << "frames whose hover was not what the pointer is drawn over";
}

} // namespace

} // namespace menu_pointer_test
