#include "app/registration.h"

#include "actors/registration.h"
#include "app/app.h"
#include "actors/pc.h"
#include "app/assembly.h"
#include "content/registration.h"
#include "core/hooks.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/registration.h"
#include "editor/registration.h"
#include "physics/body.h"
#include "platform/game_path.h"
#include "physics/registration.h"
#include "scenario/hint_stand.h"
#include "scenario/campaign_table.h"
#include "scenario/fighter_hooks.h"
#include "scenario/registration.h"
#include "scene/ph_state.h"
#include "scene/registration.h"
#include "scene/sg.h"
#include "scene/sx.h"
#include "scene/video_task.h"
#include "ui/registration.h"

#include <filesystem>
#include <string>

namespace {

// ---- the kernel's hooks: the application's tasks ----

bool physics_running() {
    APP* app = APP::instance();
    Task* physics = app ? app->m_physic_task.get() : nullptr;
    return physics && physics->m_running;
}

void after_frame() {
    if (APP* app = APP::instance())
        if (InputTask* input = static_cast<InputTask*>(app->m_input_task.get())) input->getRI();
}

void focus_gained() {
    if (APP* app = APP::instance())
        if (VideoTask* video = static_cast<VideoTask*>(app->m_video_task.get())) video->refresh_targets();
}

void focus_lost() {
    if (SX* sx = SX::instance()) sx->mute_all();
}

// ---- the profiles' hook: a pilot's machine ----

bool save_machine(Node* pilot, const std::string& path) {
    // Only a whole pilot of the running level: a twin or a dying body is not saved, and a machine saved
    // before has left the level with its parts, so saving it again would write an empty machine.
    Body* body = as_body(pilot);
    if (!body || body->m_fx_host_state != 0 || !body->m_savable) return true;
    if (!g_sg || !g_sg->world() || body->holder() != g_sg->world()) return true;
    return save_assembly(body, path, true);
}

// ---- the profiles' hook: the levels a profile may stand at ----

// A level the campaign table marks shipped, or a level file the game's folder
// holds (the editor's workbench is made apart from the table).
bool level_shipped(const std::string& name) {
    if (!is_bare_level_name(name)) return false;
    if (const CampaignLevel* row = find_campaign_level(name.c_str()))
        if (row->shipped) return true;
    std::string path;
    std::error_code ec;
    return resolve_game_path("Data/Levels/" + name, path) && std::filesystem::is_regular_file(path, ec);
}

} // namespace

void register_game() {
    register_core_classes();
    register_scene_classes();
    register_physics_classes();
    register_actors_classes();
    register_content_classes();
    register_ui_classes();
    register_scenario_classes();
    register_editor_classes();

    g_application_hooks = ApplicationHooks{
        .physics_running = physics_running,
        .after_frame = after_frame,
        .focus_gained = focus_gained,
        .focus_lost = focus_lost,
        .set_calibration = APP::set_calibration,
        .current_level = [] { return g_current_level.c_str(); },
        .open_pause = open_quit_menu,
        .close_pause = close_quit_menu,
        .save_machine = save_machine,
        .exit_game = APP::exit_game,
        .level_shipped = level_shipped,
    };
    g_stand_hooks.load_demo = load_scaled_assembly;
    g_fighter_hooks = FighterHooks{
        .load_player = [](const Vec2& at, Profile* profile, Node* sibling, bool insignia, bool stage_factor,
                          int number) -> Node* {
            return APP::load_player(at, profile, sibling, insignia, stage_factor, number);
        },
        .random_arena_name = random_arena_name,
    };
}
