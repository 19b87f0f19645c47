/*
 * Holds the frame's body and joint buffers with their counts, and its task turns the pending level
 * name "exit" into a call that ends the game, leaving other names untouched.
 */
#include "core/pre_task.h"

#include "core/app.h"
#include "core/config.h"
#include "core/log.h"
#include "core/node.h"

Node* g_physics_bodies[PHYSICS_BUFFER_SIZE] = {};
int g_physics_body_count = 0;
Joint* g_physics_joints[PHYSICS_BUFFER_SIZE] = {};
int g_physics_joint_count = 0;
#include "core/profiler.h"

PreTask::PreTask() {
    m_classname = "PreTask";
    m_channel = Profiler::register_channel("PreTask");
    Log::write(1, 2, "PreTask created successful.");
}

PreTask::~PreTask() = default;

void PreTask::update() {
    TaskUpdateScope scope(this, m_channel);
    if (CORE_LOAD_LEVEL == "exit") {
        // Cleared first, so the request is taken once.
        CORE_LOAD_LEVEL.clear();
        APP::exit_game();
        return;
    }
}

void PreTask::stop() {}
