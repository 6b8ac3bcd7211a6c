#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

class IChannelLayoutComponent;
class PositionedEvent;

// The application's clipboard for cut, copy and paste, working on the main pane that holds the
// keyboard focus. Clips of the mix are copied as snapshots of their events (and their library
// track ids) and pasted as new clips; tracks of the computer library or of a case are copied as
// library track ids and pasted into the mix's play list, a case or the device library. Cut removes
// its originals only when they are pasted; pasting does not empty the clipboard. Message thread only.
class CopyManager : public juce::DeletedAtShutdown
{
public:
    CopyManager() = default;
    ~CopyManager() override;

    bool canCut();
    bool canCopy();
    bool canPaste();
    void cut();
    void copy();
    void paste();

    JUCE_DECLARE_SINGLETON(CopyManager, false)

private:
    enum Mode
    {
        nothingTaken = 0,
        afterCut = 1,
        afterCopy = 2,
    };

    struct CopiedEvent
    {
        juce::String typeName;
        std::string state;
    };

    void takeSelection();
    void copyFromSequencer();
    void pasteIntoMix();
    // Re-creates the copied events, restored from their snapshots; those without a creator are
    // skipped. After a cut each one carries its original's identifier.
    std::vector<std::unique_ptr<PositionedEvent>> recreateCopiedEvents();
    void removeCutOriginals(const std::vector<std::unique_ptr<PositionedEvent>>& pasted, IChannelLayoutComponent& layout);
    // The end of the mix, or the start of the clip that follows the last selected block.
    double findPastePosition(IChannelLayoutComponent& layout);
    // Hands the events to the editor from the position on, keeping their spacing; how many it took.
    int placePastedEvents(std::vector<std::unique_ptr<PositionedEvent>> pasted, double position,
                          IChannelLayoutComponent& layout);
    juce::String describeCopiedTracks() const;

    std::vector<CopiedEvent> copiedEvents;
    std::vector<juce::int64> copiedTrackIds;
    int mode = nothingTaken;
};
