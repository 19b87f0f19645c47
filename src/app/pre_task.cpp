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
#include "physics/replayer.h"
#include "scenario/stage.h"
#include "scene/sg.h"
#include "scene/sky.h"

#include <cmath>
#include <string>

namespace {

void purge_dead_nodes() {
    if (!g_sg || !g_sg->root()) return;
    // Taken before the walk: what dies during it is purged at the next frame.
    g_physics_world.take_purge_due();
    g_sg->root()->purge_dead();
}

// The pieces of a dead decoration freed in a frame: a vine decor of some seconds holds hundreds, each
// about a microsecond to free (the allocator's own work and the destructors), which the frames after
// its death share.
constexpr size_t FALLEN_PER_FRAME = 16;

// The frame's purge walks the whole tree: it is left out when nothing has died (nor come into the
// tree) since the last one.
void purge_dead_nodes_if_due() {
    if (g_sg && g_sg->root() && g_physics_world.take_purge_due()) g_sg->root()->purge_dead();
}

// The walks below read a few lines of each body, and the bodies lie far apart in memory: the lines a
// walk will read are asked for some bodies ahead of it, so that they arrive while it works on the bodies
// before; what the body's own lines point to (its physics state, its recorder) is asked for nearer,
// once those lines have come.
constexpr int kAheadObject = 8;
constexpr int kAheadPointed = 4;
// A walk that does next to nothing at most bodies (the recorders') asks further ahead.
constexpr int kFarObject = 32;
constexpr int kFarPointed = 16;

inline void ask(const void* p) {
    __builtin_prefetch(p, 1, 3);
}

// Each body's recorder moves it to its next recorded pose (or does nothing: most bodies record nothing).
// While no recorder plays, no body's recorder is looked at.
void replay_bodies() {
    if (!g_physics_world.any_playback()) return;
    const int count = g_physics_body_count;
    for (int i = 0; i < count; ++i) {
        if (i + kFarObject < count)
            if (Body* b = g_physics_bodies[i + kFarObject]) ask(&b->m_replayer);
        if (i + kFarPointed < count)
            if (Body* b = g_physics_bodies[i + kFarPointed]; b && b->m_replayer)
                ask(b->m_replayer->state_line());
        if (Body* b = g_physics_bodies[i]) b->replay_step();
    }
}

// A body falls out of the world below LOW_ATITUDE (y grows downward); what has an owner only below four
// times that depth; a living machine never; a body that can never move never.
void kill_if_fallen(Body* b) {
    if (b->m_fDensity == 0 && b->m_fDensity2 == 0) return;
    if (is_a(b, FLOATER_CODE) && b->health > 0) return;
    float limit = b->m_owner.is_null() ? LOW_ATITUDE : 4 * LOW_ATITUDE;
    if (b->position().y > limit && g_sg) g_sg->kill(b);
}

void burst_if_saluting(Body* b) {
    if (!b->m_salute || !(b->velocity().y > 0)) return;
    b->m_salute = false;
    b->m_layer = 2;
    b->m_scale_x *= 1.5f;
    b->m_scale_y *= 1.5f;
}

void clear_frame_marks(Body* b) {
    if (b->m_active == 1) b->take_active();
    b->m_actor_counter = 0;
}

// The fallen bodies killed, the salutes burst and the frame's marks cleared, in one walk: each of these
// reads and changes only the body it is at.
void settle_bodies() {
    const int count = g_physics_body_count;
    for (int i = 0; i < count; ++i) {
        if (i + kAheadObject < count)
            if (Body* b = g_physics_bodies[i + kAheadObject]) {
                ask(b);
                ask(&b->m_fDensity);
                ask(&b->health);
                ask(&b->m_owner);
                ask(&b->m_salute);
                ask(&b->m_active);
                ask(&b->m_actor_counter);
            }
        if (i + kAheadPointed < count)
            if (Body* b = g_physics_bodies[i + kAheadPointed]; b && b->m_state) ask(&b->m_state->m_pos);
        Body* b = g_physics_bodies[i];
        if (!b) continue;
        kill_if_fallen(b);
        burst_if_saluting(b);
        clear_frame_marks(b);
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
    g_physics_body_count = fill_bodies_buffer(world, g_physics_bodies, PHYSICS_BUFFER_SIZE, USE_RECT,
                                              &g_physics_world.m_fill_trail);
    g_physics_joint_count = fill_joints_buffer(world, g_physics_joints, PHYSICS_BUFFER_SIZE, g_physics_bodies,
                                               g_physics_body_count, &g_physics_world.m_fill_trail);
    g_physics_world.places_changed();
}

bool is_target_candidate(Body* b) {
    if (b->health == 0) return false;
    if (b->m_priority != 0) return true;
    return b->m_layer != 0 && !is_a(b, HUMAN_CODE) && !is_a(b, BUTTON_CODE) && !b->is_static() &&
           vector_longer_than(b->velocity(), 30);
}

void fill_lists() {
    // Emptied, not freed: the lists are about as long every frame.
    g_bright_bodies.clear();
    g_target_candidates.clear();
    const int count = g_physics_body_count;
    for (int i = 0; i < count; ++i) {
        if (i + kAheadObject < count)
            if (Body* ahead = g_physics_bodies[i + kAheadObject]) {
                ask(&ahead->m_brightness);
                ask(&ahead->health);
                ask(&ahead->m_priority);
                ask(&ahead->m_mass);
            }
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
    // The pieces of a decoration that dies whole are freed a few in each frame from here on.
    g_physics_world.keep_fallen(true);
    Log::write(1, 2, "PreTask created successful.");
}

PreTask::~PreTask() {
    g_physics_world.keep_fallen(false);
}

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
    replay_bodies();
    settle_bodies();
    purge_dead_nodes_if_due();
    g_physics_world.free_fallen(FALLEN_PER_FRAME);
    place_sim_centre();
    fill_buffers();
    fill_lists();
}

void PreTask::stop() {
    purge_dead_nodes();
    g_physics_world.keep_fallen(false);
}
