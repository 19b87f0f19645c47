// Mouse commands: the tool in hand (the held object's sprite name) decides what a release does; the
// wheel turns, scales or scrolls the palette.
#include "editor/editor.h"

#include "content/creatures.h"
#include "core/input_device.h"
#include "core/input_task.h"
#include "core/link.h"
#include "core/mesh.h"
#include "physics/body.h"
#include "physics/joint.h"
#include "scene/graphics.h"
#include "scene/ph_state.h"
#include "scene/sg.h"
#include "ui/button.h"

#include <cmath>
#include <cstdlib>

namespace {

// A drag shorter than this on both axes is a click.
constexpr float BOX_MIN_DRAG = 10.0f;
constexpr float PI = 3.14159265358979f;

bool is_widget(Node* n) {
    return dynamic_cast<Button*>(n) != nullptr;
}

// The topmost body at mouse 0's point, every body pickable.
Body* pick_at_mouse() {
    if (!g_sg) return nullptr;
    return dynamic_cast<Body*>(g_sg->pick(editor_point(), false, false));
}

Vec2 to_local(Body* b, Vec2 p) {
    b->world_to_local(p);
    return p;
}

} // namespace

void Editor::on_mouse_down(int button) {
    if (button != 1) return;
    Graphics* held = dynamic_cast<Graphics*>(editor_held());
    if (!held || held->m_spritename != SELECT_POINTER || !held->m_state) return;
    m_press = held->m_state->m_pos;
    m_box_select = true;
}

void Editor::on_mouse_up(int button) {
    m_box_select = false;
    if (button != 1 && button != 2) return;
    Node* held = editor_held();
    if (!held) return;
    const std::string tool = editor_tool();
    if (button == 2) {
        if (tool == SELECT_POINTER) {
            m_selection.clear();
        } else if (tool == JOINING_POINTER) {
            m_join_first.set(nullptr);
        } else {
            if (tool == MASTER_POINTER) m_master.set(nullptr);
            kill_held();
            put_on_cursor(nullptr);
        }
        return;
    }
    if (tool == SELECT_POINTER)
        select_release();
    else if (tool == MESHING_POINTER)
        meshing_click();
    else if (tool == JOINING_POINTER)
        join_click();
    else if (tool == ROUTING_POINTER)
        route_click();
    else if (tool == GARLAND_POINTER)
        garland_click();
    else if (tool == MASTER_POINTER)
        master_click();
    else
        put_on_cursor(held); // the stamp: the held object stays, a copy comes to the hand
}

void Editor::select_release() {
    Body* pointer = dynamic_cast<Body*>(editor_held());
    if (!pointer) return;
    const Vec2 p = world_origin(pointer);
    // A box only when the pointer moved far enough from the press; a press and release at one place
    // (or a short drag) is a click wherever it happens.
    const bool box = std::abs(p.x - m_press.x) > BOX_MIN_DRAG || std::abs(p.y - m_press.y) > BOX_MIN_DRAG;
    if (box) {
        if (g_key_shift) return;
        const Vec2 q = pointer->m_state ? pointer->m_state->m_pos : p;
        const Vec2 lo(std::min(m_press.x, q.x), std::min(m_press.y, q.y));
        const Vec2 hi(std::max(m_press.x, q.x), std::max(m_press.y, q.y));
        m_selection.clear();
        std::vector<Node*> found;
        if (g_sg) g_sg->select_in_rect(lo, hi, found);
        for (Node* n : found) select(n);
        return;
    }
    Node* o = editor_under();
    if (!o || is_widget(o)) return;
    if (g_key_shift) {
        toggle_selected(o);
        return;
    }
    // Pick the object up: it is carried from where it stands and stays in its parent.
    kill_held();
    InputDevice* m = editor_mouse();
    if (!m) return;
    if (Graphics* g = dynamic_cast<Graphics*>(o); g && g->m_state) m->m_pos = g->m_state->m_pos;
    m->m_cursor = m->m_hover;
    Graphics* g = dynamic_cast<Graphics*>(o);
    if (g && g->m_z != 0) follow_held();
}

void Editor::toggle_selected(Node* object) {
    if (!object) return;
    prune_selection();
    for (auto it = m_selection.begin(); it != m_selection.end(); ++it) {
        if (it->get()->m_iId == object->m_iId) {
            m_selection.erase(it);
            return;
        }
    }
    select(object);
}

void Editor::start_meshing() {
    Node* first = first_selected();
    if (!first) return;
    kill_held();
    Body* pointer = new Body();
    const Vec2 p = editor_point();
    pointer->setup(p.x, p.y, MESHING_POINTER);
    if (!g_sg || !g_sg->add(pointer, 0)) {
        delete pointer;
        return;
    }
    pointer->load();
    pointer->m_ambient = 1.0f;
    if (InputDevice* m = editor_mouse()) m->m_cursor.set(pointer);
    follow_held();
    Body* f = dynamic_cast<Body*>(first);
    if (!f) return;
    m_selection.clear();
    select(f);
    // The old mesh is kept until the first click, so that leaving the tool at once gives it back.
    delete m_mesh_before;
    m_mesh_before = f->m_mesh;
    f->m_mesh = new Mesh();
    m_meshing.set(f);
}

void Editor::end_meshing() {
    Body* f = dynamic_cast<Body*>(m_meshing.get());
    if (f && m_mesh_before && f->m_mesh && f->m_mesh->m_size == 0) {
        delete f->m_mesh;
        f->m_mesh = m_mesh_before;
    } else {
        delete m_mesh_before;
    }
    m_mesh_before = nullptr;
    m_meshing.set(nullptr);
}

void Editor::meshing_click() {
    Body* f = dynamic_cast<Body*>(first_selected());
    if (!f) {
        kill_held();
        put_on_cursor(nullptr);
        return;
    }
    if (!f->m_mesh) f->m_mesh = new Mesh();
    if (f->m_mesh->m_size >= MESHING_MAX_VERTICES) return;
    f->m_mesh->add_vertex(to_local(f, editor_point()));
    // Once the body has a vertex of its new outline the old one is no longer wanted.
    if (f == m_meshing.get()) {
        delete m_mesh_before;
        m_mesh_before = nullptr;
        m_meshing.set(nullptr);
    }
}

void Editor::join_click() {
    Body* b = pick_at_mouse();
    if (!b) return;
    const Vec2 q = g_key_ctrl ? b->position() : editor_point();
    Body* a = dynamic_cast<Body*>(m_join_first.get());
    if (!a) {
        m_join_first.set(b);
        m_join_anchor = q;
        return;
    }
    const Vec2 d = q - m_join_anchor;
    const float radius = (m_join_anchor - q).length();
    const Vec2 u = d.unit();
    const float angle = std::atan2(-u.y, u.x);
    const Vec2 la = to_local(a, m_join_anchor);
    const Vec2 lb = to_local(b, q);
    const int type = (g_key_shift ? 0 : 1) + (g_key_alt ? 2 : 4);
    const float fake = g_key_alt ? 0.8f : 0.0f;
    a->create_joint(a, b, type, radius, fake, 1.0f, la.x, la.y, lb.x, lb.y, angle, 0, 0.3f, 10, true,
                    Joint::FOREVER, false, "", false);
    m_join_first.set(nullptr);
}

void Editor::route_click() {
    Body* b = pick_at_mouse();
    if (!b) return;
    Graphics* a = dynamic_cast<Graphics*>(m_route_first.get());
    if (!a) {
        m_route_first.set(b);
        return;
    }
    SLink* route = new SLink(b);
    route->m_rout = m_route_kind;
    a->m_routs.push_back(route);
    m_route_first.set(nullptr);
}

void Editor::garland_click() {
    Body* o = dynamic_cast<Body*>(editor_under());
    if (!o) return;
    Body* a = dynamic_cast<Body*>(m_join_first.get());
    if (!a) {
        m_join_first.set(o);
        m_join_anchor = editor_point();
        return;
    }
    const Vec2 la = to_local(a, m_join_anchor);
    const Vec2 lb = to_local(o, editor_point());
    // SHIFT (lamps) wins over CTRL (a small chain); else a large chain.
    const int kind = g_key_shift ? 2 : g_key_ctrl ? 0 : 5;
    make_garland(a, la, o, lb, kind);
    m_join_first.set(nullptr);
}

void Editor::master_click() {
    Node* o = editor_under();
    if (!o || is_widget(o)) return;
    if (InputDevice* m = editor_mouse()) m_master = m->m_hover;
    kill_held();
    put_on_cursor(nullptr);
}

void Editor::on_wheel(int delta) {
    if (!g_editor_on || delta == 0) return;
    if (g_key_shift) {
        Graphics* g = dynamic_cast<Graphics*>(editor_held());
        if (!g || !g->m_state) return;
        const float step = PI * 0.02f * float(delta);
        g->m_state->m_angle += step;
        g->m_state->m_prev_angle += step;
        g->update_rotation();
        return;
    }
    if (g_key_ctrl || g_key_alt) {
        const float f = 1.0f + 0.1f * float(delta);
        // A step that would shrink an axis to nothing or turn it inside out is ignored: it would
        // collapse the mesh and leave the body without mass.
        if (f <= 0) return;
        scale_held(g_key_ctrl ? f : 1.0f, g_key_alt ? f : 1.0f);
        return;
    }
    const int count = int(m_pallet.m_children.size());
    m_pallet_index -= delta;
    if (m_pallet_index > count) m_pallet_index = 0;
    if (m_pallet_index < 0) m_pallet_index = count;
    kill_held();
    put_on_cursor(pallet_item());
}
