// A unit of per-frame work run by the kernel in priority order; always held through ManagedPtr.
#pragma once

#include "core/managed.h"

class Task : public ManagedObject {
  public:
    Task() = default;
    ~Task() override = default;

    int size() override { return int(sizeof(Task)); }
    // Called once when the task is added; false refuses it.
    virtual bool start() { return true; }
    virtual void on_suspend() {}
    // The task's work, once per frame.
    virtual void update() {}
    virtual void on_resume() {}
    // Called once when the kernel finds the kill flag set, just before it drops the task.
    virtual void stop() {}

    bool m_kill = false;
    bool m_running = true;
    int m_priority = 5000;
};

// Frames one task update: the begin trace (string 9, the task's name) and the start of its timing
// channel, then at the end of the scope the stop of the channel and the end trace (string 10).
class TaskUpdateScope {
  public:
    TaskUpdateScope(const Task* task, int channel);
    ~TaskUpdateScope();
    TaskUpdateScope(const TaskUpdateScope&) = delete;
    TaskUpdateScope& operator=(const TaskUpdateScope&) = delete;

  private:
    const Task* m_task;
    int m_channel;
};
