#include "scenario/game_task.h"

#include "core/kernel.h"
#include "core/log.h"
#include "core/profiler.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body.h"
#include "scenario/crowd.h"
#include "scenario/scenario_script.h"
#include "scene/render_state.h"
#include "scene/sg.h"
#include "ui/dm.h"

#include <algorithm>

GameTask::GameTask() {
    m_classname = "CGameTask";
    m_channel = Profiler::register_channel("GameTask");
    Log::write(1, 2, "GameTask created successful.");
}

GameTask::~GameTask() = default;

void GameTask::update() {
    TaskUpdateScope scope(this, m_channel);
    // While the level is being edited its scripts and the game's phases stand still.
    if (g_editor_on) return;
    // The queued dialogs; a phase of its own once the game task's phases are built.
    if (DM* dm = DM::instance()) dm->update();
    // The level's scripts, in the profile's order; the list is read again before every call.
    for (size_t i = 0; i < g_running_scripts.size(); ++i) scenario_script(g_running_scripts[i], g_sg);
    crowd_stand_in();
    update_burn(g_game_dt);
}

bool update_burn(float dt) {
    int i = 0;
    for (auto it = g_burn_list.begin(); it != g_burn_list.end(); ++i) {
        Body* body = as_body(it->get());
        if (!body || body->m_burn.value <= 0) {
            it = g_burn_list.erase(it);
            continue;
        }
        if (i == BURN) {
            const float r = body->mesh_radius();
            const float size = std::clamp(2 * r, 60.0f, 1000.0f);
            const float intensity = std::clamp(200 * r, 2000.0f, 15000.0f);
            body->radiate_energy(intensity * float(g_burn_list.size()) * dt, size, true);
        }
        ++it;
    }
    BURN += 1;
    if (BURN >= int(g_burn_list.size())) BURN = 0;
    return true;
}
