#include "core/profiler.h"

#include "core/config.h"
#include "core/log.h"
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <list>

float g_fps = 0;
float g_perf_factor = 1.0f;

namespace {
// The channels live for the whole program, not with the profiler object.
std::list<Profiler_Channel>& channels() {
    static std::list<Profiler_Channel> list;
    return list;
}
int g_next_id = -1;
double g_frame_start = 0;
double g_work_time = 0;
double g_work_rate = 0;
double g_last_tick = 0;
double g_frame_time = 0;
} // namespace

double Profiler::clock() {
    return clock_seconds();
}

double Profiler::real_clock() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Profiler_Channel::start() {
    m_start_time = Profiler::clock();
    m_real_start = Profiler::real_clock();
}

void Profiler_Channel::stop() {
    m_smoothed_duration = (m_smoothed_duration + (Profiler::clock() - m_start_time)) / 2;
    m_real_duration = Profiler::real_clock() - m_real_start;
}

void Profiler_Channel::report_line(double frame_time) {
    double share = frame_time != 0 ? m_smoothed_duration / frame_time : 0.0;
    Log::write_string(0, 2, 12, m_channel_name.c_str(), m_smoothed_duration, share);
}

Profiler::Profiler() {
    m_classname = "PROFILER";
    g_next_id = -1;
    g_fps = 0;
    // A new game starts with every effect on until its frames are measured, whatever an earlier game
    // in this process measured.
    g_perf_factor = 1.0f;
    g_work_rate = 0;
    g_frame_time = 0;
    g_work_time = 0;
    g_frame_start = 0;
    g_last_tick = clock();
    Log::write(1, 2, "PROFILER created successful.");
}

Profiler::~Profiler() = default;

int Profiler::register_channel(const char* name) {
    ++g_next_id;
    channels().emplace_back(name ? name : "", g_next_id);
    return g_next_id;
}

void Profiler::clear_channels() {
    channels().clear();
    g_next_id = -1;
}

Profiler_Channel* Profiler::find_channel(int id) {
    for (Profiler_Channel& c : channels())
        if (c.m_id == id) return &c;
    return nullptr;
}

void Profiler::frame_begin() {
    g_frame_start = clock();
}

void Profiler::frame_end() {
    g_work_time = (g_work_time + (clock() - g_frame_start)) / 2;
    if (g_work_time != 0) g_work_rate = (g_work_rate + 1 / g_work_time) / 2;
}

void Profiler::frame_tick(double now) {
    double sample = now - g_last_tick;
    g_last_tick = now;
    g_frame_time = (g_frame_time + sample) / 2;
    if (g_frame_time != 0) g_fps = float((g_fps + 1 / g_frame_time) / 2);
    // The machine's share is capped before CORE_FX scales it, so a fast machine never overrides a
    // lower effect setting. GFX_FRAMERATE is kept above 4 when the configuration is read.
    float speed = g_fps / (GFX_FRAMERATE - 4);
    if (!(speed > 0)) speed = 0; // also a NaN
    float factor = std::min(speed, 1.0f) * CORE_FX;
    if (!(factor > 0)) factor = 0;
    g_perf_factor = std::min(factor, 1.0f);
}

void Profiler::report() {
    int r = int(g_work_rate);
    Log::write_string(0, 2, 14);
    Log::write_string(0, 2, 11, "Orvandel FALL", g_frame_time, r);
    Log::write_string(0, 2, 14);
    Log::write_string(0, 2, 13);
    Log::write_string(0, 2, 14);
    Log::write_string(0, 2, 15, 0, r, 0);
    Log::write_string(0, 2, 14);
    for (Profiler_Channel& c : channels()) c.report_line(g_frame_time);
    Log::write_string(1, 2, 14);
}

ProfilerTimes profiler_times() {
    return {g_frame_start, g_work_time, g_work_rate, g_last_tick, g_frame_time};
}
