/*
 * Connects the physics to layers that know its objects only as nodes and graphics. The functions
 * here convert those to bodies and joints, and the start-up call registers the classes, then fills
 * both hook tables with these functions and small lambdas. From then on calls from the core and
 * the scene graph act directly on the one game world.
 */
#include "physics/registration.h"

#include "core/class_codes.h"
#include "core/factory.h"
#include "core/hooks.h"
#include "core/node.h"
#include "physics/body.h"
#include "physics/faction.h"
#include "physics/frame.h"
#include "physics/joint.h"
#include "physics/physics_world.h"
#include "physics/replayer.h"
#include "scene/hooks.h"
#include "scene/sg.h"

namespace {

// ---- the core's hooks: joints, pointers and relations ----

NodeJoint* new_joint(Node* a, Node* b, int type, float radius, float fake, float strength, float shift_a_x,
                     float shift_a_y, float shift_b_x, float shift_b_y, float angle, float angle_constrain,
                     float renderable, int necess, float life, bool carry, const char* overlay_sprite,
                     bool softup) {
    return new Joint(as_body(a), as_body(b), type, radius, fake, strength, shift_a_x, shift_a_y, shift_b_x,
                     shift_b_y, angle, angle_constrain, renderable, necess, life, carry, overlay_sprite,
                     softup);
}

// Any node that is not a body is ignored; the class check is what makes the cast valid.
void focus(Node* node, InputDevice* device) {
    if (is_a(node, BODY_CODE)) static_cast<Body*>(node)->focus(device);
}

void unfocus(Node* node, InputDevice* device) {
    if (is_a(node, BODY_CODE)) static_cast<Body*>(node)->unfocus(device);
}

// ---- the level scene graph's hooks: the world's bodies and joints ----

bool remove_buffered_joints(int64_t id_a, int64_t id_b) {
    // An id of 0 matches any body, so 7 and 0 drop each joint whose first body is 7, while a joint
    // with 7 as its second body stays.
    bool removed = false;
    for (int i = 0; i < g_physics_joint_count; ++i) {
        Joint* joint = g_physics_joints[i];
        // Dropping a joint clears its slot without moving the others, so the walk can go on and
        // must skip empty slots.
        if (!joint) continue;
        if (id_a != 0 && joint->m_a.id() != id_a) continue;
        if (id_b != 0 && joint->m_b.id() != id_b) continue;
        g_physics_world.drop_buffered_joint(i);
        removed = true;
    }
    return removed;
}

Graphics* frame_body(int index, bool& superlay) {
    // An index outside the buffer gives null, and superlay is still written, as false.
    Body* body = index >= 0 && index < g_physics_body_count ? g_physics_bodies[index] : nullptr;
    superlay = body && body->m_superlay;
    return body;
}

} // namespace

void register_physics_classes() {
    register_copyable_class<Body>(BODY_CODE);
    register_copyable_class<Frame>(FRAME_CODE);
    register_class<Joint>(JOINT_CODE);
    register_class<Replayer>(REPLAYER_CODE);
    // The movable hook hands out the counter's address, so its user works on the live count.
    g_body_hooks = BodyHooks{
        .new_joint = new_joint,
        .focus = focus,
        .unfocus = unfocus,
        .relations_changed = [](float(*table)[8]) { g_faction_table = table; },
        .movable = [] { return &g_awake_count; },
        .note_death = [] { g_physics_world.note_death(); },
    };
    // The last three hooks cast without a class check: callers must pass a body.
    g_world_hooks = WorldHooks{
        .clear_world = [] { g_physics_world.clear(); },
        .joint_pass = [](int pass) { g_physics_world.joint_pass(pass, StepContext::of_game_clock()); },
        .remove_joints = remove_buffered_joints,
        .body_count = [] { return g_physics_body_count; },
        .body = frame_body,
        .on_screen = [](Node* n) { return static_cast<Body*>(n)->m_on_screen; },
        .color = [](Node* n) { return static_cast<Body*>(n)->m_lit_color; },
        .random_point = [](Node* n, float scale) { return static_cast<Body*>(n)->random_point(scale); },
    };
}
