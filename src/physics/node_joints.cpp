// Node's operations on the joints it keeps and on the frame's body buffers: they need the joints and
// bodies themselves, so they live beside them rather than with the rest of Node in the core.
#include "core/node.h"

#include "core/class_codes.h"
#include "core/log.h"
#include "core/property.h"
#include "physics/body.h"
#include "physics/joint.h"

#include <algorithm>
#include <unordered_set>

// Optional test behind only_in_view in fill_bodies_buffer; while it is null, no body is filtered
// out.
bool (*g_body_in_sim_rect)(Body* body) = nullptr;

namespace {

// The scene graph's hook goes first; the node is merely disabled when the hook is not set or
// returns false.
void kill_node(Node* node) {
    if (!g_scene_graph_hooks.kill || !g_scene_graph_hooks.kill(node)) node->disable();
}

} // namespace

void Node::declare_joint_list() {
    add_property(new JointListProperty("m_joints", &m_joints));
}

void Node::relink_joints() {
    for (Joint* j : m_joints)
        if (j) j->relink();
}

// Each joint leaves the list before it is deleted, so the list holds no dangling pointer while a
// destructor runs.
void Node::delete_joints() {
    while (!m_joints.empty()) {
        Joint* j = m_joints.front();
        m_joints.pop_front();
        delete j;
    }
}

// Only marks the joint; purge_dead_joints deletes it later. This lets the loops here drop joints
// while walking the list, and keeps pointers already copied into a joint buffer valid until the
// purge.
void Node::drop_joint(Joint* joint) {
    if (joint) joint->m_state = -1;
}

void Node::update_joints() {
    for (Joint* j : m_joints)
        if (!j->update()) drop_joint(j);
}

// Compares the stored ids in either order, without needing the nodes themselves. A dropped joint
// still matches until it is purged.
bool Node::find_joint(int64_t id_a, int64_t id_b) {
    for (Joint* j : m_joints) {
        if (!j) continue;
        int64_t a = j->m_a.id(), b = j->m_b.id();
        if ((a == id_a && b == id_b) || (a == id_b && b == id_a)) return true;
    }
    return false;
}

void Node::remove_all_joints() {
    for (Joint* j : m_joints) drop_joint(j);
}

// Only the B ends are compared. When no joint in this list matches, the scene graph's hook is
// asked with both ids.
bool Node::remove_joints_to(int64_t id) {
    bool found = false;
    for (Joint* j : m_joints) {
        if (j && !j->m_b.is_null() && j->m_b->m_iId == id) {
            drop_joint(j);
            found = true;
        }
    }
    if (found) return true;
    return g_scene_graph_hooks.remove_joints && g_scene_graph_hooks.remove_joints(m_iId, id);
}

void Node::kill_connected(bool recursive) {
    // Starting with this node in the set keeps it from being killed when the joints form a ring.
    std::unordered_set<Node*> visited{this};
    kill_connected_from(visited, recursive);
}

void Node::kill_connected_from(std::unordered_set<Node*>& visited, bool recursive) {
    for (Joint* j : m_joints) {
        if (!j) continue;
        Node* other = j->m_b.get();
        // The insert succeeds only on the first visit, which ends the recursion on loops. In a
        // ring A, B, C started at A, C is killed first, then B, and A remains.
        if (other && other->m_iId != m_iId && visited.insert(other).second) {
            // The neighbour's own joints are followed before it is killed, while its list can
            // still be walked.
            if (recursive) other->kill_connected_from(visited, true);
            kill_node(other);
        }
        drop_joint(j);
    }
}

bool Node::has_joint_to(int64_t id) {
    if (id == 0) return false;
    for (Joint* j : m_joints)
        if (j && !j->m_b.is_null() && j->m_b->m_iId == id) return true;
    return false;
}

void Node::purge_dead_joints() {
    for (auto it = m_joints.begin(); it != m_joints.end();) {
        Joint* j = *it;
        if (j && j->m_state == -1) {
            // The iterator moves on through erase before the joint is deleted. Null entries stay
            // in the list.
            it = m_joints.erase(it);
            delete j;
        } else {
            ++it;
        }
    }
}

// Writes at most capacity bodies and returns how many. Children that are not bodies or fail the
// view test are skipped without being activated.
int Node::fill_bodies_buffer(Body** out, int capacity, bool only_in_view) {
    int limit = std::min(static_cast<int>(m_children.size()), capacity);
    int n = 0;
    for (auto it = m_children.begin(); it != m_children.end() && n < limit; ++it) {
        Node* c = *it;
        if (!is_a(c, BODY_CODE)) continue;
        Body* body = static_cast<Body*>(c);
        if (only_in_view && g_body_in_sim_rect && !g_body_in_sim_rect(body)) continue;
        body->set_active(1);
        out[n++] = body;
    }
    return n;
}

int Node::fill_joints_buffer(Joint** out, int capacity, Body* const* bodies, int body_count) {
    int n = 0;
    for (int i = 0; i < body_count; ++i) {
        // Reached when the buffer is full and bodies remain, even if those have no joints. Joints
        // beyond the capacity are left out, not dropped.
        if (n >= capacity) {
            Log::write(1, 3, "ERROR: fill_joints_buffer overflow");
            return n;
        }
        Body* body = bodies[i];
        if (!body) continue;
        for (auto it = body->m_joints.begin(); it != body->m_joints.end() && n < capacity; ++it) {
            Joint* j = *it;
            if (!j) continue;
            Node* a = j->m_a.get();
            Node* b = j->m_b.get();
            if (a && b) {
                if (b->is_active()) {
                    out[n++] = j;
                } else {
                    a->take_active();
                    b->take_active();
                }
            } else {
                // A joint with a missing end can do nothing more, so it is marked for the purge.
                drop_joint(j);
            }
        }
    }
    return n;
}

void Node::create_joint(Body* a, Body* b, int type, float radius, float fake, float strength, float shiftA_x,
                        float shiftA_y, float shiftB_x, float shiftB_y, float angle, float angle_constrain,
                        float renderable, int necess, bool at_back, float life, bool carry,
                        const char* overlay_sprite, bool softup) {
    // The list owns the new joint, which is freed by delete_joints or purge_dead_joints. Its place
    // matters, since update_joints and fill_joints_buffer take the joints in list order.
    Joint* j = new Joint(a, b, type, radius, fake, strength, shiftA_x, shiftA_y, shiftB_x, shiftB_y, angle,
                         angle_constrain, renderable, necess, life, carry, overlay_sprite, softup);
    if (at_back)
        m_joints.push_back(j);
    else
        m_joints.push_front(j);
}
