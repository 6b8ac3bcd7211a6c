/*
 * Runs a job on a worker thread while a modal dialog shows its progress. initDialog starts the
 * worker, run emits the job's signals and then ends the dialog, and the job's texts and values are
 * posted to the message thread. runModal, dialogClosed and the destructor all wait for the worker,
 * so it cannot outlive the object it uses.
 */
#include "foundation/dialogs/ProgressDialogHolderNative.h"

#include "foundation/logging/Logger.h"

#include <juce_events/juce_events.h>

namespace
{
constexpr int textId = 1077, progressBarId = 1075, cancelId = 2, jobEndedResult = 1;
constexpr int stopWaitMilliseconds = 10000;
} // namespace

ProgressDialogHolderNative::ProgressDialogHolderNative(const ProgressJobSignals& job, const juce::String& title)
    : juce::NativeDialog("IDD_PROGRESS_DIALOG", title),
      juce::Thread("ProgressDialogHolderNative"),
      job(job),
      self(std::make_shared<ProgressDialogHolderNative*>(this))
{
}

ProgressDialogHolderNative::~ProgressDialogHolderNative()
{
    waitForTheJob();
}

void ProgressDialogHolderNative::setCancelAllowed(bool allowed)
{
    cancelAllowed = allowed;
}

int ProgressDialogHolderNative::runModal()
{
    const int result = runModalLoop();
    waitForTheJob(); // also when the dialog could not be shown after the job had started
    return result;
}

void ProgressDialogHolderNative::setText(const juce::String& text)
{
    onMessageThread([text](ProgressDialogHolderNative& dialog) { dialog.setItemText(textId, text); });
}

void ProgressDialogHolderNative::setProgress(double value)
{
    onMessageThread([value](ProgressDialogHolderNative& dialog) { dialog.setProgressBar(progressBarId, value); });
}

bool ProgressDialogHolderNative::initDialog()
{
    if (cancelAllowed)
        setItemText(cancelId, juce::translate("cancel"));
    else
        setItemVisible(cancelId, false);
    // Started last, when the window is attached and the Cancel button set up, so even a job that
    // finishes at once finds a window to end.
    startThread(juce::Thread::Priority::low);
    return true;
}

bool ProgressDialogHolderNative::commandReceived(int id)
{
    if (id != cancelId)
        return false;
    if (!cancelAllowed)
        return true; // Escape and the close box must not leave a job running that cannot stop
    // Only asks the job to stop. Returning false lets controlNotified end the loop with 2, and
    // dialogClosed then blocks until the job has ended.
    signalThreadShouldExit();
    return false;
}

void ProgressDialogHolderNative::dialogClosed(int)
{
    waitForTheJob();
}

void ProgressDialogHolderNative::run()
{
    try
    {
        job.run.emit(this);
    }
    catch (...)
    {
        job.cancelled.emit(this);
    }
    // Reached after success and after an exception alike, so the result 1 does not tell whether
    // the job succeeded.
    endDialog(jobEndedResult);
}

void ProgressDialogHolderNative::waitForTheJob()
{
    // Repeated calls do no harm: with no thread running, the wait succeeds at once.
    signalThreadShouldExit();
    if (!waitForThreadToExit(stopWaitMilliseconds))
    {
        logWarning("ProgressDialogHolderNative: the job did not stop within 10000 ms, waiting for it to end");
        waitForThreadToExit(-1);
    }
}

void ProgressDialogHolderNative::onMessageThread(std::function<void(ProgressDialogHolderNative&)> change)
{
    // The weak pointer expires with the dialog, so a change still queued by then is dropped.
    juce::MessageManager::callAsync([weak = std::weak_ptr(self), change = std::move(change)] {
        if (const auto alive = weak.lock())
            change(**alive);
    });
}
