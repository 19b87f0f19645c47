// Shared helpers of the render tests: the calls of one drawn screen scene, and the quads among them.
#pragma once

#include "engine/engine_backend.h"

#include <vector>

namespace render_test {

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

} // namespace render_test
