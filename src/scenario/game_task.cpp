#include "scenario/game_task.h"

#include "core/log.h"
#include "core/profiler.h"
#include "core/script_id.h"
#include "scenario/crowd.h"
#include "scenario/scenario_script.h"
#include "scene/sg.h"

GameTask::GameTask() {
    m_classname = "CGameTask";
    m_channel = Profiler::register_channel("GameTask");
    Log::write(1, 2, "GameTask created successful.");
}

GameTask::~GameTask() = default;

void GameTask::update() {
    TaskUpdateScope scope(this, m_channel);
    // The level's scripts, in the profile's order; the list is read again before every call.
    for (size_t i = 0; i < g_running_scripts.size(); ++i) scenario_script(g_running_scripts[i], g_sg);
    crowd_stand_in();
}
