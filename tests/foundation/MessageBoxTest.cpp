#include "foundation/dialogs/MessageBoxService.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

TEST(MessageBox, PlainBoxIsAWarningWithTheDefaultButton)
{
    RecordingMessageBoxes boxes;
    showMessageBox("Title", "Message");

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxIcon::warning);
    EXPECT_EQ(boxes.shown[0].title, "Title");
    EXPECT_EQ(boxes.shown[0].message, "Message");
    EXPECT_EQ(boxes.shown[0].buttonText, "") << "an empty text makes the box show its translated ok";
}

TEST(MessageBox, WithoutAServiceTheTextsGoToTheLog)
{
    CapturingLogger log;
    juce::Logger::setCurrentLogger(&log);
    showMessageBox("Title", "Message");
    juce::Logger::setCurrentLogger(nullptr);

    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith("WRN"));
    EXPECT_TRUE(log.lines[0].contains("Title: Message"));
}
