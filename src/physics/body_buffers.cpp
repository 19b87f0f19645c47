/*
 * Collects the frame's working set from a layer: first its bodies, then the joints of those
 * bodies. fill_joints_buffer walks the array that fill_bodies_buffer wrote and leaves out joints
 * whose second body is not active, so the bodies have to be filled and marked first. Both walks
 * can share one ChildTrail, each using its own vectors in it, to ask for memory before they get
 * there. A trail affects only the speed of a walk, never what lands in out.
 */
#include "physics/body_buffers.h"

#include "core/class_codes.h"
#include "core/frame_buffers.h"
#include "core/log.h"
#include "physics/body.h"
#include "physics/joint.h"
#include "scene/sg.h"

#include <algorithm>

namespace {

// How far ahead of the walk the trail's places and children are asked for.
constexpr int kTrailAheadPlace = 16;
// At step 0 the walk asks for place 16 and child 8, at step 1 for place 17 and child 9, so the
// first 16 places and 8 children are not asked for ahead.
constexpr int kTrailAheadChild = 8;

inline void ask_trail(const void* p) {
    // A prefetch is only a hint and does not fault on a bad address, so the address of a freed
    // child may be passed. The 1 announces a write, the 3 asks to keep the line cached.
    __builtin_prefetch(p, 1, 3);
}

} // namespace

int fill_bodies_buffer(Node* layer, Body** out, int capacity, bool only_in_view, ChildTrail* trail) {
    int limit = std::min(static_cast<int>(layer->m_children.size()), capacity);
    int n = 0;
    // The last walk's trail is read ahead of this walk and written over behind it.
    const size_t known = trail ? trail->places.size() : 0;
    // Counts each child visited, taken or not, because it indexes the trail; n counts only the
    // bodies written to out.
    size_t walked = 0;
    for (auto it = layer->m_children.begin(); it != layer->m_children.end() && n < limit; ++it, ++walked) {
        Node* c = *it;
        if (trail) {
            // A place holds its two links before the child's address: both ends of it are asked for,
            // and the first two lines of the child (its class and its active mark).
            if (walked + kTrailAheadPlace < known) {
                const char* place = static_cast<const char*>(trail->places[walked + kTrailAheadPlace]);
                ask_trail(place);
                ask_trail(place - 2 * sizeof(void*));
            }
            if (walked + kTrailAheadChild < known) {
                const char* child = static_cast<const char*>(trail->children[walked + kTrailAheadChild]);
                ask_trail(child);
                ask_trail(child + 64);
            }
            // Slot walked is overwritten only after the slots 8 and 16 further on were read, so
            // the look-ahead still sees the last walk's entries.
            if (walked < known) {
                trail->places[walked] = &*it;
                trail->children[walked] = c;
            } else {
                trail->places.push_back(&*it);
                trail->children.push_back(c);
            }
        }
        if (!is_a(c, BODY_CODE)) continue;
        Body* body = static_cast<Body*>(c);
        if (only_in_view && !body->in_sim_rect(g_sim_centre, SIM_WIDTH, SIM_HEIGHT, true)) continue;
        body->set_active(1);
        out[n++] = body;
    }
    if (trail) {
        // If this walk was shorter than the last one, the old entries beyond the last visited
        // child are cut off here.
        trail->places.resize(walked);
        trail->children.resize(walked);
    }
    return n;
}

void ChildTrail::clear() {
    places.clear();
    children.clear();
    joint_places.clear();
    joints.clear();
    joint_ends.clear();
}

int fill_joints_buffer(Node* layer, Joint** out, int capacity, Body* const* bodies, int body_count,
                       ChildTrail* trail) {
    int n = 0;
    // The three joint vectors are kept at one length, so the size of joints stands for all of
    // them.
    const size_t known = trail ? trail->joints.size() : 0;
    size_t walked = 0;
    for (int i = 0; i < body_count; ++i) {
        // Tested before each body, so the message needs a further body: with capacity 4 and two
        // bodies of 3 joints, the second gives one joint and nothing is logged.
        if (n >= capacity) {
            Log::write(1, 3, "ERROR: fill_joints_buffer overflow");
            break;
        }
        // The buffered bodies are all there: the line holding a body's joint list is asked for ahead.
        if (trail && i + kTrailAheadChild < body_count)
            if (const Body* ahead = bodies[i + kTrailAheadChild]) ask_trail(&ahead->m_joints);
        Body* body = bodies[i];
        if (!body) continue;
        for (auto it = body->m_joints.begin(); it != body->m_joints.end() && n < capacity; ++it, ++walked) {
            Joint* j = *it;
            if (trail) {
                if (walked + kTrailAheadPlace < known) {
                    const char* place =
                        static_cast<const char*>(trail->joint_places[walked + kTrailAheadPlace]);
                    ask_trail(place);
                    ask_trail(place - 2 * sizeof(void*));
                }
                if (walked + kTrailAheadChild < known) {
                    const char* joint = static_cast<const char*>(trail->joints[walked + kTrailAheadChild]);
                    ask_trail(joint);
                    ask_trail(joint + 64);
                    const char* end = static_cast<const char*>(trail->joint_ends[walked + kTrailAheadChild]);
                    if (end) {
                        ask_trail(end);
                        ask_trail(end + 64);
                    }
                }
                const void* place = &*it.base();
                const void* end = j ? j->m_b.get() : nullptr;
                if (walked < known) {
                    trail->joint_places[walked] = place;
                    trail->joints[walked] = j;
                    trail->joint_ends[walked] = end;
                } else {
                    trail->joint_places.push_back(place);
                    trail->joints.push_back(j);
                    trail->joint_ends.push_back(end);
                }
            }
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
    if (trail) {
        trail->joint_places.resize(walked);
        trail->joints.resize(walked);
        trail->joint_ends.resize(walked);
    }
    return n;
}
