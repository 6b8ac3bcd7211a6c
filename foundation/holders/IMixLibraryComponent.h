#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <vector>

namespace tl
{
struct MixMd;
}

// The mix library view (computer or device). Message thread only.
class IMixLibraryComponent
{
public:
    virtual ~IMixLibraryComponent() = default;

    // Re-reads the view's mix list and repaints.
    virtual void refresh() = 0;
    // Offers to save the current mix, stops playback, inserts a new mix record and loads an empty
    // document into the mix sequencer; false when the user declines.
    virtual bool createNewMix() = 0;
    virtual void editCurrentMix() = 0;
    virtual void saveCurrentMix() = 0;
    virtual void saveCurrentMixAs() = 0;
    virtual void editSelectedMixInfo() = 0;
    virtual void selectAll() = 0;
    virtual void deselectAll() = 0;
    // Stores the current mix document with its record under the name.
    virtual void saveCurrentMixRecord(const juce::String& name) = 0;
    // The mix of the first selected row, or -1.
    virtual juce::int64 getSelectedMixId() = 0;
    // The mix open in the editor, or -1.
    virtual juce::int64 getCurrentMixId() = 0;
    virtual tl::MixMd getMixRecord(juce::int64 mixId) = 0;
    // Sends a change message whenever the open mix or its record changes (the mix panel follows its name).
    virtual juce::ChangeBroadcaster& getChangeBroadcaster() = 0;
    // Offers to save; true when the mix may be closed.
    virtual bool canCloseCurrentMix() = 0;
    // Deletes the mixes from the computer library in one transaction and refreshes the view.
    virtual void deleteMixes(const std::vector<juce::int64>& mixIds) = 0;
};

// The case library view (computer or device). Message thread only.
class ICaseLibraryComponent
{
public:
    virtual ~ICaseLibraryComponent() = default;

    // Re-reads the rows (also when an analysis finishes).
    virtual void refresh() = 0;
    // Deletes the cases from the computer library in one transaction and refreshes the view.
    virtual void deleteCases(const std::vector<juce::int64>& caseIds) = 0;
    virtual void createNewCase() = 0;
    virtual void editSelectedCaseInfo() = 0;
    virtual void selectAll() = 0;
    virtual void deselectAll() = 0;
};
