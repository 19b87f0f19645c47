/*
 * Checks that Log::format_stamp splits milliseconds into hours, minutes, seconds and hundredths
 * without zero padding: 3723456 gives 1:2:3:45, the last 6 ms being cut.
 */
#include "core/log.h"

#include <gtest/gtest.h>

namespace log_stamp_test {

TEST(LogStamp, HoursMinutesSecondsHundredths) {
    struct Case {
        unsigned millis;
        const char* stamp;
    } cases[] = {
        {0, "0:0:0:0"}, {3723456, "1:2:3:45"}, {7 * 60000 + 5030, "0:7:5:3"}, {4294967295u, "1193:2:47:29"}};
    for (const Case& c : cases) {
        char out[32];
        Log::format_stamp(c.millis, out, sizeof out);
        EXPECT_STREQ(out, c.stamp) << c.millis;
    }
}

} // namespace log_stamp_test
