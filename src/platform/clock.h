// The game's clocks: a monotonic clock counted from program start.
#pragma once

#include <cstdint>

// Seconds since program start, from a monotonic clock.
double clock_seconds();

// Milliseconds since program start, as the system millisecond timer the game's
// stamps and click timing are built on.
uint32_t clock_millis();

// Sleeps the calling thread for the given number of milliseconds.
void clock_sleep_ms(int ms);
