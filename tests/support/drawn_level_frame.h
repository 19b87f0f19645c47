// One drawn frame of the level as the video task draws it, for tests that look at a picture: the world
// layer's live bodies go into the frame's body buffer, then the world and its screen layer are drawn over
// a clear colour. False when the engine gave no frame to draw into.
#pragma once

#include "engine/engine.h"
#include "physics/body.h"
#include "physics/physics_world.h"
#include "scene/sg.h"

#include <cstdint>

namespace test_support {

inline bool draw_level_frame(SG* sg, Engine* e, uint32_t clear) {
    g_physics_body_count = 0;
    for (Node* n : sg->world()->m_children)
        if (Body* b = as_body(n); b && b->m_active >= 0) {
            b->set_active(1);
            physics_buffer_append(b);
        }
    if (!e->gfx_begin_scene(0)) return false;
    e->gfx_clear(clear);
    sg->render();
    sg->render_gui();
    e->gfx_end_scene();
    return true;
}

} // namespace test_support
