#include "platform/clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
const Clock::time_point g_clock_start = Clock::now();
// The held time in microseconds, or -1 while the clocks follow the system's.
std::atomic<int64_t> g_held_us{-1};
// Added to the system's reading: a released clock goes on from the time it was held at.
std::atomic<int64_t> g_offset_us{0};

int64_t system_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - g_clock_start).count() +
           g_offset_us.load();
}

int64_t now_us() {
    const int64_t held = g_held_us.load();
    return held >= 0 ? held : system_us();
}
} // namespace

double clock_seconds() {
    return double(now_us()) * 1e-6;
}

uint32_t clock_millis() {
    return uint32_t(uint64_t(now_us() / 1000));
}

void clock_sleep_ms(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void clock_hold(double seconds) {
    g_held_us.store(std::max<int64_t>(0, int64_t(seconds * 1e6 + 0.5)));
}

void clock_release() {
    const int64_t held = g_held_us.exchange(-1);
    if (held < 0) return;
    const int64_t ahead = held - system_us();
    if (ahead > 0) g_offset_us.fetch_add(ahead);
}

bool clock_is_held() {
    return g_held_us.load() >= 0;
}
