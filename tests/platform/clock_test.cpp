#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace clock_test {

TEST(Clock, HeldItReadsTheHeldTimeAndReleasedItGoesOnWithoutSteppingBack) {
    ASSERT_FALSE(clock_is_held());
    const double ahead = std::floor(clock_seconds()) + 1000; // whole seconds: the milliseconds are exact
    clock_hold(ahead);
    EXPECT_TRUE(clock_is_held());
    clock_sleep_ms(5);
    EXPECT_DOUBLE_EQ(clock_seconds(), ahead);
    EXPECT_EQ(clock_millis(), uint32_t(ahead * 1000));
    clock_hold(ahead + 0.25);
    EXPECT_EQ(clock_millis(), uint32_t(ahead * 1000) + 250);

    // Released, the clock goes on from the later held time and moves again.
    clock_release();
    EXPECT_FALSE(clock_is_held());
    const double after = clock_seconds();
    EXPECT_GE(after, ahead + 0.25);
    EXPECT_LT(after, ahead + 10);
    clock_sleep_ms(5);
    EXPECT_GT(clock_seconds(), after);

    // Held in the past, the clock reads that time; released, it is back at the system's time.
    clock_hold(1.5);
    EXPECT_EQ(clock_millis(), 1500u);
    clock_release();
    EXPECT_GE(clock_seconds(), after);
}

// Simulated, the clocks move only by the steps given, however long the steps take; a hold still wins,
// and going back to the system's clock never steps back.
TEST(Clock, SimulatedItMovesOnlyByTheStepsAndNeverStepsBackAfterwards) {
    clock_simulate();
    const double start = clock_seconds();
    clock_sleep_ms(20);
    EXPECT_DOUBLE_EQ(clock_seconds(), start);
    clock_advance(0.5);
    clock_advance(-3); // a step never goes back
    EXPECT_NEAR(clock_seconds(), start + 0.5, 1e-6);

    // A hold reads the held time; released later than the simulated time, the simulation goes on from it.
    clock_hold(start + 100);
    clock_advance(0.25);
    EXPECT_DOUBLE_EQ(clock_seconds(), start + 100);
    clock_release();
    EXPECT_NEAR(clock_seconds(), start + 100, 1e-6);
    clock_advance(1);
    EXPECT_NEAR(clock_seconds(), start + 101, 1e-6);

    // Back on the system's clock, from the simulated time on.
    clock_follow_system();
    const double after = clock_seconds();
    // Read within the same microsecond, the two sums may differ in their last bit.
    EXPECT_GE(after, start + 101 - 1e-6);
    clock_sleep_ms(5);
    EXPECT_GT(clock_seconds(), after);
}

// A simulation started from a given time reads that time, whether the clocks ran ahead of it or behind;
// a hold still wins over it.
TEST(Clock, ASimulationFromAGivenTimeStartsThere) {
    for (double ahead : {0.0, 5000.0}) {
        clock_hold(clock_seconds() + ahead);
        clock_release();
        EXPECT_FALSE(clock_is_simulated());
        clock_simulate_from(1.0);
        EXPECT_TRUE(clock_is_simulated());
        EXPECT_DOUBLE_EQ(clock_seconds(), 1.0) << ahead;
        clock_advance(0.5);
        EXPECT_NEAR(clock_seconds(), 1.5, 1e-6) << ahead;
        clock_hold(7);
        EXPECT_DOUBLE_EQ(clock_seconds(), 7.0) << ahead;
        clock_release();
        clock_follow_system();
        EXPECT_GE(clock_seconds(), 7.0) << ahead;
    }
}

} // namespace clock_test
