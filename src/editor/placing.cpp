// The held object: what mouse 0 carries, how a copy of a prototype gets there, and how it is killed,
// scaled and followed by the camera.
#include "editor/editor.h"

#include "core/factory.h"
#include "core/input_device.h"
#include "core/log.h"
#include "core/mesh.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "scene/camera.h"
#include "scene/graphics.h"
#include "scene/ph_state.h"
#include "scene/sg.h"

#include <cstdio>
#include <cstring>

namespace {

// The sprite families of random_skin: base name and number of variants ("_01" up to N).
struct SkinFamily {
    const char* base;
    int variants;
};

constexpr SkinFamily SKIN_FAMILIES[] = {
    {"flag_small", 4},
    {"food", 4},
    {"bag", 4},
    {"pot", 3},
    {"pot_small", 2},
    {"redwall_brick1", 4},
    {"redwall_brick2", 4},
    {"stone_benedicti", 11},
    {"large_benedicti", 8},
    {"stone_white", 4},
    {"stone_granit", 4},
    {"planc_old", 6},
    {"fort_log", 7},
    {"planc_yell", 7},
    {"planc_red", 2},
    {"planc_orange", 4},
    {"wood_old", 7},
    {"wood_white", 4},
    {"planc_white", 4},
    {"log", 4},
    {"pillon_grey", 3},
    {"pillon_old", 7},
    {"skin_wall", 4},
    {"skin_wall_tiger", 2},
    {"klet", 4},
    {"roof_klet", 4},
    {"plita_benedicti", 7},
    {"worm_armored", 3},
    {"worm_armored_front", 4},
};

void set_point(Graphics* g, const Vec2& p) {
    if (!g || !g->m_state) return;
    g->m_state->m_pos = p;
    g->m_state->m_prev_pos = p;
}

// A plain body standing for a tool at mouse 0's point.
Body* make_pointer(const char* sprite) {
    Body* b = new Body();
    const Vec2 p = editor_point();
    b->setup(p.x, p.y, sprite);
    return b;
}

void hold(Node* object) {
    if (InputDevice* m = editor_mouse()) m->m_cursor.set(object);
}

} // namespace

void Editor::random_skin(Graphics* object) {
    if (!object) return;
    const std::string& name = object->m_spritename;
    const std::string base = name.size() > 3 ? name.substr(0, name.size() - 3) : name;
    for (const SkinFamily& f : SKIN_FAMILIES) {
        if (base != f.base) continue;
        const int n = g_engine ? g_engine->random_int(1, f.variants) : 1;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%02d", n);
        object->m_spritename = base + suffix;
        return;
    }
}

void Editor::put_on_cursor(Node* prototype) {
    // Without mouse 0 there is no hand: a copy put in the level would lie unheld at the origin.
    if (!editor_mouse()) return;
    Graphics* made = nullptr;
    if (!prototype) {
        Body* b = make_pointer("");
        b->m_ambient = 1.0f;
        b->m_spritename = SELECT_POINTER;
        made = b;
    } else {
        ISerializable* copy = copy_object(prototype);
        made = dynamic_cast<Graphics*>(copy);
        if (!made) {
            // copy_object has said why; the hand keeps what it holds.
            delete copy;
            Log::write(1, 2, "Editor: %s cannot be stamped, nothing is put on the cursor.",
                       prototype->m_classname.c_str());
            return;
        }
    }
    set_point(made, editor_point());
    random_skin(made);
    made->load();
    Node* master = m_master.get();
    if (master)
        master->add(made, 0);
    else if (!g_sg || !g_sg->add(made, 0)) {
        // No level to put it in: nothing may hold an object that no tree owns.
        delete made;
        return;
    }
    hold(made);
    if (made->m_spritename != SELECT_POINTER)
        follow_held();
    else
        follow_selection();
}

void Editor::kill_held() {
    Node* held = editor_held();
    if (held && editor_tool() == MESHING_POINTER) end_meshing();
    if (held && g_sg) g_sg->kill(held);
    if (InputDevice* m = editor_mouse()) m->m_cursor.set(nullptr);
}

void Editor::follow_held() {
    InputDevice* m = editor_mouse();
    if (m && m->m_cursor.get()) g_camera_watch[0] = m->m_cursor;
}

void Editor::follow_selection() {
    Node* last = last_selected();
    if (!last)
        camera_clear_watch();
    else
        g_camera_watch[0].set(last);
}

void Editor::set_master_cursor() {
    kill_held();
    Body* b = make_pointer(MASTER_POINTER);
    if (!g_sg || !g_sg->add(b, 0)) {
        delete b;
        return;
    }
    b->load();
    b->m_ambient = 1.0f;
    hold(b);
}

void Editor::scale_held(float sx, float sy) {
    Body* b = dynamic_cast<Body*>(editor_held());
    if (!b) return;
    b->unload();
    if (b->m_mesh) b->m_mesh->scale(sx, sy);
    b->m_scale_x *= sx;
    b->m_scale_y *= sy;
    b->set_density(b->m_fDensity);
    b->load();
}
