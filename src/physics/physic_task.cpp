#include "physics/physic_task.h"

#include "core/log.h"
#include "core/profiler.h"

PhysicTask::PhysicTask() {
    m_classname = "CPhysicTask";
    m_channel = Profiler::register_channel("PhysicTask");
    m_collide_channel = Profiler::register_channel("collide");
    m_joints_channel = Profiler::register_channel("update_joints");
    m_update_channel = Profiler::register_channel("update");
    Log::write(1, 2, "PhysicTask created successful.");
}

PhysicTask::~PhysicTask() = default;

void PhysicTask::update() {
    TaskUpdateScope scope(this, m_channel);
}
