// The whole game as the program runs it, for the benchmarks that time it: a copy of the shipped game
// folder, the program's start-up of singletons and tasks with a frame callback of the benchmark's own, and
// a child process for each run, so that no game state passes from one run to the next.
#pragma once

#include "actors/ai_task.h"
#include "app/app.h"
#include "app/pre_task.h"
#include "app/registration.h"
#include "core/config.h"
#include "core/config_limits.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/maths.h"
#include "core/pm.h"
#include "core/profiler.h"
#include "editor/editor.h"
#include "engine/engine.h"
#include "engine/engine_backend.h"
#include "engine/engine_draws.h"
#include "physics/physic_task.h"
#include "scenario/game_task.h"
#include "scene/fx.h"
#include "scene/sg.h"
#include "scene/sound_levels.h"
#include "scene/sound_task.h"
#include "scene/sx.h"
#include "scene/video_task.h"
#include "ui/dm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace bench_game {

namespace fs = std::filesystem;
using Keys = std::vector<std::pair<std::string, std::string>>;

inline double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The game's tasks, by the names of their profiler channels.
inline const char* const TASKS[] = {"PreTask",    "InputTask", "GameTask", "AITask",
                                    "PhysicTask", "SoundTask", "VideoTask"};
constexpr int TASK_COUNT = int(std::size(TASKS));

// Each task's time in a frame by the real clock, read from its profiler channel. The channels are found
// by name in the first frame, once the game has made them.
class TaskClocks {
  public:
    // Before a frame: a task that does not run in it then adds nothing.
    void start_frame() {
        if (!m_found) {
            m_found = true;
            for (int t = 0; t < TASK_COUNT; ++t) {
                m_channel[t] = -1;
                for (int id = 0; id < 64; ++id)
                    if (const Profiler_Channel* c = Profiler::find_channel(id);
                        c && c->m_channel_name == TASKS[t])
                        m_channel[t] = id;
            }
        }
        for (int t = 0; t < TASK_COUNT; ++t)
            if (Profiler_Channel* c = channel(t)) c->m_real_duration = 0;
    }

    // Task t's last duration, seconds.
    double seconds(int t) const {
        const Profiler_Channel* c = channel(t);
        return c ? c->m_real_duration : 0;
    }

  private:
    Profiler_Channel* channel(int t) const {
        return m_channel[t] >= 0 ? Profiler::find_channel(m_channel[t]) : nullptr;
    }
    bool m_found = false;
    int m_channel[TASK_COUNT] = {};
};

// The shipped game folder with some configuration keys replaced.
inline void lay_out(const fs::path& dir, const Keys& keys) {
    fs::copy(ZARVOLETH_DATA, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ifstream in(dir / "Config.ini");
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    for (const auto& [key, value] : keys)
        text = std::regex_replace(text, std::regex("\n" + key + "=[^\n]*"), "\n" + key + "=" + value);
    std::ofstream(dir / "Config.ini", std::ios::binary) << text;
}

// A task in its place in the application, as the program makes it: the game reads some of them there
// (the game clock runs only while the application's physics task does).
template <class T> T* make_task(ManagedPtr<Task>& slot, int priority) {
    T* task = new T();
    slot = task;
    task->m_priority = priority;
    Kernel::instance()->add_task(task);
    return task;
}

// What the program does from its start to its end, seeded, with `frame` as the engine's frame callback
// (it calls the game's `frame_func`): the start-up of the game's singletons and tasks in the program's
// order and priorities. `started`, when given, is called once the engine is initiated.
inline bool run_game(int frames, bool gl, Engine::Callback frame, const std::function<void()>& started = {}) {
    new APP();
    new Log();
    if (!Log::instance()->init(build_title()) || !config_read(*APP::instance(), "Config.ini")) return false;
    config_clamp();
    EngineOptions& options = engine_options();
    options.frames = frames;
    options.seed_fixed = true;
    options.seed = 7;
    engine_select_backend(gl ? EngineBackend::SdlGl : EngineBackend::Headless);
    if (!sqrt_cash_create()) return false;
    new PM();
    new DM();
    g_effect_volume = g_effect_volume2 = SFX_VOLUME;
    g_music_volume = SFX_VOLUME_MUSIC;
    if (!APP::instance()->init_engine()) return false;
    g_engine->system_set_state(ENGINE_FRAMEFUNC, frame);
    if (started) started();
    if (!DM::instance()->load() || !PM::instance()->load()) return false;
    new Kernel();
    new SG();
    new FX();
    new SX();
    new Profiler();
    APP* app = APP::instance();
    make_task<PreTask>(app->m_pre_task, 0);
    make_task<InputTask>(app->m_input_task, 20);
    make_task<GameTask>(app->m_game_task, 30);
    make_task<AITask>(app->m_ai_task, 40);
    make_task<PhysicTask>(app->m_physic_task, 100);
    make_task<SoundTask>(app->m_sound_task, 1000);
    make_task<VideoTask>(app->m_video_task, 10000);
    new Editor();
    Kernel::instance()->run();
    if (!Kernel::instance()->active_tasks().empty()) {
        APP::exit_game();
        Kernel::instance()->execute();
    }
    return true;
}

// Runs `body` in a child process in a fresh copy of the game folder (with `prepare` given the folder
// first, when set); the parent waits for it. `gl` picks SDL's offscreen driver for the sdl-gl backend.
inline void in_child(const Keys& keys, bool gl, const std::function<bool(const fs::path&)>& prepare,
                     const std::function<void()>& body) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
        const fs::path dir = fs::temp_directory_path() / ("zarvoleth_bench_" + std::to_string(getpid()));
        fs::remove_all(dir);
        lay_out(dir, keys);
        fs::current_path(dir);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        if (gl) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!prepare || prepare(dir)) body();
        std::fflush(stdout);
        fs::current_path(fs::temp_directory_path());
        if (!std::getenv("ZARVOLETH_KEEP_GAME_FRAME")) fs::remove_all(dir);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) std::printf("  the run ended abnormally\n");
}

} // namespace bench_game
