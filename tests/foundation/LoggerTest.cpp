/*
 * Checks which lines the log functions write at each threshold and how a line is laid out. The
 * fixture makes a CapturingLogger the current juce::Logger, and prefixesWrittenAt sets a
 * threshold, logs once at each of the four levels and returns the three-letter prefixes that came
 * through. The threshold outlives a test, so TearDown puts it back to 0.
 */
#include "foundation/logging/Logger.h"

#include "tests/support/CapturingLogger.h"

#include <gtest/gtest.h>

namespace
{
class LoggerTest : public ::testing::Test
{
protected:
    CapturingLogger capture;

    void SetUp() override { juce::Logger::setCurrentLogger(&capture); }
    void TearDown() override
    {
        // JUCE keeps a plain pointer to the current logger, so it has to be cleared before capture
        // is destroyed.
        juce::Logger::setCurrentLogger(nullptr);
        setLogLevel(0);
    }

    juce::StringArray prefixesWrittenAt(int level)
    {
        setLogLevel(level);
        capture.lines.clear();
        logDebug("d");
        logTrace("t");
        logWarning("w");
        logError("e");
        juce::StringArray prefixes;
        for (const auto& line : capture.lines)
            prefixes.add(line.substring(0, 3));
        return prefixes;
    }
};
} // namespace

TEST_F(LoggerTest, BeforeAnyThresholdIsSetDebugLinesAreWritten)
{
    logDebug("first");
    ASSERT_EQ(capture.lines.size(), 1);
    EXPECT_TRUE(capture.lines[0].startsWith("DBG ** "));
    EXPECT_TRUE(capture.lines[0].endsWith(" ** first"));
}

TEST_F(LoggerTest, ThresholdFiltersLowerLevels)
{
    EXPECT_EQ(prefixesWrittenAt(0), juce::StringArray({"DBG", "TRC", "WRN", "ERR"}));
    EXPECT_EQ(prefixesWrittenAt(1), juce::StringArray({"TRC", "WRN", "ERR"}));
    EXPECT_EQ(prefixesWrittenAt(2), juce::StringArray({"WRN", "ERR"}));
    EXPECT_EQ(prefixesWrittenAt(3), juce::StringArray({"ERR"}));
}

TEST_F(LoggerTest, OutOfRangeLevelsKeepTheThreshold)
{
    setLogLevel(2);
    setLogLevel(4);
    setLogLevel(-1);
    EXPECT_EQ(prefixesWrittenAt(2), juce::StringArray({"WRN", "ERR"}));
    // The threshold is still 2 after the refused 4, so the trace line is dropped and the warning
    // is written. Had 4 been accepted, or clamped to 3, no line would appear.
    setLogLevel(4);
    capture.lines.clear();
    logTrace("t");
    logWarning("w");
    EXPECT_EQ(capture.lines.size(), 1);
}

TEST(LogLineFormat, TimeOfDayHasNoLeadingZeroOnTheHour)
{
    // Only the hour goes without padding: 9, 5 and 7 print as 9:05:07. The month counts from 0 in
    // juce::Time, but the line shows no date.
    const juce::Time morning(2026, 11, 16, 9, 5, 7);
    EXPECT_EQ(formatLogLine(LogLevel::warning, "disk full", morning), "WRN ** 9:05:07 ** disk full");
    const juce::Time evening(2026, 11, 16, 17, 30, 0);
    EXPECT_EQ(formatLogLine(LogLevel::error, "x", evening), "ERR ** 17:30:00 ** x");
}
