// The about box: its texts through the scripted dialog layer, and the real window under the test's
// display, keyed and closed with xdotool.
#include "app/about/AboutDialog.h"
#include "app/native/AlertWindowMessageBoxes.h"
#include "foundation/files/ResourceFiles.h"
#include "tests/support/DialogControlOf.h"
#include "tests/support/LiveWindow.h"
#include "tests/support/ModalUser.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
juce::File legalNotice()
{
    return juce::File(getResourceFile("legalNotice.txt"));
}

// The notice as the source tree holds it; the build copies it into the resource folder.
juce::String committedNotice()
{
    // The source folder of the tests is fixed at build time; Resources lies beside it.
    const juce::File tests(VANTRELLE_TEST_SOURCE_DIR);
    return tests.getSiblingFile("Resources").getChildFile("legalNotice.txt").loadFileAsString();
}

// Moves the resource folder's notice aside for its lifetime.
class NoticeMovedAside
{
public:
    // The member aside is initialised before this body runs, so the target path is known. The
    // destructor moves the file back even when an assertion ends the test early, so later tests
    // find the notice again.
    NoticeMovedAside() { EXPECT_TRUE(legalNotice().moveFileTo(aside)); }
    ~NoticeMovedAside() { aside.moveFileTo(legalNotice()); }

private:
    juce::File aside = legalNotice().getSiblingFile("legalNotice.txt.aside");
};

// setCurrentMappings takes ownership of the new object, and passing nullptr deletes it. The
// fixtures declare this member first, so the texts are in place before the message boxes and go
// after them.
class AboutBoxTexts
{
public:
    AboutBoxTexts()
    {
        juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(
            "\"current_version\" = \"Current version\"\n\"about_title\" = \"About Vantrelle Editor\"\n", false));
    }
    ~AboutBoxTexts() { juce::LocalisedStrings::setCurrentMappings(nullptr); }
};

class AboutBox : public testing::Test
{
protected:
    AboutBoxTexts texts;
    RecordingMessageBoxes boxes;
};

// Opens the about box again from inside the running one, as a second about command would.
class ReenteringBoxes : public RecordingMessageBoxes
{
public:
    // The nested call comes before the base records the box, so shown is still empty then. If that
    // call did open a box, it would arrive here again and nest without end.
    int runDialog(juce::NativeDialog& dialog, const DialogResource& resource) override
    {
        if (shown.empty())
            showAboutBox();
        return RecordingMessageBoxes::runDialog(dialog, resource);
    }
};
} // namespace

TEST_F(AboutBox, TheHeadlineIsTheVersionAndTheBodyTheLegalNotice)
{
    // A notice that could not be loaded would be an empty text and would match an empty body, so
    // its content is checked first.
    ASSERT_TRUE(committedNotice().contains("GNU General Public License"));
    showAboutBox();
    ASSERT_EQ(boxes.shown.size(), 1u);
    // For a dialog the recorder keeps the resource's name as the message and the caption as the
    // title.
    EXPECT_EQ(boxes.shown[0].message, "IDD_ABOUT_DIALOG");
    EXPECT_EQ(boxes.shown[0].title, "About Vantrelle Editor");
    EXPECT_EQ(boxes.lastDialogControls.at(AboutDialog::headlineText).text, "Current version 2.0.2.14170");
    EXPECT_EQ(boxes.lastDialogControls.at(AboutDialog::noticeText).text, committedNotice());
}

TEST_F(AboutBox, AMissingNoticeGivesAnEmptyBodyUnderTheHeadline)
{
    // Must live until the box has been shown, as its destructor restores the file.
    NoticeMovedAside moved;
    showAboutBox();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastDialogControls.at(AboutDialog::headlineText).text, "Current version 2.0.2.14170");
    EXPECT_EQ(boxes.lastDialogControls.at(AboutDialog::noticeText).text, "");
}

TEST(AboutBoxReentry, ASecondAboutCommandWhileTheBoxIsOpenOpensNone)
{
    ReenteringBoxes boxes;
    showAboutBox();
    EXPECT_EQ(boxes.shown.size(), 1u);
    // shown is no longer empty, so this box opens without a nested call.
    showAboutBox();
    EXPECT_EQ(boxes.shown.size(), 2u) << "once closed, the box opens again";
}

namespace
{
class AboutBoxGui : public testing::Test
{
protected:
    AboutBoxTexts texts;
    WindowTestProcess process;
    AlertWindowMessageBoxes windows;
};

// The visible windows titled exactly so.
int windowsNamed(const std::string& title)
{
    // The anchors keep longer titles out. xdotool prints one window id per line, so the line
    // breaks give the number of windows.
    const auto found = runTool("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"});
    return static_cast<int>(std::count(found.begin(), found.end(), '\n'));
}
} // namespace

TEST_F(AboutBoxGui, ReturnEscapeAndTheCloseBoxEndItAndASecondCommandOpensNoSecondWindow)
{
    const std::vector<std::function<void(const std::string&)>> endings{
        [](const std::string& window) { ModalUser::key(window, "Return"); },
        [](const std::string& window) { ModalUser::key(window, "Escape"); },
        [](const std::string& window) { ModalUser::close(window); },
    };
    for (size_t index = 0; index < endings.size(); ++index)
    {
        int windowsAfterSecondCommand = 0;
        juce::String notice;
        // Created before showAboutBox, which does not return until the box is closed; the user's
        // script has to act in the meantime.
        ModalUser user([&](ModalUser& u) {
            const auto window = waitForLiveWindow("About Vantrelle Editor");
            // Posted to the message thread, where the open box's own loop runs it, as a menu
            // command would arrive.
            juce::MessageManager::callAsync([] { showAboutBox(); });
            // Gives a second window time to appear before the windows are counted.
            u.pause(500);
            windowsAfterSecondCommand = windowsNamed("About Vantrelle Editor");
            u.onMessageThread(
                [&] { notice = controlOf<juce::TextEditor>(window, AboutDialog::noticeText)->getText(); });
            u.endLoopWith([&] { endings[index](window); });
        });
        showAboutBox();
        // The script writes to the locals checked below, so it has to be finished before they are
        // read.
        user.finish();
        EXPECT_EQ(windowsAfterSecondCommand, 1) << "ending " << index;
        EXPECT_EQ(notice, committedNotice()) << "ending " << index;
    }
}
