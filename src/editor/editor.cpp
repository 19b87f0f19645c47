/*
 * Keeps the editor's state: the palette of prototypes, the selection, and the lookups that tell
 * the tools what mouse 0 holds and points at. Selected objects are kept as links, and the readers
 * prune the list before they hand out raw pointers, so those pointers are good for immediate use
 * and not for storing. The free functions look up the scene and the mouse on each call and answer
 * null, the origin or an empty name when there is none.
 */
#include "editor/editor.h"

#include "core/input_device.h"
#include "core/log.h"
#include "core/mesh.h"
#include "editor/pallets.h"
#include "scene/graphics.h"
#include "scene/sg.h"

#include <cstring>

Editor::Editor() {
    // The editor is made before the first level: the master then starts empty.
    Node* root = g_sg ? g_sg->root() : nullptr;
    m_master.set(root && !root->m_children.empty() ? root->m_children.front() : nullptr);
    build_pallet_level(m_pallet);
    Log::write(1, 2, "Editor created successful.");
}

Editor::~Editor() {
    // The prototypes go from the last to the first, directly and not through the scene.
    while (!m_pallet.m_children.empty()) {
        // The loop ends only because remove() takes the node out of the child list, so it must
        // come before the delete.
        Node* last = m_pallet.m_children.back();
        m_pallet.remove(last);
        delete last;
    }
    m_selection.clear();
    m_master.set(nullptr);
    m_join_first.set(nullptr);
    m_route_first.set(nullptr);
    m_meshing.set(nullptr);
    // Set only between start_meshing and the first vertex or the end of the tool; until then the
    // editor owns the old mesh.
    delete m_mesh_before;
}

void Editor::set_pallet(const char* category) {
    if (!category) return;
    using Builder = void (*)(Node&);
    // Paired with PALLET_CATEGORIES by index: "ROCKS" at index 2 runs build_pallet_rocks. A new
    // category needs its builder at the same place here.
    static constexpr Builder builders[] = {build_pallet_level, build_pallet_bonuses, build_pallet_rocks,
                                           build_pallet_items, build_pallet_constr,  build_pallet_builds};
    for (size_t i = 0; i < std::size(PALLET_CATEGORIES); ++i) {
        if (std::strcmp(category, PALLET_CATEGORIES[i]) != 0) continue;
        m_pallet.clear();
        builders[i](m_pallet);
        return;
    }
}

// An index equal to the child count, which the wheel can reach, matches nothing; the null then
// makes put_on_cursor take the select pointer.
Node* Editor::pallet_item() {
    int i = 0;
    for (Node* n : m_pallet.m_children) {
        if (i == m_pallet_index) return n;
        ++i;
    }
    return nullptr;
}

namespace {

Node* world_layer() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    if (!root || root->m_children.empty()) return nullptr;
    return root->m_children.front();
}

} // namespace

Node* first_world_object() {
    Node* world = world_layer();
    return world && !world->m_children.empty() ? world->m_children.front() : nullptr;
}

Node* last_world_object() {
    Node* world = world_layer();
    return world && !world->m_children.empty() ? world->m_children.back() : nullptr;
}

InputDevice* editor_mouse() {
    return g_active_devices.empty() ? nullptr : g_active_devices.front();
}

Node* editor_held() {
    InputDevice* m = editor_mouse();
    return m ? m->m_cursor.get() : nullptr;
}

Node* editor_under() {
    InputDevice* m = editor_mouse();
    return m ? m->m_hover.get() : nullptr;
}

Vec2 editor_point() {
    InputDevice* m = editor_mouse();
    return m ? m->m_pos : Vec2(0, 0);
}

std::string editor_tool() {
    Graphics* g = dynamic_cast<Graphics*>(editor_held());
    return g ? g->m_spritename : std::string();
}

// ---- the selection ----

void Editor::prune_selection() {
    for (auto it = m_selection.begin(); it != m_selection.end();) {
        Node* n = it->get();
        // erase() returns the next entry, so the iterator is advanced only past an entry that
        // stays.
        if (!n || n->m_active == -1)
            it = m_selection.erase(it);
        else
            ++it;
    }
}

std::vector<Node*> Editor::selection() {
    prune_selection();
    std::vector<Node*> out;
    out.reserve(m_selection.size());
    for (const Link& l : m_selection) out.push_back(l.get());
    return out;
}

Node* Editor::last_selected() {
    prune_selection();
    return m_selection.empty() ? nullptr : m_selection.back().get();
}

Node* Editor::first_selected() {
    prune_selection();
    return m_selection.empty() ? nullptr : m_selection.front().get();
}

// Appends without looking for a duplicate; toggle_selected searches the list before it calls this.
void Editor::select(Node* object) {
    if (object) m_selection.emplace_back(object);
}
