#include "app/app.h"

#include "actors/ai_task.h"
#include "core/calibration.h"
#include "app/pre_task.h"
#include "core/config.h"
#include "core/frame_buffers.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/maths.h"
#include "core/pm.h"
#include "core/profiler.h"
#include "editor/editor.h"
#include "engine/engine.h"
#include "platform/clock.h"
#include "physics/physic_task.h"
#include "scenario/game_task.h"
#include "scenario/settings_page.h"
#include "scene/fx.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sound_levels.h"
#include "scene/sound_task.h"
#include "scene/sx.h"
#include "scene/video_task.h"
#include "ui/dm.h"
#include "ui/menus.h"
#include "ui/popups.h"
#include "ui/reactions.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

ClipRect g_saved_clip;
bool (*g_sqrt_cash_create)() = sqrt_cash_create;

APP::APP() {
    declare_class(this);
}

APP::~APP() {
    m_pre_task.reset();
    m_ai_task.reset();
    m_game_task.reset();
    m_physic_task.reset();
    m_sound_task.reset();
    m_input_task.reset();
    m_video_task.reset();
}

void APP::declare_properties() {
    m_classname = "APP";
    declare_config_properties(*this);
}

namespace {
// The clocks' reading, in seconds, at the start of a game without a display: about where a program just
// started stands when its engine starts.
constexpr double GAME_CLOCK_START = 1.0;

template <class T> T* make_task(ManagedPtr<Task>& slot, int priority) {
    T* task = new T();
    slot = task;
    task->m_priority = priority;
    Kernel::instance()->add_task(task);
    return task;
}

template <class T> void delete_singleton() {
    delete T::instance();
}
} // namespace

void APP::run() {
    bool looped = false;
    if (!g_sqrt_cash_create()) {
        // Every length computation reads the table: without it nothing can run.
        Log::write(0, 3, "ERROR: SQRT_CASH allocation failed.");
    } else {
        new PM();
        new DM();
        g_effect_volume = g_effect_volume2 = SFX_VOLUME;
        g_music_volume = SFX_VOLUME_MUSIC;
        if (init_engine()) {
            if (CORE_LOAD_LEVEL.empty()) CORE_LOAD_LEVEL = "LANGSELECT.seria";
            if (DM::instance()->load() && PM::instance()->load()) {
                new Kernel();
                new SG();
                new FX();
                new SX();
                new Profiler();
                // A new game's reaction gates are open: an earlier game in this process timed them by
                // its own clock.
                reset_reaction_cooldowns();
                make_task<PreTask>(m_pre_task, 0);
                make_task<InputTask>(m_input_task, 20);
                make_task<GameTask>(m_game_task, 30);
                make_task<AITask>(m_ai_task, 40);
                make_task<PhysicTask>(m_physic_task, 100);
                make_task<SoundTask>(m_sound_task, 1000);
                make_task<VideoTask>(m_video_task, 10000);
                new Editor();
                g_phrase_counter = g_engine->random_int(0, PHRASE_WRAP);
                Log::write(1, 2, "@");
                Log::write(1, 2, "READY TO EXECUTE MAIN LOOP.");
                Log::write(1, 2, "@");
                Kernel::instance()->run();
                // The engine may end its loop on its own (a frame limit, the window closed): the
                // game is then left the ordinary way, and one more kernel frame stops the tasks.
                if (!Kernel::instance()->active_tasks().empty()) {
                    exit_game();
                    Kernel::instance()->execute();
                }
                looped = true;
            }
        }
    }

    if (!looped) report_failure("the game could not start");

    if (looped) {
        Log::write(1, 2, "@");
        Log::write(1, 2, "EXITING MAIN LOOP.");
        Log::write(1, 2, "@");
        delete_singleton<Editor>();
        delete_singleton<Profiler>();
        delete_singleton<SX>();
        delete_singleton<FX>();
        // The frame's buffers name bodies of the scene that goes now.
        g_physics_body_count = 0;
        g_physics_joint_count = 0;
        delete_singleton<SG>();
        delete_singleton<Kernel>();
    }
    sqrt_cash_free();
    delete_singleton<PM>();
    delete_singleton<DM>();
    Profiler::report();
    Log::write(0, 2, "Have a good day!");
    delete g_resources;
    g_resources = nullptr;
    // APP's own reference goes last; the engine clears g_engine when nobody holds it any more.
    if (Engine* engine = g_engine) {
        engine->system_shutdown();
        engine->release();
    }
}

bool APP::init_engine() {
    // APP's own reference, held to the end of run; the engine sets g_engine while it exists.
    if (!engine_create(ENGINE_VERSION)) return false;
    g_engine->system_set_state(ENGINE_FRAMEFUNC, frame_func);
    g_engine->system_set_state(ENGINE_FOCUSGAINFUNC, focus_gained_func);
    g_engine->system_set_state(ENGINE_FOCUSLOSTFUNC, focus_lost_func);
    g_engine->system_set_state(ENGINE_STATE12, false);
    g_engine->system_set_state(ENGINE_TITLE, build_title());
    g_engine->system_set_state(ENGINE_LOGFILE, "engine.log");
    g_engine->system_set_state(ENGINE_STATE23, 0);
    g_engine->system_set_state(ENGINE_WINDOWED, GFX_WINDOWED);
    g_engine->system_set_state(ENGINE_SCREENWIDTH, GFX_SCREEN_WIDTH);
    g_engine->system_set_state(ENGINE_SCREENHEIGHT, GFX_SCREEN_HEIGHT);
    g_engine->system_set_state(ENGINE_SCREENBPP, GFX_SCREENBPP);
    g_engine->system_set_state(ENGINE_ICON, 110);
    g_resources = new ResourceManager("media.script");
    g_resources->precache(3);
    if (!g_engine->system_initiate()) return false;
    // Without a display the clocks follow the frames' steps; a game starts them where a freshly started
    // program stands, so that a seeded run plays the same whatever ran before it in the process (the
    // wind, the reaction gates and the effects' budget read them).
    if (clock_is_simulated()) clock_simulate_from(GAME_CLOCK_START);
    return true;
}

void APP::report_failure(const std::string& what) {
    APP* app = APP::instance();
    if (!app || app->m_exit_status != 0) return;
    app->m_exit_status = 1;
    std::fprintf(stderr, "zarvoleth: %s (see error.log).\n", what.c_str());
}

void APP::report_unsaved() {
    APP* app = APP::instance();
    if (!app || app->m_unsaved_told) return;
    app->m_unsaved_told = true;
    if (app->m_exit_status == 0) app->m_exit_status = 3;
    std::error_code ec;
    std::string where = std::filesystem::absolute("Saves", ec).string();
    if (ec) where = "Saves";
    Log::write(0, 3, "ERROR: the players' progress could not be saved in %s.", where.c_str());
    std::fprintf(stderr, "zarvoleth: the players' progress could not be saved in %s (see error.log).\n",
                 where.c_str());
}

void APP::exit_game() {
    Log::write(1, 2, "APP::exit_game initiated.");
    if (PM* pm = PM::instance())
        if (!pm->save()) report_unsaved();
    if (APP* app = APP::instance()) config_write(*app, "Config.ini");
    if (FILE* f = std::fopen("SG_out.txt", "w")) std::fclose(f);
    if (Kernel* kernel = Kernel::instance()) kernel->kill_all_tasks();
    Log::write(1, 2, "APP::exit_game finished successful.");
}

const char* build_title() {
    static std::string title;
    char version[32];
    std::snprintf(version, sizeof version, "%.4g", 1.004);
    title = "ZARVOLETH ";
    title += "v.";
    title += version;
    return title.c_str();
}

std::string random_arena_name() {
    static const char* const names[] = {"ARIA", "ARIA2", "ARIA3"};
    int pick = g_engine ? g_engine->random_int(0, 2) : 0;
    if (pick < 0 || pick > 2) pick = 0;
    std::string name = names[pick];
    if (PM* pm = PM::instance())
        if (pm->active_slot_count() > 1) name += "_multy";
    return name + ".seria";
}
