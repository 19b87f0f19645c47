#include "physics/body_buffers.h"

#include "core/class_codes.h"
#include "core/frame_buffers.h"
#include "core/log.h"
#include "physics/body.h"
#include "physics/joint.h"
#include "scene/sg.h"

#include <algorithm>

int fill_bodies_buffer(Node* layer, Body** out, int capacity, bool only_in_view) {
    int limit = std::min(static_cast<int>(layer->m_children.size()), capacity);
    int n = 0;
    for (auto it = layer->m_children.begin(); it != layer->m_children.end() && n < limit; ++it) {
        Node* c = *it;
        if (!is_a(c, BODY_CODE)) continue;
        Body* body = static_cast<Body*>(c);
        if (only_in_view && !body->in_sim_rect(g_sim_centre, SIM_WIDTH, SIM_HEIGHT, true)) continue;
        body->set_active(1);
        out[n++] = body;
    }
    return n;
}

int fill_joints_buffer(Node* layer, Joint** out, int capacity, Body* const* bodies, int body_count) {
    int n = 0;
    for (int i = 0; i < body_count; ++i) {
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
                layer->drop_joint(j);
            }
        }
    }
    return n;
}
