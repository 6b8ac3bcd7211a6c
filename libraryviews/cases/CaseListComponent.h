#pragma once

#include "app/miniwindows/MiniWindowContent.h"
#include "foundation/holders/IPanelComponents.h"
#include "libraryviews/cases/CasePlayQueue.h"
#include "libraryviews/info/CaseInfoWindow.h"
#include "mixmodel/editor/PlayerViewController.h"

#include <map>
#include <memory>
#include <vector>

class CaseLibraryComponent;
class CaseTableListComponent;
class TrackLibraryComponent;

// The content of the case list window: the info column of the open case on the left and the table
// of its tracks on the right. As the player's source it plays the queued case in table order or,
// with shuffle on, in a shuffled order that survives edits of the case (CasePlayQueue). Message
// thread.
class CaseListComponent : public MiniWindowContent,
                          public juce::ChangeListener,
                          public PlayerViewController,
                          public ICaseListComponent
{
public:
    // caseLibrary and trackLibrary are the computer's and outlive the window; random drives the
    // shuffles (the system's when empty).
    CaseListComponent(CaseLibraryComponent& caseLibrary, TrackLibraryComponent& trackLibrary,
                      CasePlayQueue::RandomSource random = {});
    ~CaseListComponent() override;

    CaseTableListComponent& getTable() { return *table; }
    const CasePlayQueue& getQueue() const { return queue; }
    CaseInfoWindow& getInfoWindow() { return infoWindow; }

    // Loads the entry's track into the player (showing the player view when play is set); the
    // entries of another case are queued first. False, with the player emptied and the current
    // entry kept, when the track has no clip.
    bool playEntry(const CaseTrackEntry& entry, bool play, juce::int64 caseId);
    // The table's rows after a reload; empties the player when the playing entry left the case.
    void rebuildQueues(std::vector<CaseTrackEntry> rows, juce::int64 caseId, bool force);
    void remapEntries(const std::map<juce::int64, juce::int64>& oldToNewOid);
    const CaseTrackEntry& getCurrentEntry() const { return queue.getCurrentEntry(); }

    // The window's commands.
    std::vector<juce::int64> getSelectedTrackIds() override;
    void addTracks(const juce::String& description) override;
    void selectAll() override;
    void deselectAll() override;
    void languageChanged() override;
    // The metadata dialog over the selected tracks of the case; OK refreshes the track library.
    void editSelectedTracksInfo() override;
    void revealSelectedTrackFile() override;

    // The mini window.
    void contentFocused() override;
    bool isInitiallyOpen() override;

    // The player's source.
    bool containsCurrentTrack() override;
    bool playPrevious() override;
    bool playNext() override;
    void controllerReplaced() override;
    void setShuffle(bool on) override;
    juce::int64 getCurrentTrackId() override { return queue.getCurrentEntry().trackId; }

    // The case library: a deleted queued case empties the queue (the player keeps its track).
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void resized() override;

private:
    bool playFollowing(int step);

    std::unique_ptr<CaseTableListComponent> table;
    CaseLibraryComponent& caseLibrary;
    TrackLibraryComponent& trackLibrary;
    int infoColumnWidth = 170;
    CasePlayQueue queue;
    CaseInfoWindow infoWindow;
};
