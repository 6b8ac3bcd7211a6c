/*
 * Feeds 150 numbered lines to a PublishStackLog and checks through the current JUCE logger that a
 * flush writes just the last 100, 51 to 150, and leaves nothing for a second flush.
 */
#include "tests/support/CapturingLogger.h"
#include "webservice/publish/PublishStackLog.h"

#include <gtest/gtest.h>

TEST(PublishStackLog, KeepsTheLastHundredLinesAndWritesThemOldestFirst)
{
    CapturingLogger log;
    juce::Logger::setCurrentLogger(&log);
    PublishStackLog stackLog;
    for (int line = 1; line <= 150; ++line)
        stackLog.appendToStackLog("step " + juce::String(line));
    stackLog.flushStackLog();
    stackLog.flushStackLog(); // nothing left to write
    juce::Logger::setCurrentLogger(nullptr);

    juce::StringArray expected;
    for (int line = 51; line <= 150; ++line)
        expected.add("step " + juce::String(line));
    EXPECT_EQ(log.lines, expected);
}
