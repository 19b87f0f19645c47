#include "scene/video_task.h"

#include "core/log.h"
#include "core/profiler.h"

VideoTask::VideoTask() {
    m_classname = "VideoTask";
    m_channel = Profiler::register_channel("VideoTask");
    Log::write(1, 2, "VideoTask created successful.");
}

VideoTask::~VideoTask() = default;

bool VideoTask::start() {
    return true;
}

void VideoTask::update() {
    TaskUpdateScope scope(this, m_channel);
}

void VideoTask::refresh_targets() {}
