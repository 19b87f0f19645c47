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
// The simulated time in microseconds, or -1 while the clocks follow the system's.
std::atomic<int64_t> g_simulated_us{-1};

int64_t system_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - g_clock_start).count() +
           g_offset_us.load();
}

int64_t now_us() {
    const int64_t held = g_held_us.load();
    if (held >= 0) return held;
    const int64_t simulated = g_simulated_us.load();
    return simulated >= 0 ? simulated : system_us();
}

// The system's clock is put ahead to the reading given, if that is later.
void catch_up_with(int64_t us) {
    const int64_t ahead = us - system_us();
    if (ahead > 0) g_offset_us.fetch_add(ahead);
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
    int64_t simulated = g_simulated_us.load();
    if (simulated < 0) {
        catch_up_with(held);
        return;
    }
    while (simulated < held && !g_simulated_us.compare_exchange_weak(simulated, held)) {
    }
}

void clock_simulate() {
    int64_t expected = -1;
    g_simulated_us.compare_exchange_strong(expected, now_us());
}

void clock_simulate_from(double seconds) {
    g_simulated_us.store(std::max<int64_t>(0, int64_t(seconds * 1e6 + 0.5)));
}

bool clock_is_simulated() {
    return g_simulated_us.load() >= 0;
}

void clock_advance(double seconds) {
    if (seconds <= 0 || g_simulated_us.load() < 0) return;
    g_simulated_us.fetch_add(int64_t(seconds * 1e6 + 0.5));
}

void clock_follow_system() {
    const int64_t simulated = g_simulated_us.exchange(-1);
    if (simulated >= 0) catch_up_with(simulated);
}

bool clock_is_held() {
    return g_held_us.load() >= 0;
}
