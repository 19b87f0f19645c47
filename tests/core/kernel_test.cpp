#include "core/config.h"
#include "core/kernel.h"
#include "core/managed.h"
#include "core/task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace kernel_test {

namespace {
std::vector<std::string> g_trace;

// A task that records its calls; its update may run a hook (to suspend, kill, ...).
class Probe : public Task {
  public:
    Probe(std::string name, int priority, bool accept = true) : m_name(std::move(name)), m_accept(accept) {
        m_priority = priority;
    }
    ~Probe() override { g_trace.push_back("delete " + m_name); }
    int size() override { return int(sizeof(Probe)); }
    bool start() override {
        g_trace.push_back("start " + m_name);
        return m_accept;
    }
    void update() override {
        g_trace.push_back(m_name);
        if (m_hook) m_hook();
    }
    void stop() override { g_trace.push_back("stop " + m_name); }
    void on_suspend() override { g_trace.push_back("suspend " + m_name); }
    void on_resume() override { g_trace.push_back("resume " + m_name); }

    std::string m_name;
    bool m_accept;
    std::function<void()> m_hook;
};

struct KernelFixture : ::testing::Test {
    KernelFixture() { g_trace.clear(); }
    ~KernelFixture() override {
        kernel.reset();
        ManagedObject::shutdown_sweep();
    }
    Probe* add(const std::string& name, int priority, bool accept = true) {
        Probe* p = new Probe(name, priority, accept);
        kernel->add_task(p);
        return p;
    }
    // The updates of one frame, in order.
    std::vector<std::string> frame() {
        g_trace.clear();
        kernel->execute();
        return g_trace;
    }
    std::unique_ptr<Kernel> kernel = std::make_unique<Kernel>();
};

using Trace = std::vector<std::string>;
} // namespace

TEST_F(KernelFixture, PriorityOrderAndEqualPrioritiesKeepTheirOrder) {
    add("c", 30);
    add("a1", 10);
    add("b", 20);
    add("a2", 10);
    add("a3", 10);
    EXPECT_EQ(frame(), (Trace{"a1", "a2", "a3", "b", "c"}));
}

TEST_F(KernelFixture, RefusedTaskIsNeitherAddedNorKept) {
    g_trace.clear();
    Probe* refused = new Probe("r", 5, false);
    ManagedPtr<Task> hold(refused);
    EXPECT_FALSE(kernel->add_task(refused));
    add("a", 10);
    EXPECT_EQ(frame(), (Trace{"a"}));
    hold.reset();
    EXPECT_EQ(frame(), (Trace{"a", "delete r"}));
}

TEST_F(KernelFixture, ResumedTaskGoesAfterEqualPriorities) {
    Probe* x = add("x", 10);
    add("y", 10);
    add("z", 20);
    kernel->suspend_task(x);
    EXPECT_FALSE(x->m_running);
    EXPECT_EQ(frame(), (Trace{"y", "z"}));
    kernel->resume_task(x);
    EXPECT_TRUE(x->m_running);
    EXPECT_EQ(frame(), (Trace{"y", "x", "z"}));
    // Suspending a suspended task, or resuming an active one, does nothing.
    g_trace.clear();
    kernel->resume_task(x);
    kernel->suspend_task(x);
    kernel->suspend_task(x);
    EXPECT_EQ(g_trace, (Trace{"suspend x"}));
    EXPECT_EQ(kernel->suspended_tasks().size(), 1u);
}

TEST_F(KernelFixture, SuspendAndResumeDuringThePass) {
    Probe* a = add("a", 10);
    Probe* b = add("b", 20);
    add("c", 30);
    // a suspends b: the pass reads the shorter list, c still runs and b does not.
    a->m_hook = [&] { kernel->suspend_task(b); };
    EXPECT_EQ(frame(), (Trace{"a", "suspend b", "c"}));
    // a resumes b: the pass visits as many positions as there were tasks when it began (two), so
    // b runs in its place and c, pushed beyond that count, waits for the next frame.
    a->m_hook = [&] { kernel->resume_task(b); };
    EXPECT_EQ(frame(), (Trace{"a", "resume b", "b"}));
    // A task resumed beyond the count taken at the start waits for the next frame.
    Probe* d = add("d", 40);
    kernel->suspend_task(d);
    a->m_hook = [&] {
        kernel->suspend_task(b);
        kernel->resume_task(b);
        kernel->resume_task(d);
    };
    EXPECT_EQ(frame(), (Trace{"a", "suspend b", "resume b", "resume d", "b", "c"}));
    EXPECT_EQ(kernel->active_tasks().size(), 4u);
    a->m_hook = nullptr;
    EXPECT_EQ(frame(), (Trace{"a", "b", "c", "d"}));
}

TEST_F(KernelFixture, KillAllStopsEveryTaskWithinOneFrame) {
    const int priorities[] = {0, 20, 30, 40, 100, 1000, 10000};
    std::vector<Probe*> tasks;
    for (int p : priorities) tasks.push_back(add("t" + std::to_string(p), p));
    Probe* suspended = add("s", 50);
    kernel->suspend_task(suspended);
    kernel->kill_all_tasks();
    g_trace.clear();
    EXPECT_EQ(kernel->execute(), 0);
    Trace expected;
    for (int p : priorities) expected.push_back("stop t" + std::to_string(p));
    // The collection deletes the most recently dropped first.
    for (int i = 6; i >= 0; --i) expected.push_back("delete t" + std::to_string(priorities[i]));
    EXPECT_EQ(g_trace, expected);
    // The suspended task is never stopped; it goes with the kernel.
    EXPECT_EQ(kernel->suspended_tasks().size(), 1u);
    g_trace.clear();
    kernel.reset();
    ManagedObject::collect_garbage();
    EXPECT_EQ(g_trace, (Trace{"delete s"}));
}

TEST_F(KernelFixture, TaskKilledDuringThePassIsSkippedAndStoppedThatFrame) {
    Probe* a = add("a", 10);
    Probe* b = add("b", 20);
    add("c", 30);
    a->m_hook = [&] { b->m_kill = true; };
    EXPECT_EQ(frame(), (Trace{"a", "c", "stop b", "delete b"}));
    a->m_hook = nullptr;
    EXPECT_EQ(frame(), (Trace{"a", "c"}));
}

TEST_F(KernelFixture, TaskDroppingItsLastReferenceLivesToTheEndOfTheFrame) {
    Probe* a = add("a", 10);
    add("b", 20);
    // a kills itself: the stop pass drops the kernel's reference, the collection deletes it after.
    a->m_hook = [&] {
        a->m_kill = true;
        g_trace.push_back(a->m_name + " still here");
    };
    EXPECT_EQ(frame(), (Trace{"a", "a still here", "b", "stop a", "delete a"}));
    EXPECT_EQ(kernel->active_tasks().size(), 1u);
}

TEST_F(KernelFixture, FrameCallbackEndsTheLoopWhenNoTaskIsLeft) {
    EXPECT_TRUE(frame_func());
    add("a", 10);
    EXPECT_FALSE(frame_func());
    kernel->kill_all_tasks();
    EXPECT_TRUE(frame_func());
}

TEST_F(KernelFixture, FrameCallbackKeepsTheTimeGlobals) {
    add("a", 10);
    g_game_dt = 0.02f;
    double clock = g_game_clock;
    frame_func(); // no engine: a real step of 0, no APP: physics counts as suspended
    EXPECT_FLOAT_EQ(g_prev_game_dt, 0.02f);
    EXPECT_EQ(g_game_dt, 0.0f);
    EXPECT_EQ(g_real_dt, 0.0f);
    EXPECT_EQ(g_game_clock, clock);
}

TEST_F(KernelFixture, FrameLimiterSleepsOnlyWhenAskedAndNeverInTheFirstFrame) {
    static std::vector<int> sleeps;
    sleeps.clear();
    auto saved_sleep = g_frame_sleep_ms;
    bool saved_use = CORE_USE_SLEEP;
    float saved_rate = GFX_FRAMERATE;
    g_frame_sleep_ms = [](int ms) { sleeps.push_back(ms); };
    add("a", 10);
    GFX_FRAMERATE = 40;

    CORE_USE_SLEEP = true;
    g_last_frame_time = 0;
    kernel->execute(); // first frame
    EXPECT_TRUE(sleeps.empty());
    EXPECT_GT(g_last_frame_time, 0.0);
    kernel->execute(); // a fast frame: waits for the rest of 1/40 s
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_GT(sleeps[0], 0);
    EXPECT_LE(sleeps[0], 25);

    CORE_USE_SLEEP = false;
    kernel->execute();
    kernel->execute();
    EXPECT_EQ(sleeps.size(), 1u);

    g_frame_sleep_ms = saved_sleep;
    CORE_USE_SLEEP = saved_use;
    GFX_FRAMERATE = saved_rate;
}

TEST(GameStep, CapAndFreeze) {
    float saved_rate = GFX_FRAMERATE, saved_wrap = CORE_TIMEWRAP;
    struct Case {
        float framerate, timewrap, real_dt;
        bool running;
        float previous, expected;
    } cases[] = {
        {40, 1.0f, 0.05f, true, 0.025f, 0.025f},   // capped at 1/40
        {40, 1.0f, 0.01f, true, 0.01f, 0.01f},     // below the cap
        {40, 0.5f, 0.02f, true, 0.01f, 0.01f},     // slow motion
        {40, 1.0f, 0.05f, false, 0.025f, 0.0f},    // physics suspended: frozen
        {40, 1.0f, 5.0f, false, 0.025f, 0.0f},     //
        {60, 3.0f, 0.02f, true, 0.02f, 1 / 60.0f}, // the cap of another frame rate
        {40, -1.0f, 0.02f, true, 0.02f, 0.0f},     // never backwards
        {40, 1.0f, NAN, true, 0.025f, 0.025f},     // not a number: the cap
        // A frame that ends at once after a full step, and the full steps after it: each step at most
        // twice or half the one before, so that no motion is carried on many times over.
        {40, 1.0f, 0.0028f, true, 0.025f, 0.0125f},
        {40, 1.0f, 0.1f, true, 0.0028f, 0.0056f},
        {40, 1.0f, 0.1f, true, 0.0056f, 0.0112f},
        // After a stopped frame the physics took the step for 0.02 s.
        {40, 1.0f, 0.0028f, true, 0.0f, 0.01f},
        {40, 1.0f, 0.1f, true, 0.0f, 0.025f},
        {500, 1.0f, 0.0028f, true, 0.0f, 0.002f}, // never above the cap
    };
    for (const Case& c : cases) {
        GFX_FRAMERATE = c.framerate;
        CORE_TIMEWRAP = c.timewrap;
        EXPECT_FLOAT_EQ(compute_game_dt(c.real_dt, c.running, c.previous), c.expected)
            << c.framerate << " " << c.timewrap << " " << c.real_dt << " " << c.running << " " << c.previous;
    }
    GFX_FRAMERATE = saved_rate;
    CORE_TIMEWRAP = saved_wrap;
}

// A run that ends in a slowed blow or a pause leaves its step behind; the next run in the same process
// starts from the start's step all the same, or its first frames would go otherwise than a fresh run's.
TEST(GameStep, ANewKernelStartsFromTheStartsStep) {
    g_game_dt = g_prev_game_dt = 0.001f;
    g_real_dt = 0.5f;
    Kernel kernel;
    EXPECT_FLOAT_EQ(g_game_dt, 0.02f);
    EXPECT_FLOAT_EQ(g_prev_game_dt, 0.02f);
    EXPECT_FLOAT_EQ(g_real_dt, 0.02f);
}

} // namespace kernel_test
