#include "scenario/game_task.h"

#include "core/log.h"
#include "core/profiler.h"
#include "scenario/crowd.h"

GameTask::GameTask() {
    m_classname = "CGameTask";
    m_channel = Profiler::register_channel("GameTask");
    Log::write(1, 2, "GameTask created successful.");
}

GameTask::~GameTask() = default;

void GameTask::update() {
    TaskUpdateScope scope(this, m_channel);
    crowd_stand_in();
}
