// Node's operations on the joints it keeps: they see each joint's ends and state (NodeJoint); the
// physics makes the joints and gives their passes and relinking meaning.
#include "core/node.h"

#include "core/hooks.h"
#include "core/property.h"

#include <unordered_set>

namespace {

// The hook gets the first say; when none is installed or it answers false, the node is disabled
// instead.
void kill_node(Node* node) {
    if (!g_scene_graph_hooks.kill || !g_scene_graph_hooks.kill(node)) node->disable();
}

} // namespace

void Node::declare_joint_list() {
    add_property(new JointListProperty("m_joints", &m_joints.nodes()));
}

void Node::relink_joints() {
    for (NodeJoint* j : m_joints.nodes())
        if (j) j->relink();
}

// Each joint leaves the list before its delete, so the list holds no pointer to a joint whose
// destructor is running. Null entries are popped too, as deleting null does nothing.
void Node::delete_joints() {
    while (!m_joints.empty()) {
        NodeJoint* j = m_joints.nodes().front();
        m_joints.pop_front();
        delete j;
    }
}

// Only marks the joint with state -1: it stays in the list, so the loops that call this keep valid
// iterators. purge_dead_joints frees it later.
void Node::drop_joint(NodeJoint* joint) {
    if (!joint) return;
    joint->m_state = -1;
    note_death();
}

void Node::update_joints() {
    for (NodeJoint* j : m_joints.nodes())
        if (!j->update()) drop_joint(j);
}

// Matches the two ends in either order: a joint from 3 to 7 is found by (3, 7) and (7, 3). A
// dropped joint still counts until it is purged.
bool Node::find_joint(int64_t id_a, int64_t id_b) {
    for (NodeJoint* j : m_joints.nodes()) {
        if (!j) continue;
        int64_t a = j->m_a.id(), b = j->m_b.id();
        if ((a == id_a && b == id_b) || (a == id_b && b == id_a)) return true;
    }
    return false;
}

void Node::remove_all_joints() {
    for (NodeJoint* j : m_joints.nodes()) drop_joint(j);
}

// Looks at the b end only, and drops every match rather than the first. The hook is asked only
// when this node's own list had none.
bool Node::remove_joints_to(int64_t id) {
    bool found = false;
    for (NodeJoint* j : m_joints.nodes()) {
        if (j && !j->m_b.is_null() && j->m_b->m_iId == id) {
            drop_joint(j);
            found = true;
        }
    }
    if (found) return true;
    return g_scene_graph_hooks.remove_joints && g_scene_graph_hooks.remove_joints(m_iId, id);
}

void Node::kill_connected(bool recursive) {
    std::unordered_set<Node*> visited{this};
    kill_connected_from(visited, recursive);
}

// A node enters visited before the recursion, so a ring such as A to B to A ends. With recursive
// set, the nodes further out are killed before the nearer one. Each joint is dropped even when its
// other end was already visited or is null.
void Node::kill_connected_from(std::unordered_set<Node*>& visited, bool recursive) {
    for (NodeJoint* j : m_joints.nodes()) {
        if (!j) continue;
        Node* other = j->m_b.get();
        if (other && other->m_iId != m_iId && visited.insert(other).second) {
            if (recursive) other->kill_connected_from(visited, true);
            kill_node(other);
        }
        drop_joint(j);
    }
}

bool Node::has_joint_to(int64_t id) {
    if (id == 0) return false;
    for (NodeJoint* j : m_joints.nodes())
        if (j && !j->m_b.is_null() && j->m_b->m_iId == id) return true;
    return false;
}

// erase gives the next valid iterator, so the joint is unlinked first and deleted after. Null
// entries stay.
void Node::purge_dead_joints() {
    for (auto it = m_joints.nodes().begin(); it != m_joints.nodes().end();) {
        NodeJoint* j = *it;
        if (j && j->m_state == -1) {
            it = m_joints.nodes().erase(it);
            delete j;
        } else {
            ++it;
        }
    }
}

// The list owns the new joint: delete_joints and purge_dead_joints free it. at_back only picks the
// end of the list and is not passed to the hook.
void Node::create_joint(Node* a, Node* b, int type, float radius, float fake, float strength, float shiftA_x,
                        float shiftA_y, float shiftB_x, float shiftB_y, float angle, float angle_constrain,
                        float renderable, int necess, bool at_back, float life, bool carry,
                        const char* overlay_sprite, bool softup) {
    if (!g_body_hooks.new_joint) return;
    NodeJoint* j = g_body_hooks.new_joint(a, b, type, radius, fake, strength, shiftA_x, shiftA_y, shiftB_x,
                                          shiftB_y, angle, angle_constrain, renderable, necess, life, carry,
                                          overlay_sprite, softup);
    if (!j) return;
    if (at_back)
        m_joints.nodes().push_back(j);
    else
        m_joints.nodes().push_front(j);
}
