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

// Holds both clocks at the given seconds since program start until held again or released, so that
// whatever the game times by them repeats in a test however loaded the machine is. Sleeping still
// sleeps.
void clock_hold(double seconds);
// The clocks follow the system's clock again, going on from the held time when that was later: they
// never step back.
void clock_release();
bool clock_is_held();

// Simulated time, for a run without a display: from now on the clocks stand still but for
// clock_advance, which moves them by a frame's step, so that a run repeats frame for frame however
// long its frames take. A held clock still wins. clock_follow_system goes back to the system's clock,
// never stepping back.
void clock_simulate();
// Simulated time from the given seconds on, whatever the clocks read before (a game without a display
// starts its clocks at the same time, so that it plays the same whatever ran earlier in the process).
void clock_simulate_from(double seconds);
bool clock_is_simulated();
void clock_advance(double seconds);
void clock_follow_system();
