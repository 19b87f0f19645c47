#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cmath>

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
