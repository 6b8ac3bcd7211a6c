/*
 * Tables of inputs and expected texts for formatting whole seconds, sample positions and
 * millisecond time stamps.
 */
#include "foundation/text/TimeText.h"

#include <gtest/gtest.h>

TEST(TimeText, MinutesAndSecondsWithHoursFromAnHourOnOrWhenForced)
{
    // 3675 is 3600 + 60 + 15, hence 1:01:15. Hours are not padded to two digits, and forcing them
    // turns 75 into 0:01:15.
    const struct
    {
        int seconds;
        bool forceHours;
        const char* expected;
    } cases[] = {
        {0, false, "00:00"},     {59, false, "00:59"},    {75, false, "01:15"},      {3599, false, "59:59"},
        {3600, false, "1:00:00"}, {3675, false, "1:01:15"}, {75, true, "0:01:15"}, {36000, false, "10:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatTime(c.seconds, c.forceHours), c.expected) << c.seconds << (c.forceHours ? " forced" : "");
}

TEST(TimeText, HundredthsAreCutFromTheFractionOfASecond)
{
    // 66150 / 44100 is 1.5 s. The third position, 176412000, lies 12000 / 48000 = 0.25 s past 3675
    // s and still fits an int.
    const struct
    {
        int position, rate;
        const char* expected;
    } cases[] = {
        {66150, 44100, "00:01.50"},
        {44099, 44100, "00:00.99"},               // cut, not rounded to 01.00
        {3675 * 48000 + 12000, 48000, "1:01:15.25"},
        {12345, 0, "00:00.00"},                   // no sample rate yet
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatTimeHundredths(c.position, c.rate), c.expected) << c.position << " at " << c.rate;
}

TEST(TimeText, DateTimeIsLocalWithoutSecondsOnTheTwentyFourHourClock)
{
    // The tests run with TZ=UTC: 2023-11-14 22:13:20 UTC.
    EXPECT_EQ(formatDateTime(1700000000000), "14 Nov 2023 22:13");
}
