#include "physics/registration.h"

#include "physics/physics_input.h"

#include "core/class_codes.h"
#include "core/factory.h"
#include "core/frame_buffers.h"
#include "core/node.h"
#include "core/pm.h"
#include "physics/body.h"
#include "physics/faction.h"
#include "physics/frame.h"
#include "physics/fx_hooks.h"
#include "physics/joint.h"
#include "physics/physics_world.h"
#include "physics/replayer.h"
#include "scene/sg.h"

namespace {

// The pre-physics task keeps only the bodies near the simulation centre when the level asks for it.
bool body_in_sim_rect(Body* body) {
    return body->in_sim_rect(g_sim_centre, SIM_WIDTH, SIM_HEIGHT, true);
}

// ---- the level scene graph's hooks: the world's bodies and joints ----

bool remove_buffered_joints(int64_t id_a, int64_t id_b) {
    bool removed = false;
    for (int i = 0; i < g_physics_joint_count; ++i) {
        Joint* joint = g_physics_joints[i];
        if (!joint) continue;
        if (id_a != 0 && joint->m_a.id() != id_a) continue;
        if (id_b != 0 && joint->m_b.id() != id_b) continue;
        if (Node* owner = joint->m_a.get())
            owner->drop_joint(joint);
        else
            joint->m_state = -1;
        g_physics_joints[i] = nullptr;
        removed = true;
    }
    return removed;
}

Graphics* frame_body(int index, bool& superlay) {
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
    g_body_in_sim_rect = body_in_sim_rect;
    install_body_effect_hooks();
    install_physics_input_hooks();
    g_sg_physics_hooks.clear_world = [] { g_physics_world.clear(); };
    g_sg_physics_hooks.joint_pass = [](int pass) {
        g_physics_world.joint_pass(pass, StepContext::of_game_clock());
    };
    g_sg_physics_hooks.remove_joints = remove_buffered_joints;
    g_sg_physics_hooks.body_count = [] { return g_physics_body_count; };
    g_sg_physics_hooks.body = frame_body;
    g_relations_changed = [](float(*table)[Profile::FACTIONS]) { g_faction_table = table; };
}
