#include "foundation/dialogs/MessageBoxService.h"

#include <gtest/gtest.h>

namespace
{
class RecordingMessageBoxes : public MessageBoxService
{
public:
    struct Shown
    {
        MessageBoxIcon icon;
        juce::String title, message, buttonText;
    };
    std::vector<Shown> shown;

    void showNativeMessageBox(MessageBoxIcon icon, const juce::String& title, const juce::String& message,
                              const juce::String& buttonText) override
    {
        shown.push_back({icon, title, message, buttonText});
    }
};

class CapturingLogger : public juce::Logger
{
public:
    juce::StringArray lines;

protected:
    void logMessage(const juce::String& message) override { lines.add(message); }
};
} // namespace

TEST(MessageBox, PlainBoxIsAWarningWithTheDefaultButton)
{
    RecordingMessageBoxes boxes;
    MessageBoxService::install(&boxes);
    showMessageBox("Title", "Message");
    MessageBoxService::install(nullptr);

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
