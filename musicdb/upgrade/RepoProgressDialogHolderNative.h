#pragma once

#include "foundation/dialogs/ProgressDialogHolderNative.h"
#include "musicdb/upgrade/IConvert.h"

// The progress dialog of a library upgrade: the upgrade reports through IConvert, and there is no
// Cancel, since a schema change stopped half-way would leave the library unreadable.
class RepoProgressDialogHolderNative : public tl::IConvert, public ProgressDialogHolderNative
{
public:
    RepoProgressDialogHolderNative(const ProgressJobSignals& job, const juce::String& title);

    // Shows text with current / total done.
    void progress(int current, int total, const juce::String& title, const juce::String& text) override;
};
