/*
 * Calls the message box functions with and without a service. While a RecordingMessageBoxes object
 * exists it is the installed service: it records every box in shown and answers from a script.
 * Without one, the functions write the texts to the log and answer as if the user had cancelled.
 */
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
    EXPECT_EQ(boxes.shown[0].buttons, juce::StringArray{""}) << "an empty text makes the box show its translated ok";
}

TEST(MessageBox, WithoutAServiceTheTextsGoToTheLog)
{
    CapturingLogger log;
    juce::Logger::setCurrentLogger(&log);
    showMessageBox("Title", "Message");
    // The logger is taken out before log goes out of scope, so JUCE is not left with a pointer to
    // a dead object.
    juce::Logger::setCurrentLogger(nullptr);

    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith("WRN"));
    EXPECT_TRUE(log.lines[0].contains("Title: Message"));
}

TEST(MessageBox, EntryPointsAreRecordedInOrderAndAnsweredFromTheScript)
{
    RecordingMessageBoxes boxes;
    // The four answers serve the first four boxes in call order: ok, button 2, a file, and cancel.
    // The last three boxes run on an empty script.
    boxes.answers = {1, 2, juce::File("/music/a.mp3"), 0};

    EXPECT_TRUE(showNativeOkCancelBox(MessageBoxIcon::warning, "T1", "M1"));
    // The three-button box hands the scripted number back unchanged, while the ok/cancel box turns
    // its answer into a bool.
    EXPECT_EQ(showNativeYesNoCancelBox(MessageBoxIcon::question, "T2", "M2", "Keep", "", "Stop"), 2);
    const auto chosen = MessageBoxService::installed()->chooseFileToOpen("Open", juce::File("/music"), "*.mp3;*.wav");
    EXPECT_FALSE(showNativeOkCancelBox(MessageBoxIcon::none, "T3", "M3", "Go", "Back"));
    showNativeMessageBox(MessageBoxIcon::information, "T4", "M4", "Fine");
    EXPECT_EQ(showNativeYesNoCancelBox(MessageBoxIcon::none, "T5", "M5"), 0) << "an empty script cancels";
    // With no answer left the chooser gives an empty juce::File, which is how a cancelled choice
    // looks.
    const auto saved = MessageBoxService::installed()->chooseFileToSave("Save", {}, "*.vrk", true);

    EXPECT_EQ(chosen, juce::File("/music/a.mp3"));
    EXPECT_EQ(saved, juce::File());
    using Kind = RecordingMessageBoxes::Kind;
    // File choosers are recorded in the same list as the boxes, so the indexes below follow the
    // order of all seven calls.
    ASSERT_EQ(boxes.shown.size(), 7u);
    const auto& s = boxes.shown;
    EXPECT_EQ(s[0].kind, Kind::okCancel);
    EXPECT_EQ(s[0].icon, MessageBoxIcon::warning);
    // Button texts the caller leaves out are recorded as empty strings, one for each button the
    // box has.
    EXPECT_EQ(s[0].buttons, (juce::StringArray{"", ""}));
    EXPECT_EQ(s[1].kind, Kind::yesNoCancel);
    EXPECT_EQ(s[1].title, "T2");
    EXPECT_EQ(s[1].buttons, (juce::StringArray{"Keep", "", "Stop"}));
    EXPECT_EQ(s[2].kind, Kind::openFile);
    EXPECT_EQ(s[2].initialFile, juce::File("/music"));
    EXPECT_EQ(s[2].filter, "*.mp3;*.wav");
    EXPECT_EQ(s[3].buttons, (juce::StringArray{"Go", "Back"}));
    EXPECT_EQ(s[4].kind, Kind::message);
    EXPECT_EQ(s[4].message, "M4");
    EXPECT_EQ(s[5].icon, MessageBoxIcon::none);
    EXPECT_EQ(s[6].kind, Kind::saveFile);
    EXPECT_TRUE(s[6].warnAboutOverwriting);
}

TEST(MessageBox, WithoutAServiceBoxesAnswerCancelled)
{
    CapturingLogger log;
    juce::Logger::setCurrentLogger(&log);
    EXPECT_FALSE(showNativeOkCancelBox(MessageBoxIcon::warning, "Title", "Message"));
    // Without a service the answer is -1, which a caller can tell from the 0 of a box that was
    // shown and cancelled.
    EXPECT_EQ(showNativeYesNoCancelBox(MessageBoxIcon::question, "Title", "Message"), -1);
    juce::Logger::setCurrentLogger(nullptr);
    EXPECT_EQ(log.lines.size(), 2);
}
