#include "app/app.h"
#include "core/config.h"
#include "core/log.h"
#include "core/profiler.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

namespace profiler_test {

using test_support::strip_stamps;
using test_support::TempGameDir;

namespace {
// Ticks the profiler at a steady rate until the smoothed frame rate has settled on it.
void settle_at(double fps, double from = -1) {
    double now = from >= 0 ? from : profiler_times().last_tick;
    for (int i = 0; i < 60; ++i) {
        now += 1.0 / fps;
        Profiler::frame_tick(now);
    }
}

struct ProfilerFixture : ::testing::Test {
    // Channels outlive every profiler object, so earlier tests in this process leave theirs behind.
    ProfilerFixture() { Profiler::clear_channels(); }
    ~ProfilerFixture() override {
        GFX_FRAMERATE = saved_rate;
        CORE_FX = saved_fx;
        g_perf_factor = saved_perf;
    }
    float saved_rate = GFX_FRAMERATE, saved_fx = CORE_FX, saved_perf = g_perf_factor;
};
} // namespace

TEST_F(ProfilerFixture, PerfFactorFollowsTheSmoothedFrameRate) {
    Profiler profiler;
    struct Case {
        float framerate, fx;
        double fps, factor;
    } cases[] = {
        {40, 1.0f, 36, 1.0},  // (framerate - 4) or more: full
        {40, 1.0f, 60, 1.0},  // never above 1
        {40, 1.0f, 18, 0.5},  //
        {40, 0.5f, 18, 0.25}, // scaled by CORE_FX
        {40, 0.5f, 90, 0.5},  // CORE_FX bounds it
        {64, 1.0f, 15, 0.25}, //
        {40, 0.0f, 36, 0.0},  //
    };
    for (const Case& c : cases) {
        GFX_FRAMERATE = c.framerate;
        CORE_FX = c.fx;
        settle_at(c.fps);
        EXPECT_NEAR(g_fps, c.fps, 0.01) << c.fps;
        EXPECT_NEAR(g_perf_factor, c.factor, 0.001) << c.framerate << " " << c.fx << " " << c.fps;
    }
}

TEST_F(ProfilerFixture, FrameRateStaysExactAfterDaysOfRunning) {
    Profiler profiler;
    GFX_FRAMERATE = 40;
    CORE_FX = 1.0f;
    // Three days after start a float clock only steps in 1/64 s, too coarse for an 18 fps tick.
    settle_at(18, 3 * 86400.0);
    EXPECT_NEAR(g_fps, 18.0, 0.01);
    EXPECT_NEAR(g_perf_factor, 0.5, 0.001);
}

TEST_F(ProfilerFixture, FirstTickMeasuresFromConstruction) {
    // What a slow earlier game in this process measured does not thin the new game's first frames.
    g_perf_factor = 0.2f;
    Profiler profiler;
    EXPECT_EQ(g_perf_factor, 1.0f);
    double made = profiler_times().last_tick;
    EXPECT_EQ(g_fps, 0.0f);
    Profiler::frame_tick(made + 0.5);
    // Smoothed from 0: frame time 0.25 s, rate (0 + 4) / 2.
    EXPECT_NEAR(profiler_times().frame_time, 0.25, 1e-9);
    EXPECT_NEAR(g_fps, 2.0, 1e-6);
}

TEST_F(ProfilerFixture, ChannelsAndTheReport) {
    TempGameDir folder{TempGameDir::without_game_log};
    folder.write_shipped_strings();
    Log log;
    ASSERT_TRUE(log.init(build_title()));
    Profiler profiler;
    int first = Profiler::register_channel("first_channel");
    int second = Profiler::register_channel("second_channel");
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Profiler::find_channel(second)->m_channel_name, "second_channel");
    EXPECT_EQ(Profiler::find_channel(second + 100), nullptr);

    Profiler_Channel* c = Profiler::find_channel(first);
    c->start();
    c->stop();
    double once = c->m_smoothed_duration;
    EXPECT_GE(once, 0.0);
    c->start(); // started, never stopped: keeps its value
    EXPECT_EQ(c->m_smoothed_duration, once);
    EXPECT_EQ(Profiler::find_channel(second)->m_smoothed_duration, 0.0);

    Profiler::frame_begin();
    Profiler::frame_end();
    Profiler::report();
    std::string client = strip_stamps(folder.read("client.log"));
    size_t title = client.find("Timing report of Orvandel FALL");
    size_t a = client.find("first_channel");
    size_t b = client.find("second_channel");
    ASSERT_NE(title, std::string::npos) << client;
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_LT(title, a);
    EXPECT_LT(a, b);
    EXPECT_NE(client.find("skipped 0, work rate "), std::string::npos);
}

} // namespace profiler_test
