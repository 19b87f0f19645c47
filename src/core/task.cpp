/*
 * The scope's lifetime brackets the update, and the destructor undoes the constructor in reverse
 * order, so the timing lies inside the two traces.
 */
#include "core/task.h"

#include "core/log.h"
#include "core/profiler.h"

TaskUpdateScope::TaskUpdateScope(const Task* task, int channel) : m_task(task), m_channel(channel) {
    Log::write_string(2, 2, 9, m_task->m_classname.c_str());
    if (Profiler_Channel* c = Profiler::find_channel(m_channel)) c->start();
}

TaskUpdateScope::~TaskUpdateScope() {
    if (Profiler_Channel* c = Profiler::find_channel(m_channel)) c->stop();
    Log::write_string(2, 2, 10, m_task->m_classname.c_str(), "_");
}
