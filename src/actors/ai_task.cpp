#include "actors/ai_task.h"

#include "core/log.h"
#include "core/profiler.h"

AITask::AITask() {
    m_classname = "AITask";
    m_channel = Profiler::register_channel("AITask");
    Log::write(1, 2, "AITask created successful.");
}

AITask::~AITask() = default;

void AITask::update() {
    TaskUpdateScope scope(this, m_channel);
}
