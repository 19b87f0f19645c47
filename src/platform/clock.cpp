#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
const Clock::time_point g_clock_start = Clock::now();
} // namespace

double clock_seconds() {
    return std::chrono::duration<double>(Clock::now() - g_clock_start).count();
}

uint32_t clock_millis() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_clock_start).count();
    return uint32_t(uint64_t(ms));
}

void clock_sleep_ms(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
