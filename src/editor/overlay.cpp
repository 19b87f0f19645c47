// The editor's overlay: straight lines over the finished picture, at depth 0.5.
#include "editor/editor.h"

#include "core/input_device.h"
#include "core/mesh.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "scene/graphics.h"
#include "scene/ph_state.h"
#include "scene/sky.h"

namespace {

void line(const Vec2& a, const Vec2& b, uint32_t color) {
    if (g_engine) g_engine->gfx_render_line(a.x, a.y, b.x, b.y, color, OVERLAY_DEPTH);
}

// Where a world point is drawn on the screen, without depth: the camera step's translation.
Vec2 view_offset() {
    return g_camera_translation;
}

// The turned box of half sizes (hw, hh) about the body's drawn position.
void body_frame(Body* b, float hw, float hh, uint32_t color) {
    Vec2 p = b->m_state->m_pos;
    b->world_to_screen(p);
    const Mat22& m = b->m_rotation;
    const Vec2 offsets[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    Vec2 c[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2& o = offsets[i];
        c[i] = Vec2(m.m0 * o.x + m.m1 * o.y, m.m2 * o.x + m.m3 * o.y) + p;
    }
    for (int i = 0; i < 4; ++i) line(c[i], c[(i + 1) % 4], color);
}

} // namespace

void draw_frame(Node* object, uint32_t color) {
    Body* b = dynamic_cast<Body*>(object);
    if (!b || !b->m_mesh || b->m_mesh->m_size < 1 || !b->m_state) return;
    body_frame(b, b->m_mesh->m_width * 0.5f, b->m_mesh->m_height * 0.5f, color);
}

bool Editor::render() {
    if (!g_editor_on) return true;
    // Dead and freed objects have left the selection before anything of them is read.
    for (Node* n : selection()) {
        Body* b = dynamic_cast<Body*>(n);
        if (!b || !b->m_mesh || b->m_mesh->m_size < 1 || !b->m_state) continue;
        float hw = b->m_mesh->m_width * 0.5f, hh = b->m_mesh->m_height * 0.5f;
        if (hw == 0 && hh == 0) hw = hh = 3;
        body_frame(b, hw, hh, SELECTION_COLOR);
    }
    const Vec2 off = view_offset();
    const Vec2 mouse = editor_point() + off;
    if (m_join_first.get()) line(mouse, m_join_anchor + off, PENDING_COLOR);
    draw_frame(m_master.get(), MASTER_COLOR);
    if (m_box_select) {
        const Vec2 a = m_press + off;
        line(a, Vec2(mouse.x, a.y), PENDING_COLOR);
        line(Vec2(mouse.x, a.y), mouse, PENDING_COLOR);
        line(mouse, Vec2(a.x, mouse.y), PENDING_COLOR);
        line(Vec2(a.x, mouse.y), a, PENDING_COLOR);
    }
    return true;
}
