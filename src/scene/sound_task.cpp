#include "scene/sound_task.h"

#include "core/log.h"
#include "core/profiler.h"

SoundTask::SoundTask() {
    m_classname = "CSoundTask";
    m_channel = Profiler::register_channel("SoundTask");
    Log::write(1, 2, "SoundTask created successful.");
}

SoundTask::~SoundTask() = default;

void SoundTask::update() {
    TaskUpdateScope scope(this, m_channel);
}
