#include "core/kernel.h"

#include "core/config.h"
#include "core/hooks.h"
#include "core/input_task.h"
#include "core/log.h"
#include "core/profiler.h"
#include "engine/engine.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>

float g_real_dt = 0.02f;
float g_game_dt = 0.02f;
float g_prev_game_dt = 0.02f;
double g_game_clock = 0;
double g_last_frame_time = 0;
void (*g_frame_sleep_ms)(int) = clock_sleep_ms;

Kernel::Kernel() {
    // A new run's first step is kept near the previous one: it starts from the start's step, not from
    // what an earlier run in this process left (a pause, a slowed blow).
    g_real_dt = g_game_dt = g_prev_game_dt = 0.02f;
    // Nor does it wait out a frame measured from an earlier run's last frame.
    g_last_frame_time = 0;
    // The seven tasks fit without growing the lists during a frame.
    m_active.reserve(16);
    m_suspended.reserve(16);
    Log::write(1, 2, "Kernel created successful.");
}

Kernel::~Kernel() {
    m_suspended.clear();
    m_active.clear();
}

void Kernel::insert_active(Task* task) {
    auto it = m_active.begin();
    while (it != m_active.end() && (*it)->m_priority <= task->m_priority) ++it;
    m_active.insert(it, ManagedPtr<Task>(task));
}

bool Kernel::add_task(Task* task) {
    if (!task || !task->start()) return false;
    insert_active(task);
    return true;
}

void Kernel::suspend_task(Task* task) {
    for (auto it = m_active.begin(); it != m_active.end(); ++it) {
        if (it->get() != task) continue;
        // Hold the task while it changes lists.
        ManagedPtr<Task> keep(task);
        task->m_running = false;
        task->on_suspend();
        m_active.erase(it);
        m_suspended.push_back(keep);
        return;
    }
}

void Kernel::resume_task(Task* task) {
    for (auto it = m_suspended.begin(); it != m_suspended.end(); ++it) {
        if (it->get() != task) continue;
        ManagedPtr<Task> keep(task);
        task->m_running = true;
        task->on_resume();
        m_suspended.erase(it);
        insert_active(task);
        return;
    }
}

void Kernel::kill_all_tasks() {
    for (auto& t : m_active) t->m_kill = true;
}

int Kernel::execute() {
    Profiler::frame_begin();

    // Tasks suspended during the pass shorten the list; a task resumed beyond the first count
    // waits for the next frame.
    size_t n = m_active.size();
    for (size_t i = 0; i < n && i < m_active.size(); ++i) {
        Task* task = m_active[i].get();
        if (!task->m_kill) task->update();
    }

    for (size_t i = 0; i < m_active.size();) {
        Task* task = m_active[i].get();
        if (task->m_kill) {
            ManagedPtr<Task> keep(task);
            task->stop();
            // stop may have moved tasks; drop this one wherever it now stands.
            for (auto it = m_active.begin(); it != m_active.end(); ++it)
                if (it->get() == task) {
                    m_active.erase(it);
                    break;
                }
        } else {
            ++i;
        }
    }

    ManagedObject::collect_garbage();
    Profiler::frame_end();

    if (g_last_frame_time != 0 && CORE_USE_SLEEP) {
        double target = 1.0 / GFX_FRAMERATE;
        double elapsed = clock_seconds() - g_last_frame_time;
        double remaining = target - elapsed;
        if (remaining > 0) g_frame_sleep_ms(int(remaining * 1000));
    }
    g_last_frame_time = clock_seconds();
    Profiler::frame_tick(g_last_frame_time);

    if (g_application_hooks.after_frame) g_application_hooks.after_frame();

    return int(m_active.size());
}

void Kernel::run() {
    if (g_engine) g_engine->system_start();
}

float compute_game_dt(float real_dt, bool physics_running, float previous) {
    float cap = 1.0f / GFX_FRAMERATE;
    float dt = physics_running ? CORE_TIMEWRAP * real_dt : 0.0f;
    if (dt > cap || std::isnan(dt)) dt = cap;
    // A negative step would run the world backwards.
    if (dt <= 0) return 0;
    // The step the physics takes a stopped frame's zero step for.
    constexpr float STOPPED_STEP = 0.02f;
    const float before = previous > 0 ? previous : STOPPED_STEP;
    return std::min(std::clamp(dt, before * 0.5f, before * 2.0f), cap);
}

bool frame_func() {
    g_real_dt = g_engine ? g_engine->timer_get_delta() : 0.0f;
    g_prev_game_dt = g_game_dt;
    bool physics_running = g_application_hooks.physics_running && g_application_hooks.physics_running();
    g_game_dt = compute_game_dt(g_real_dt, physics_running, g_prev_game_dt);
    g_game_clock += g_game_dt;
    Kernel* kernel = Kernel::instance();
    return !kernel || kernel->execute() == 0;
}

bool focus_gained_func() {
    // The engine may have made new render-target textures while the window had no focus.
    if (g_application_hooks.focus_gained) g_application_hooks.focus_gained();
    InputTask::capture_mouse();
    return false;
}

bool focus_lost_func() {
    InputTask::release_mouse();
    if (g_application_hooks.focus_lost) g_application_hooks.focus_lost();
    return true;
}
