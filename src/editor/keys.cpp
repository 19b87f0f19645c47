// The editor's keyboard: a released key (a Windows virtual-key number, read by physical position)
// runs the command of its row in one table; every other key does nothing.
#include "editor/editor.h"

#include "actors/bonus.h"
#include "actors/human.h"
#include "content/creatures.h"
#include "content/items.h"
#include "core/factory.h"
#include "core/input_device.h"
#include "core/input_task.h"
#include "core/log.h"
#include "core/mesh.h"
#include "editor/lamp.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "scene/graphics.h"
#include "scene/ph_state.h"
#include "scene/sg.h"

#include <algorithm>
#include <iterator>

namespace {

// Letters and digits need no constants, since their virtual-key numbers equal their character
// codes: 'A' is 0x41.
constexpr int KEY_LEFT = 0x25, KEY_UP = 0x26, KEY_RIGHT = 0x27, KEY_DOWN = 0x28, KEY_DELETE = 0x2E;
constexpr int KEY_OPEN_BRACKET = 0xDB, KEY_CLOSE_BRACKET = 0xDD;

constexpr float HELD_STEP = 0.5f; // of the held object's mesh width or height
constexpr float NUDGE = 1.0f, NUDGE_CTRL = 10.0f;
constexpr float ENERGY_STEP = 1000.0f;
constexpr int BANNER_ITEM = 167;
constexpr int FIGURE_ARM = 111, FIGURE_BELONGS = 2;
constexpr float FIGURE_PRIORITY = 50.0f;
// Indexed by the digit key: 0 gives 0, and 1 to 5 give the single bits 1, 2, 4, 8 and 16.
constexpr int ROUTE_KINDS[] = {0, 1, 2, 4, 8, 16};

// Shifts the previous position by the same amount, so the difference between the two stays as it
// was and the jump does not show up in it.
void move_by(Node* n, const Vec2& d) {
    auto* g = dynamic_cast<Graphics*>(n);
    if (!g || !g->m_state) return;
    g->m_state->m_pos += d;
    g->m_state->m_prev_pos += d;
}

void hold(Node* object) {
    if (InputDevice* m = editor_mouse()) m->m_cursor.set(object);
}

// Counts the node itself and everything below it: a body with two body children counts as 3.
int count_bodies(Node* n) {
    if (!n) return 0;
    int count = dynamic_cast<Body*>(n) ? 1 : 0;
    for (Node* c : n->m_children) count += count_bodies(c);
    return count;
}

// A stamp that would overflow the frame's body table is refused: bodies past it would never be stepped.
bool stamp_fits(Node* held) {
    // The second count stands for the copy about to be made, so a held object already in the world
    // is rightly counted twice. Landing exactly on the limit is allowed.
    const int level = g_sg ? count_bodies(g_sg->world()) : 0;
    if (level + count_bodies(held) <= PHYSICS_BUFFER_SIZE) return true;
    Log::write(1, 2, "Editor: a stamp would pass %d bodies, refused.", PHYSICS_BUFFER_SIZE);
    return false;
}

// A selection takes the arrows first and moves by 1, or by 10 with CTRL. Without one the held body
// moves by half its mesh: one 40 wide goes 20 to the side. CTRL then also leaves the body behind
// as a stamp, which lays a row of overlapping copies. Up is negative y.
void arrow(Editor& ed, int key) {
    const bool x_axis = key == KEY_LEFT || key == KEY_RIGHT;
    const float sign = key == KEY_LEFT || key == KEY_UP ? -1.0f : 1.0f;
    auto along = [&](float step) { return x_axis ? Vec2(sign * step, 0) : Vec2(0, sign * step); };
    std::vector<Node*> sel = ed.selection();
    if (!sel.empty()) {
        const Vec2 d = along(g_key_ctrl ? NUDGE_CTRL : NUDGE);
        for (Node* n : sel) move_by(n, d);
        return;
    }
    auto* held = dynamic_cast<Body*>(editor_held());
    if (!held || !held->m_mesh) return;
    const Vec2 d = along(HELD_STEP * (x_axis ? held->m_mesh->m_width : held->m_mesh->m_height));
    if (g_key_ctrl) {
        if (!stamp_fits(held)) return;
        ed.put_on_cursor(held);
    }
    // Asked for again, because after a stamp the hand holds the new copy while held is the body
    // left in place.
    move_by(editor_held(), d);
    // The mouse point takes the same step, so it keeps its offset from the carried object.
    if (InputDevice* m = editor_mouse()) m->m_pos += d;
}

void digit(Editor& ed, int n) {
    Node* held = editor_held();
    if (!held) return;
    if (editor_tool() == ROUTING_POINTER) {
        ed.m_route_kind = ROUTE_KINDS[n];
        return;
    }
    // Routing uses all six digits, but a body's layer can only be set to 0 to 3 here.
    if (n > 3) return;
    if (auto* b = dynamic_cast<Body*>(held)) b->m_layer = n;
}

// Switches a tool on (a pointer body in the world layer) or, when it is held, back to the select pointer.
void tool(Editor& ed, const char* sprite, Link& pending) {
    if (editor_tool() == sprite) {
        // Switching the tool off also forgets a half-made pair, so the next use starts with a
        // first pick.
        pending.set(nullptr);
        ed.kill_held();
        ed.put_on_cursor(nullptr);
        return;
    }
    ed.kill_held();
    if (!g_sg) return;
    Body* b = new Body();
    const Vec2 p = editor_point();
    b->setup(p.x, p.y, sprite);
    b->m_ambient = 1.0f;
    b->load();
    // A refused body has no parent to own it, so it is deleted here.
    if (!g_sg->add(b, 0)) {
        delete b;
        return;
    }
    hold(b);
    ed.follow_held();
}

// The bounds go to random_int unchanged; without an engine the kind is lo.
void plant(Editor& ed, Body* (*make)(float, float, int), int lo, int hi) {
    ed.kill_held();
    const int n = g_engine ? g_engine->random_int(lo, hi) : lo;
    const Vec2 p = editor_point();
    hold(make(p.x, p.y, n));
    ed.follow_selection();
}

void key_d(Editor& ed) {
    // SHIFT is tested first because it works on the selection and needs nothing in the hand.
    if (g_key_shift) {
        ed.toggle_selection_static();
        return;
    }
    Node* held = editor_held();
    if (!held) return;
    if (g_key_ctrl) {
        auto* b = dynamic_cast<Body*>(held);
        if (!b) return;
        // A density of 0 doubles as the sign that the real one is parked in m_fDensity2. A body of
        // density 2.5 goes to 0 with 2.5 parked, and the next press restores 2.5 and empties the
        // store.
        if (b->m_fDensity == 0.0f) {
            b->set_density(b->m_fDensity2);
            b->m_fDensity2 = 0.0f;
        } else {
            // Parked before set_density(0), which would otherwise lose the value.
            b->m_fDensity2 = b->m_fDensity;
            b->set_density(0.0f);
        }
        return;
    }
    // Written beside the old file and renamed over it, so a failed save leaves the old file whole.
    save_object(held, held->m_classname);
}

void key_h(Editor& ed) {
    ed.kill_held();
    // With several modifiers down, SHIFT wins over ALT and ALT over CTRL.
    const int kind = g_key_shift ? 1 : g_key_alt ? 4 : g_key_ctrl ? 3 : 0;
    hold(make_human_figure(editor_point(), kind, 0));
    // Read back through the hand, so a missing mouse or a figure that is not a body skips the
    // settings.
    if (auto* b = dynamic_cast<Body*>(editor_held())) {
        b->m_layer = ed.m_new_layer;
        b->m_arm = FIGURE_ARM;
        b->m_priority = FIGURE_PRIORITY;
        b->m_belongs = FIGURE_BELONGS;
    }
}

void key_b(Editor& ed) {
    Node* last = ed.last_selected();
    if (!last) return;
    Bonus* item = create_item(editor_point(), BANNER_ITEM, nullptr, 1.0f);
    if (!item) return;
    item->m_owner.set(last);
    // The old object is given up only once the item exists; when create_item fails the hand stays
    // as it was.
    ed.kill_held();
    hold(item);
    ed.follow_selection();
}

// Swaps the held object with its neighbour in the world layer's drawing order.
void sibling_move(bool toward_back) {
    Node* held = editor_held();
    Node* world = g_sg ? g_sg->world() : nullptr;
    // Only a direct child of the world layer has a place in this list; an object held inside a
    // frame is left alone.
    if (!held || !world || held->holder() != world || held->in_decoys()) return;
    Node* end = toward_back ? last_world_object() : first_world_object();
    // Already at the end it would move toward. This also means next or prev below lands on a real
    // neighbour and not outside the list.
    if (!end || end->m_iId == held->m_iId) return;
    auto& list = world->m_children;
    auto it = std::find(list.begin(), list.end(), held);
    if (it == list.end()) return;
    // Taken before the removal, which invalidates the iterator. From A, held, B a move toward the
    // back finds B and gives A, B, held.
    Node* neighbour = toward_back ? *std::next(it) : *std::prev(it);
    g_sg->remove(held, true);
    g_sg->insert(held, neighbour, toward_back);
}

using Command = void (*)(Editor&, int key);

// The commands are plain function pointers, so a lambda in the table must capture nothing; it gets
// the editor as an argument, and the key for commands such as arrow that serve several rows.
struct KeyRow {
    int key;
    Command run;
};

constexpr KeyRow KEY_TABLE[] = {
    {KEY_LEFT, arrow},
    {KEY_UP, arrow},
    {KEY_RIGHT, arrow},
    {KEY_DOWN, arrow},
    {KEY_DELETE, [](Editor& ed, int) { ed.kill_selection(); }},
    {'0', [](Editor& ed, int) { digit(ed, 0); }},
    {'1', [](Editor& ed, int) { digit(ed, 1); }},
    {'2', [](Editor& ed, int) { digit(ed, 2); }},
    {'3', [](Editor& ed, int) { digit(ed, 3); }},
    {'4', [](Editor& ed, int) { digit(ed, 4); }},
    {'5', [](Editor& ed, int) { digit(ed, 5); }},
    {'A',
     [](Editor& ed, int) {
         // Adds up with each press: three presses give every selected body 3000 more.
         for (Node* n : ed.selection())
             if (auto* b = dynamic_cast<Body*>(n)) b->m_energy += ENERGY_STEP;
     }},
    {'B', [](Editor& ed, int) { key_b(ed); }},
    {'D', [](Editor& ed, int) { key_d(ed); }},
    {'E', [](Editor& ed, int) { plant(ed, make_weed_elfwood, 2, 4); }},
    {'F',
     [](Editor& ed, int) {
         if (g_key_ctrl)
             ed.ungroup_selection();
         else
             ed.group_selection();
     }},
    {'G', [](Editor& ed, int) { tool(ed, GARLAND_POINTER, ed.m_join_first); }},
    {'H', [](Editor& ed, int) { key_h(ed); }},
    {'I',
     [](Editor& ed, int) {
         std::vector<Node*> sel = ed.selection();
         if (sel.empty()) return;
         for (Node* n : sel)
             if (auto* g = dynamic_cast<Graphics*>(n)) g->m_z = 1.0f;
         ed.clear_selection();
     }},
    {'J', [](Editor& ed, int) { tool(ed, JOINING_POINTER, ed.m_join_first); }},
    {'M',
     [](Editor& ed, int) {
         // Does not go through tool(), since meshing needs a selected object and start_meshing
         // swaps that body's mesh for an empty one.
         if (editor_tool() == MESHING_POINTER) {
             ed.kill_held();
             ed.put_on_cursor(nullptr);
         } else {
             ed.start_meshing();
         }
     }},
    {'N',
     [](Editor& ed, int) {
         ed.kill_held();
         // make_lamp returns only the post, so that is what the hand carries; the lamp is tied to
         // it by joints. Without a world layer the hand gets null.
         hold(make_lamp(editor_point()));
         ed.follow_selection();
     }},
    {'Q', [](Editor& ed, int) { plant(ed, make_weed_fern, 1, 3); }},
    {'R', [](Editor& ed, int) { tool(ed, ROUTING_POINTER, ed.m_route_first); }},
    {'T', [](Editor& ed, int) { g_key_ctrl ? ed.scale_held(1, -1) : ed.scale_held(-1, 1); }},
    {'W', [](Editor& ed, int) { plant(ed, make_weed_green, 1, 3); }},
    {KEY_OPEN_BRACKET,
     [](Editor& ed, int) {
         // SHIFT reorders the whole selection, while the plain key moves the held object by one
         // place.
         if (g_key_shift)
             ed.selection_to_bottom();
         else
             sibling_move(false);
     }},
    {KEY_CLOSE_BRACKET,
     [](Editor& ed, int) {
         if (g_key_shift)
             ed.selection_to_top();
         else
             sibling_move(true);
     }},
};

} // namespace

// The first matching row wins, so a second row for the same key would never run. Modifiers are not
// part of the match: each command reads the g_key flags itself, and all variants of a key belong
// in its one row.
void Editor::on_key(int key) {
    for (const KeyRow& row : KEY_TABLE)
        if (row.key == key) {
            row.run(*this, key);
            return;
        }
}
