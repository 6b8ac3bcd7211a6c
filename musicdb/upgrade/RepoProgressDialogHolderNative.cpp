/*
 * Turns the upgrade's progress reports into dialog text and a fraction, with Cancel switched off
 * from construction on.
 */
#include "musicdb/upgrade/RepoProgressDialogHolderNative.h"

RepoProgressDialogHolderNative::RepoProgressDialogHolderNative(const ProgressJobSignals& job, const juce::String& title)
    : ProgressDialogHolderNative(job, title)
{
    setCancelAllowed(false);
}

void RepoProgressDialogHolderNative::progress(int current, int total, const juce::String&, const juce::String& text)
{
    const auto done = static_cast<unsigned>(current), all = static_cast<unsigned>(total);
    // A total of 0 shows 0.0 instead of dividing by zero; 3 of 4 gives 0.75.
    setTextAndProgress(text, all == 0 ? 0.0 : static_cast<double>(done) / static_cast<double>(all));
}
