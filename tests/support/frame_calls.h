// The drawing calls of one scene on the screen, as the headless engine records them, and the calls
// of one kind among them.
#pragma once

#include "engine/engine_backend.h"

#include <vector>

namespace test_support {

// The calls of one scene on the screen around `draw`.
template <class F> std::vector<EngineCall> draw_calls(Engine* e, F&& draw) {
    e->gfx_begin_scene(0);
    draw();
    e->gfx_end_scene();
    return engine_last_frame_calls();
}

inline std::vector<EngineCall> only(const std::vector<EngineCall>& calls, EngineCall::Kind kind) {
    std::vector<EngineCall> out;
    for (const EngineCall& c : calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

// The quads drawn between begin and end of one screen scene.
template <class F> std::vector<EngineCall> draw_quads(Engine* e, F&& draw) {
    return only(draw_calls(e, draw), EngineCall::Quad);
}

} // namespace test_support
