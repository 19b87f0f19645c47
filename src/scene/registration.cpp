#include "scene/registration.h"

#include "scene/scene_input.h"

#include "core/class_codes.h"
#include "core/factory.h"
#include "core/node.h"
#include "scene/graphics.h"
#include "scene/ph_state.h"
#include "scene/scene_level.h"
#include "scene/sg.h"

namespace {

Node* find_in_level(int64_t id) {
    return g_sg ? g_sg->find(id) : nullptr;
}

bool kill_in_level(Node* node) {
    if (!g_sg) return false;
    g_sg->kill(node);
    return true;
}

bool remove_from_level(Node* node) {
    if (!g_sg) return false;
    g_sg->remove(node, true);
    return true;
}

bool take_owned_in_level(int64_t owner_id, std::vector<Node*>& out) {
    if (!g_sg) return false;
    g_sg->take_owned(owner_id, out);
    return true;
}

bool remove_joints_in_level(int64_t id_a, int64_t id_b) {
    return g_sg && g_sg->remove_joints(id_a, id_b);
}

} // namespace

void register_scene_classes() {
    register_copyable_class<Graphics>(GRAPHICS_CODE);
    register_class<phState>(PH_STATE_CODE);
    g_scene_graph_hooks.find = find_in_level;
    g_scene_graph_hooks.kill = kill_in_level;
    g_scene_graph_hooks.remove = remove_from_level;
    g_scene_graph_hooks.take_owned = take_owned_in_level;
    g_scene_graph_hooks.remove_joints = remove_joints_in_level;
    install_scene_input_hooks();
    add_scene_level_part();
}
