// The modal progress dialog as a real window: its job on a worker thread, worked with xdotool from a
// user thread while the test's thread runs the modal loop.
#include "app/native/AlertWindowMessageBoxes.h"
#include "app/native/DialogProgressBar.h"
#include "foundation/dialogs/ProgressCancelException.h"
#include "foundation/dialogs/ProgressDialogHolderNative.h"
#include "musicdb/upgrade/RepoProgressDialogHolderNative.h"
#include "tests/support/DialogControlOf.h"
#include "tests/support/ModalUser.h"
#include "tests/support/WindowTestProcess.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
// Ids under which controlOf finds the dialog's label, bar and cancel button inside the window with
// a given title or id.
constexpr int progressText = 1077, progressBar = 1075, cancelButton = 2;

class ProgressDialogGui : public testing::Test
{
protected:
    WindowTestProcess process;
    AlertWindowMessageBoxes boxes;
    ProgressJobSignals job;
    // Atomic because the job's thread, the user thread and the test's own thread set and read
    // these without a lock.
    std::atomic<bool> release{false}, jobEnded{false}, cancelled{false};

    void SetUp() override
    {
        // Connected before each test body, so a test can assert at its end that a normal run never
        // signalled a cancel.
        job.cancelled.connect([this](ProgressInterface*) { cancelled = true; });
    }

    // A job that reports, then waits for the test to release it, checking nothing, and ends.
    void connectJobThatWaitsForRelease(std::function<void(ProgressInterface&)> report)
    {
        // report is copied into the lambda because the parameter is gone by the time the job runs.
        // The flags are reached through this, so the job must end before the fixture does.
        job.run.connect([this, report](ProgressInterface* progress) {
            report(*progress);
            // No timeout and no look at the thread's exit flag: a test that never sets release
            // keeps the job going for good.
            while (!release)
                juce::Thread::sleep(10);
            jobEnded = true;
        });
    }

    struct Seen
    {
        juce::String text, cancelText;
        // Lies outside the 0 to 1 of a real proportion, so a look that never took place can't pass
        // for an empty bar.
        double proportion = -1;
        bool cancelVisible = false;
    };

    static Seen look(const std::string& window)
    {
        Seen seen;
        // JUCE components belong to the message thread, while look is called from the user thread.
        // The lambda writes to seen by reference, so it has to be through before look returns.
        ModalUser::onMessageThread([&] {
            seen.text = controlOf<juce::Label>(window, progressText)->getText();
            seen.proportion = controlOf<DialogProgressBar>(window, progressBar)->getProportion();
            auto* cancel = controlOf<juce::Button>(window, cancelButton);
            seen.cancelVisible = cancel->isVisible();
            seen.cancelText = cancel->getButtonText();
        });
        return seen;
    }
};
} // namespace

TEST_F(ProgressDialogGui, TheJobsTextAndValueAreShownAndCancelCarriesItsTranslation)
{
    connectJobThatWaitsForRelease([](ProgressInterface& progress) { progress.setTextAndProgress("copy", 0.4); });
    ProgressDialogHolderNative dialog(job, "Copying");
    Seen seen;
    // Must exist before runModal, which holds this thread until the dialog closes; the lambda's
    // steps then run beside the modal loop.
    ModalUser user([&](ModalUser& u) {
        const auto window = u.waitForWindow("Copying");
        // The job reports from its own thread, so the window can be up before its text is.
        u.waitUntil([&] { return look(window).text == "copy"; });
        seen = look(window);
        // Set only after the look, or the dialog could close while its controls are being read.
        release = true;
    });
    EXPECT_EQ(dialog.runModal(), 1);
    // seen is a plain struct written by the user thread, so that thread has to be done before the
    // expectations read it.
    user.finish();

    EXPECT_EQ(seen.text, "copy");
    EXPECT_EQ(seen.proportion, 0.4) << "400 of 1000";
    EXPECT_TRUE(seen.cancelVisible);
    EXPECT_EQ(seen.cancelText, juce::translate("cancel"));
    EXPECT_TRUE(jobEnded);
    EXPECT_FALSE(cancelled);
}

TEST_F(ProgressDialogGui, AJobThatThrowsClosesTheDialogWithOneAndEmitsCancelled)
{
    for (const bool cancelException : {true, false})
    {
        SCOPED_TRACE(cancelException ? "ProgressCancelException" : "another exception");
        // New signals for each round: on a shared object the second round would also run the first
        // round's lambda, whose captured references are gone by then.
        ProgressJobSignals throwing;
        std::atomic<bool> seenCancelled{false};
        throwing.run.connect([&](ProgressInterface*) {
            juce::Thread::sleep(300);
            if (cancelException)
                throw ProgressCancelException();
            throw std::runtime_error("disk full");
        });
        throwing.cancelled.connect([&](ProgressInterface*) { seenCancelled = true; });
        ProgressDialogHolderNative dialog(throwing, "Failing");
        EXPECT_EQ(dialog.runModal(), 1);
        EXPECT_TRUE(seenCancelled);
    }
}

TEST_F(ProgressDialogGui, CancelAsksTheJobToStopAndTheDialogWaitsForAJobThatChecksNothing)
{
    std::atomic<bool> askedToStop{false};
    job.run.connect([&](ProgressInterface*) {
        // Leaves the loop only when the thread is asked to exit, so the click on cancel must reach
        // the job or the test hangs.
        while (!juce::Thread::currentThreadShouldExit())
            juce::Thread::sleep(10);
        askedToStop = true;
        juce::Thread::sleep(1500); // goes on as a job that checks nothing would
        jobEnded = true;
    });
    ProgressDialogHolderNative dialog(job, "Stoppable");
    ModalUser user([&](ModalUser& u) {
        const auto window = u.waitForWindow("Stoppable");
        u.mouse("click", screenCentreOf(window, cancelButton));
    });
    // 2 marks a cancelled run; jobs that end or throw by themselves give 1 in the other tests.
    EXPECT_EQ(dialog.runModal(), 2);
    user.finish();
    EXPECT_TRUE(askedToStop);
    EXPECT_TRUE(jobEnded) << "the job ran to its end, never killed";
}

TEST_F(ProgressDialogGui, TheUpgradeDialogHasNoCancelAndStaysOpenOnEscapeAndTheCloseBoxUntilItsJobEnds)
{
    // The job reports through the dialog, yet the dialog is built from the job and so comes later.
    // This pointer closes the circle; it must be set before runModal, as the job uses it without a
    // null check.
    std::atomic<tl::IConvert*> upgrade{nullptr};
    connectJobThatWaitsForRelease([&](ProgressInterface&) { upgrade.load()->progress(3, 4, "Tracks", "text"); });
    RepoProgressDialogHolderNative dialog(job, "Upgrading");
    upgrade = &dialog;
    Seen seen;
    bool openAfterEscapeAndClose = false;
    ModalUser user([&](ModalUser& u) {
        const auto window = u.waitForWindow("Upgrading");
        u.waitUntil([&] { return look(window).text == "text"; });
        seen = look(window);
        u.key(window, "Escape");
        u.close(window);
        // Gives the dialog time to act on both requests; checked at once, it might be open only
        // because neither had been handled.
        u.pause(500);
        u.onMessageThread([&] { openAfterEscapeAndClose = ModalUser::componentOf(window) != nullptr; });
        release = true;
    });
    EXPECT_EQ(dialog.runModal(), 1);
    user.finish();

    EXPECT_TRUE(openAfterEscapeAndClose);
    EXPECT_FALSE(seen.cancelVisible);
    // 3 of 4 steps, 3 / 4 = 0.75.
    EXPECT_EQ(seen.proportion, 0.75);
    EXPECT_TRUE(jobEnded);
}
