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
#include "physics/replayer.h"
#include "scene/sg.h"

namespace {

// The pre-physics task keeps only the bodies near the simulation centre when the level asks for it.
bool body_in_sim_rect(Body* body) {
    return body->in_sim_rect(g_sim_centre, SIM_WIDTH, SIM_HEIGHT, true);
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
    g_relations_changed = [](float(*table)[Profile::FACTIONS]) { g_faction_table = table; };
}
