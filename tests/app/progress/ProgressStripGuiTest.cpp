// The progress strip in a window of its own under the test's display: tab layout, updates, text
// layout, painting probes, cancel buttons and languages.
#include "app/progress/ProgressPoolComponent.h"
#include "foundation/dialogs/ScopedProgressHandler.h"
#include "tests/app/widgets/WidgetFixture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// The strip across a window of its own, 20 pixels high.
class StripWindow : public juce::Component
{
public:
    ProgressPoolComponent pool;

    StripWindow()
    {
        // Becomes the window's title, which windowId searches for, so the two strings have to
        // match.
        setName("Progress strip probe");
        addAndMakeVisible(pool);
        // Calls resized(), which gives the pool its 700 x 20; the tab positions expected below are
        // counted in that area.
        setBounds(100, 100, 700, 20);
        // No style flags, so no native title bar: a click's coordinates in the window are also the
        // strip's.
        addToDesktop(0);
        setVisible(true);
    }
    void resized() override { pool.setBounds(getLocalBounds()); }
};

ProgressTextProvider textOf(const juce::String& text)
{
    // The text is captured by copy, since the provider can be called after the argument has gone.
    return [text] { return text; };
}

class ProgressStripGui : public testing::Test
{
protected:
    // Members go in reverse order, so the window and its pool are destroyed before the look and
    // the process set-up they run under.
    WindowTestProcess process;
    WidgetFixture widgets;
    StripWindow window;
    ProgressPoolComponent& pool = window.pool;

    // The condition never comes true, so the message loop runs for the full time. Updates are
    // checked only after such a run.
    static void letMessagesRun(int ms = 200) { runMessagesUntil([] { return false; }, ms); }

    std::string windowId()
    {
        // --sync waits for the window to appear and timeout ends that wait after 10 seconds. The
        // anchors shut out windows whose title merely contains the name.
        const auto found = runTool("timeout", {"10", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                                               "^Progress strip probe$"});
        // Keeps the first id if several are printed; without a newline find gives npos and the
        // whole text stays.
        return found.substr(0, found.find('\n'));
    }

    // Measured in the label's own font, so the expected layout follows the fonts of the machine
    // instead of fixed numbers.
    int gdiWidth(const juce::Label& label) { return widgets.look.getTextWidthGdi(label.getText(), label.getFont()); }
};
} // namespace

TEST_F(ProgressStripGui, NewestTabIsCurrentAndRemovingItHandsBackAfterTwoSeconds)
{
    const int first = pool.addProgressTab();
    const int second = pool.addProgressTab();
    EXPECT_EQ(second, first + 1);
    letMessagesRun();
    ASSERT_NE(pool.getTab(second), nullptr);
    EXPECT_EQ(pool.getTab(first)->getBounds(), juce::Rectangle<int>(0, 0, 150, 20));
    // A background tab is 150 wide, the current one 340, with 5 pixels between them: 150 + 5 =
    // 155.
    EXPECT_EQ(pool.getTab(second)->getBounds(), juce::Rectangle<int>(155, 0, 340, 20));
    EXPECT_TRUE(pool.getTab(second)->isCurrent());
    EXPECT_FALSE(pool.getTab(first)->isCurrent());

    const auto id = windowId();
    xtools::click(id, 75, 10);
    letMessagesRun();
    EXPECT_TRUE(pool.getTab(first)->isCurrent()) << "a clicked tab becomes current";
    // The first tab is now the wide one, so the second starts at 340 + 5 = 345, and the next click
    // at 400 falls inside it.
    EXPECT_EQ(pool.getTab(second)->getBounds().getX(), 345);
    xtools::click(id, 400, 10);
    letMessagesRun();
    ASSERT_TRUE(pool.getTab(second)->isCurrent());

    const auto requested = juce::Time::getMillisecondCounter();
    pool.removeProgressTab(second);
    ASSERT_TRUE(runMessagesUntil([&] { return pool.getTab(second) == nullptr; }, 5000));
    // Unsigned subtraction gives the right span even if the millisecond counter wraps in between.
    const auto waited = juce::Time::getMillisecondCounter() - requested;
    EXPECT_GE(waited, 2000u);
    // Half a second of slack for the timer and the message loop; the lower bound is the real
    // delay.
    EXPECT_LE(waited, 2500u);
    EXPECT_TRUE(pool.getTab(first)->isCurrent());
    EXPECT_EQ(pool.getTab(first)->getWidth(), 340);
    pool.removeProgressTab(first);
}

TEST_F(ProgressStripGui, UpdatesChangeOnlyWhatTheyCarryAndUnknownIdsAreIgnored)
{
    const int id = pool.addProgressTab();
    pool.updateProgressTab(id, 0.4, textOf("copy tracks"));
    letMessagesRun();
    auto* tab = pool.getTab(id);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getProgress(), 0.4);

    // A progress of -1 means no new value: the text changes and the 0.4 stays.
    pool.updateProgressTab(id, -1.0, textOf("export mix"));
    letMessagesRun();
    EXPECT_EQ(tab->getFirstWordLabel().getText(), "export");
    EXPECT_EQ(tab->getRestLabel().getText(), "mix");
    EXPECT_EQ(tab->getProgress(), 0.4);

    // An empty text leaves the words alone while the progress still counts. Of 0.9 and then 0.7
    // the later one stands.
    pool.updateProgressTab(id, 0.9, textOf(""));
    pool.updateProgressTabTextKey(id, 0.7, "");
    // No tab has this id. Were the update to land on the existing tab, its progress would be 0.1
    // and its text "other".
    pool.updateProgressTab(id + 100, 0.1, textOf("other"));
    pool.removeProgressTab(id + 100);
    letMessagesRun();
    EXPECT_EQ(tab->getFirstWordLabel().getText(), "export");
    EXPECT_EQ(tab->getProgress(), 0.7);
    pool.removeProgressTab(id);
}

TEST_F(ProgressStripGui, ShortTextSitsBesideItsBoldFirstWordAndLongTextShowsOnlyTheFirstWord)
{
    const int id = pool.addProgressTab();
    pool.updateProgressTab(id, 0.0, textOf("analysing 3 of 7"));
    letMessagesRun();
    const auto* tab = pool.getTab(id);
    const auto& first = tab->getFirstWordLabel();
    const auto& rest = tab->getRestLabel();
    EXPECT_TRUE(first.getFont().isBold());
    EXPECT_FALSE(rest.getFont().isBold());
    // The text area is 150 wide, and what the two words leave is split into three equal gaps:
    // before, between and after them. With a = 60 and b = 45 the gap is 15, and the rest starts at
    // 2 * 15 + 60 = 90.
    const int a = gdiWidth(first), b = gdiWidth(rest), gap = (150 - a - b) / 3;
    // Makes sure that the sample text is short enough for both labels in this font; otherwise the
    // bounds below would describe the wrong layout.
    ASSERT_LT(a + b, 148);
    EXPECT_EQ(first.getBounds(), juce::Rectangle<int>(gap, 2, a, 14));
    // JUCE's right (2) plus verticallyCentred (32), which sets the first word against the rest.
    EXPECT_EQ(first.getJustificationType(), juce::Justification(34));
    EXPECT_EQ(rest.getBounds(), juce::Rectangle<int>(2 * gap + a, 2, b, 14));

    pool.updateProgressTab(id, -1.0, textOf("synchronising the whole library with the device, please wait"));
    letMessagesRun();
    EXPECT_EQ(first.getText(), "synchronising");
    EXPECT_EQ(first.getBounds(), juce::Rectangle<int>(0, 3, 150, 14));
    // horizontallyCentred (4) plus verticallyCentred (32): alone, the first word is centred over
    // all 150 pixels.
    EXPECT_EQ(first.getJustificationType(), juce::Justification(36));
    // Either a hidden label or one with empty bounds will do.
    EXPECT_FALSE(rest.isShowing() && !rest.getBounds().isEmpty()) << "the rest is given no room";
    pool.removeProgressTab(id);
}

TEST_F(ProgressStripGui, CurrentTabIsDarkestAndShowsItsBar)
{
    const int first = pool.addProgressTab();
    const int second = pool.addProgressTab();
    letMessagesRun();
    // Counted from the tab's own left edge. The tab itself starts at 155, so in the strip the bar
    // starts at 310.
    EXPECT_EQ(pool.getTab(second)->getProgressBar().getBounds(), juce::Rectangle<int>(155, 6, 150, 8));
    EXPECT_TRUE(pool.getTab(second)->getProgressBar().isVisible());
    EXPECT_FALSE(pool.getTab(first)->getProgressBar().isVisible());

    // JUCE paints into an image here, so no window id is needed and nothing on the display can
    // cover the strip.
    const auto image = pool.createComponentSnapshot(pool.getLocalBounds());
    EXPECT_EQ(image.getPixelAt(2, 18), juce::Colour(0xff181818)) << "the other tab";
    EXPECT_EQ(image.getPixelAt(157, 18), juce::Colour(0xff0d0d0d)) << "the current tab";
    // x = 309 and y = 5 lie one pixel left of the bar and one above it.
    EXPECT_EQ(image.getPixelAt(155 + 154, 5), juce::Colour(0xff404040)) << "the frame around the bar";
    pool.removeProgressTab(first);
    pool.removeProgressTab(second);
}

TEST_F(ProgressStripGui, CancelButtonShowsOnTheCurrentTabOnlyAndCancelsTheJob)
{
    auto job = std::make_unique<ScopedProgressHandlerWithCancel>(pool);
    // Added after the job's tab, so it becomes the current one and the job's tab falls to the
    // background.
    const int plain = pool.addProgressTab();
    letMessagesRun();
    auto* tab = pool.getTab(job->getId());
    ASSERT_NE(tab, nullptr);
    EXPECT_FALSE(tab->getCancelButton().isVisible()) << "not current";
    EXPECT_FALSE(pool.getTab(plain)->getCancelButton().isVisible()) << "no cancel allowed";

    const auto id = windowId();
    xtools::click(id, 75, 10);
    letMessagesRun();
    ASSERT_TRUE(tab->isCurrent());
    ASSERT_TRUE(tab->getCancelButton().isVisible());
    EXPECT_EQ(tab->getCancelButton().getBounds(), juce::Rectangle<int>(320, 5, 10, 10));
    // The centre of the button, 320 + 5 and 5 + 5. The job's tab starts at x = 0, so tab and
    // window coordinates agree.
    xtools::click(id, 325, 10);
    letMessagesRun();
    EXPECT_TRUE(job->isCancelled());

    pool.removeProgressTab(plain);
    // Read before the reset, which leaves job null. Destroying the handler is what asks for the
    // tab's removal.
    const int jobId = job->getId();
    job.reset();
    EXPECT_TRUE(runMessagesUntil([&] { return pool.getTab(jobId) == nullptr; }, 5000));
}

TEST_F(ProgressStripGui, TabOfAJobThatThrowsIsStillRemoved)
{
    int id = 0;
    try
    {
        // Leaving the block by the exception destroys the handler, which asks for the removal just
        // as a normal end does; id lives outside to be checked afterwards.
        ScopedProgressHandler progress(pool);
        id = progress.getId();
        throw std::runtime_error("failed");
    }
    catch (const std::runtime_error&)
    {
    }
    letMessagesRun();
    // Removal is delayed, so the tab is still there after 200 ms. This also proves that it was
    // added, without which the wait for its absence would mean nothing.
    EXPECT_NE(pool.getTab(id), nullptr);
    EXPECT_TRUE(runMessagesUntil([&] { return pool.getTab(id) == nullptr; }, 5000));
}

TEST_F(ProgressStripGui, RefreshingTextsShowsAKeysNewTranslation)
{
    const int id = pool.addProgressTab();
    pool.updateProgressTabTextKey(id, 0.0, "analysing");
    letMessagesRun();
    EXPECT_EQ(pool.getTab(id)->getFirstWordLabel().getText(), "analysing");
    // JUCE takes ownership of the mappings and deletes them when they are replaced.
    juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings("\"analysing\" = \"Analyse\"", false));
    pool.refreshTexts();
    // The new text has to be in the label once refreshTexts returns: no messages run before the
    // check, and the translation is already gone.
    juce::LocalisedStrings::setCurrentMappings(nullptr);
    EXPECT_EQ(pool.getTab(id)->getFirstWordLabel().getText(), "Analyse");
    pool.removeProgressTab(id);
}

TEST_F(ProgressStripGui, AWorkerOpensACancellableTabWhileTheMessageThreadWaitsForIt)
{
    std::atomic<int> opened{0};
    std::thread worker([&] {
        ScopedProgressHandlerWithCancel progress(pool);
        opened = progress.getId();
    });
    // The message thread waits for the worker, as a quitting frame waits for its import thread.
    const auto start = juce::Time::getMillisecondCounter();
    // No messages are handled during the join. If opening a tab waited for the message thread, the
    // two would hold each other up.
    worker.join();
    EXPECT_LT(juce::Time::getMillisecondCounter() - start, 5000u);
    ASSERT_GT(opened.load(), 0);
    // The worker's handler is already destroyed, but its tab appears once messages run and stays
    // for the removal delay, long enough to be seen here.
    ASSERT_TRUE(runMessagesUntil([&] { return pool.getTab(opened) != nullptr; }, 1000));
    EXPECT_TRUE(pool.getTab(opened)->getCancelButton().isVisible());
    EXPECT_TRUE(runMessagesUntil([&] { return pool.getTab(opened) == nullptr; }, 5000));
}
