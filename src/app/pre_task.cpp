#include "app/pre_task.h"

#include "app/app.h"
#include "core/config.h"
#include "core/frame_buffers.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/node.h"
#include "core/profiler.h"
#include "physics/body.h"
#include "physics/body_buffers.h"
#include "physics/joint.h"
#include "physics/physics_world.h"
#include "scenario/stage.h"
#include "scene/sg.h"
#include "scene/sky.h"

#include <cmath>
#include <string>

namespace {

void purge_dead_nodes() {
    if (g_sg && g_sg->root()) g_sg->root()->purge_dead();
}

// A body falls out of the world below LOW_ATITUDE (y grows downward); what has an owner only below four
// times that depth; a living machine never; a body that can never move never.
void kill_fallen_bodies() {
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || (b->m_fDensity == 0 && b->m_fDensity2 == 0)) continue;
        if (is_a(b, FLOATER_CODE) && b->health > 0) continue;
        float limit = b->m_owner.is_null() ? LOW_ATITUDE : 4 * LOW_ATITUDE;
        if (b->position().y > limit && g_sg) g_sg->kill(b);
    }
}

void burst_salutes() {
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || !b->m_salute || !(b->velocity().y > 0)) continue;
        b->m_salute = false;
        b->m_layer = 2;
        b->m_scale_x *= 1.5f;
        b->m_scale_y *= 1.5f;
    }
}

void clear_frame_marks() {
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b) continue;
        if (b->m_active == 1) b->take_active();
        b->m_actor_counter = 0;
    }
}

float cut_to_grid(float v, float grid) {
    return grid != 0 ? std::trunc(v / grid) * grid : v;
}

void place_sim_centre() {
    if (g_arena_bounds[0] != 0 && g_arena_bounds[1] != 0) {
        g_sim_centre =
            Vec2((g_arena_bounds[0] + g_arena_bounds[2]) / 2, (g_arena_bounds[1] + g_arena_bounds[3]) / 2);
        g_sim_centre_wrapped = g_sim_centre;
        return;
    }
    g_sim_centre =
        Vec2(cut_to_grid(g_camera.x, CORE_SIM_TRASHHOLD), cut_to_grid(g_camera.y, CORE_SIM_TRASHHOLD));
    g_sim_centre_wrapped = g_sim_centre;
    g_sim_centre_wrapped.wrap(WORLD_RADIUS);
    g_camera_wrapped = g_camera;
    g_camera_wrapped.wrap(WORLD_RADIUS);
}

void fill_buffers() {
    Node* world = g_sg ? g_sg->world() : nullptr;
    if (!world) {
        // The sweep above may have destroyed the bodies of last frame: never keep their addresses.
        g_physics_body_count = 0;
        g_physics_joint_count = 0;
        g_physics_world.places_changed();
        return;
    }
    g_physics_body_count = fill_bodies_buffer(world, g_physics_bodies, PHYSICS_BUFFER_SIZE, USE_RECT);
    g_physics_joint_count = fill_joints_buffer(world, g_physics_joints, PHYSICS_BUFFER_SIZE, g_physics_bodies,
                                               g_physics_body_count);
    g_physics_world.places_changed();
}

bool is_target_candidate(Body* b) {
    if (b->health == 0) return false;
    if (b->m_priority != 0) return true;
    return b->m_layer != 0 && !is_a(b, HUMAN_CODE) && !is_a(b, BUTTON_CODE) && !b->is_static() &&
           vector_longer_than(b->velocity(), 30);
}

void fill_lists() {
    std::vector<Body*>().swap(g_bright_bodies);
    std::vector<Body*>().swap(g_target_candidates);
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b) continue;
        if (b->m_brightness != 0) g_bright_bodies.push_back(b);
        if (is_target_candidate(b)) g_target_candidates.push_back(b);
    }
}

// Whether the game was asked to end: every task of the kernel is marked to go.
bool exit_requested() {
    Kernel* kernel = Kernel::instance();
    if (!kernel) return false;
    for (const ManagedPtr<Task>& task : kernel->active_tasks())
        if (task && !task->m_kill) return false;
    return true;
}

} // namespace

PreTask::PreTask() {
    m_classname = "PreTask";
    m_channel = Profiler::register_channel("PreTask");
    Log::write(1, 2, "PreTask created successful.");
}

PreTask::~PreTask() = default;

void PreTask::update() {
    TaskUpdateScope scope(this, m_channel);
    if (!CORE_LOAD_LEVEL.empty()) {
        if (CORE_LOAD_LEVEL == "exit") {
            CORE_LOAD_LEVEL.clear();
            APP::exit_game();
            return;
        }
        purge_dead_nodes();
        const std::string level = CORE_LOAD_LEVEL;
        // A level that cannot be read ends the game inside reload_sg already; the other failures
        // (the profiles or the dialogs) end it here. Leaving twice would save twice.
        if (!APP::reload_sg(level) && !exit_requested()) {
            APP::report_failure("the level \"" + level + "\" could not be started");
            APP::exit_game();
        }
        CORE_LOAD_LEVEL.clear();
    }
    for (int i = 0; i < g_physics_body_count; ++i)
        if (Body* b = g_physics_bodies[i]) b->replay_step();
    kill_fallen_bodies();
    burst_salutes();
    clear_frame_marks();
    purge_dead_nodes();
    place_sim_centre();
    fill_buffers();
    fill_lists();
}

void PreTask::stop() {
    purge_dead_nodes();
}
