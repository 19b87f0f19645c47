// What the drawn fixture tests share: the background they clear to, a frame of the scene drawn through
// the engine, the count of pixels around a point that are not the background, and the view put back
// however the test ends.
#pragma once

#include "core/maths.h"
#include "engine/engine.h"
#include "scene/sg.h"
#include "scene/sky.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace test_support {

constexpr uint32_t FIXTURE_BACKGROUND = 0xFF202830;

// One frame of the scene (and its interface, when asked) on the background; false when the frame
// could not begin.
inline bool draw_scene(Engine* e, bool gui = false) {
    if (!e->gfx_begin_scene(0)) return false;
    e->gfx_clear(FIXTURE_BACKGROUND);
    g_sg->render();
    if (gui) g_sg->render_gui();
    e->gfx_end_scene();
    return true;
}

// The pixels of a w x h picture that are not the background, in the square of the half side about
// the screen point where the world point is drawn.
inline int lit_around(const std::vector<uint32_t>& px, int w, int h, const Vec2& at, int half) {
    const int cx = int(at.x - g_camera.x + g_view_center.x);
    const int cy = int(at.y - g_camera.y + g_view_center.y);
    int lit = 0;
    for (int y = std::max(0, cy - half); y < std::min(h, cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min(w, cx + half); ++x)
            lit += (px[size_t(y * w + x)] & 0xffffff) != (FIXTURE_BACKGROUND & 0xffffff);
    return lit;
}

// The camera and the view centre as they stood, put back when the test's block ends.
struct KeptView {
    Vec2 camera = g_camera, view_center = g_view_center;
    KeptView() = default;
    KeptView(const KeptView&) = delete;
    KeptView& operator=(const KeptView&) = delete;
    ~KeptView() {
        g_camera = camera;
        g_view_center = view_center;
    }
};

} // namespace test_support
