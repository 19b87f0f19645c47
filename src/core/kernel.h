// The scheduler: runs each live task's update once per frame in ascending priority, stops and drops
// killed tasks, moves tasks between the active and suspended lists; and the engine's frame and
// focus callbacks with the frame's time steps.
#pragma once

#include "core/managed.h"
#include "core/singleton.h"
#include "core/task.h"

#include <vector>

class Kernel : public Singleton<Kernel> {
  public:
    Kernel();
    ~Kernel() override;

    // Starts the task and inserts it after every active task of lower or equal priority; false
    // (and not added) when its start refuses.
    bool add_task(Task* task);
    void suspend_task(Task* task);
    void resume_task(Task* task);
    // Sets the kill flag of every active task; suspended tasks are left alone.
    void kill_all_tasks();
    // One frame: updates, stop pass, collection, frame limiter. Returns the number of active tasks.
    int execute();
    // Runs the engine's frame loop until the frame callback asks it to end.
    void run();

    const std::vector<ManagedPtr<Task>>& active_tasks() const { return m_active; }
    const std::vector<ManagedPtr<Task>>& suspended_tasks() const { return m_suspended; }

  private:
    void insert_active(Task* task);

    std::vector<ManagedPtr<Task>> m_active;
    std::vector<ManagedPtr<Task>> m_suspended;
};

// The engine's callbacks: frame_func returns true to end the loop.
bool frame_func();
bool focus_gained_func();
bool focus_lost_func();

// The game step for a real step: the real step times CORE_TIMEWRAP while physics runs, else 0;
// never above 1 / GFX_FRAMERATE, never below 0, a NaN gives the cap. While the game runs the step is
// also kept within half and twice the previous frame's step (`previous`; a stopped frame's 0 counts as
// the 0.02 s the physics takes it for): the integrator carries each step's motion into the next scaled
// by their ratio, so a frame that ends at once, then a full step, would throw every body that a joint
// or a contact had just moved.
float compute_game_dt(float real_dt, bool physics_running, float previous);

extern float g_real_dt;      // the engine's frame delta of this frame, seconds
extern float g_game_dt;      // the game step of this frame
extern float g_prev_game_dt; // the game step of the previous frame
// The sum of all game steps, and the clock at the end of the last kernel frame (seconds since
// program start): kept in double so that they stay exact over days of running.
extern double g_game_clock;
extern double g_last_frame_time;

// The frame limiter's wait (the program's only one); tests watch it.
extern void (*g_frame_sleep_ms)(int);
