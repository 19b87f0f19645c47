// Frame timing: named channels that time pieces of work, the smoothed frame rate `g_fps`, the
// performance factor `g_perf_factor` that thins effects on a slow machine, and the shutdown report.
#pragma once

#include "core/object.h"
#include "core/singleton.h"

#include <string>

class Profiler_Channel : public IObject {
  public:
    Profiler_Channel(const std::string& name, int id) : m_channel_name(name), m_id(id) {
        m_classname = "Profiler_Channel";
    }

    virtual void start();
    virtual void stop();
    // One line of the report: name, smoothed duration and its share of the frame time.
    virtual void report_line(double frame_time);

    std::string m_channel_name;
    int m_id = -1;
    double m_start_time = 0;        // clock at the last start, seconds
    double m_smoothed_duration = 0; // running average of the measured durations, seconds
    // The last duration by the real clock, which runs on when the game's clocks follow the frames'
    // fixed steps (without a display): what a benchmark reads.
    double m_real_start = 0, m_real_duration = 0; // seconds
};

class Profiler : public Singleton<Profiler> {
  public:
    Profiler();
    ~Profiler() override;

    static int register_channel(const char* name);
    static Profiler_Channel* find_channel(int id);
    // Drops every channel so numbering starts over; for a fresh start in the same process.
    static void clear_channels();

    // The kernel's three frame calls.
    static void frame_begin();
    static void frame_end();
    static void frame_tick(double now);

    // The report of all channels, written to the client log at shutdown.
    static void report();

    // The profiler's clock: seconds since program start.
    static double clock();
    // The machine's monotonic clock in seconds, never simulated.
    static double real_clock();
};

extern float g_fps;
extern float g_perf_factor;

// The smoothed times, read by the report and by tests.
struct ProfilerTimes {
    double frame_start;
    double work_time;
    double work_rate;
    double last_tick;
    double frame_time;
};
ProfilerTimes profiler_times();
