#pragma once

#include "foundation/dialogs/NativeDialog.h"
#include "foundation/dialogs/ProgressJobSignals.h"

#include <juce_core/juce_core.h>

#include <memory>

// A modal progress dialog that runs one job on a worker thread named "ProgressDialogHolderNative":
//     ProgressJobSignals job;
//     job.run.connect([](ProgressInterface* progress) { copy(*progress); });
//     ProgressDialogHolderNative dialog(job, TRANS("copy_title"));
//     dialog.runModal();
// The job reports through ProgressInterface; an exception from it emits cancelled instead of escaping,
// and the dialog ends with 1 once the job has ended. Cancel (when allowed) asks the worker to stop
// (juce::Thread::currentThreadShouldExit); the dialog closes only when the job has ended, however long
// it takes: a killed job could leave a lock held or a file half-written.
class ProgressDialogHolderNative : public juce::NativeDialog, public ProgressInterface, private juce::Thread
{
public:
    ProgressDialogHolderNative(const ProgressJobSignals& job, const juce::String& title);
    ~ProgressDialogHolderNative() override;

    // Before runModal; without cancel the Cancel button is hidden and Escape and the close box do nothing.
    void setCancelAllowed(bool allowed);
    // Runs the dialog and the job; answers the dialog's result once the job has ended.
    int runModal();

    // The job's side, any thread: shown on the message thread.
    void setText(const juce::String& text) override;
    void setProgress(double value) override;

protected:
    bool initDialog() override;
    bool commandReceived(int id) override;
    void dialogClosed(int result) override;

private:
    void run() override;
    void waitForTheJob();
    // Runs change on the message thread while this dialog still exists.
    void onMessageThread(std::function<void(ProgressDialogHolderNative&)> change);

    ProgressJobSignals job;
    bool cancelAllowed = true;
    std::shared_ptr<ProgressDialogHolderNative*> self; // posted changes find the dialog through it
};
