#pragma once

#include "mixeditor/blocks/EnvelopeValueSnapSource.h"
#include "mixeditor/timeline/ChannelComponent.h"
#include "mixeditor/timeline/PositionedComponent.h"
#include "mixeditor/timeline/TrackLaneBlock.h"
#include "mixmodel/positions/MappingListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class AudioClip;
class ChannelLayoutComponent;

// The block of one clip on lane 1 of a channel layout: editable in the mix view, read-only in the
// player view. It draws the clip (background, separators under the title band and above the wave
// area, the title band's gradient), carries the clip's tool lane (lane 2: its transition and tool
// blocks) below the title band, offers the track menu (transpose or tune, and which of the tempo,
// key and volume curves the block edits), and every 200 ms forwards a change of the clip's audible
// flag to the clip's play-status listener. It is the mapping listener of the clip's position map
// while it lives. The clip belongs to the mix document, never to the block. Message thread only.
class TrackComponent : public juce::Timer,
                       public PositionedComponent,
                       public TrackLaneBlock,
                       public EnvelopeValueSnapSource,
                       public MappingListener
{
public:
    // The curve that the block edits (the clip's envelope kind).
    enum EditedEnvelope
    {
        tempoEnvelope = 0,
        keyEnvelope = 1,
        volumeEnvelope = 2,
    };
    // The track menu's items.
    enum MenuItem
    {
        transposeItem = 1,
        tuneItem = 2,
        tempoItem = 3,
        keyItem = 4,
        volumeItem = 5,
    };
    static constexpr int pollMilliseconds = 200;

    // withEnvelopes: the mix view's block, with its menu and curve editing.
    TrackComponent(ChannelLayoutComponent* layout, AudioClip* clip, bool withEnvelopes);
    // Stops the poll and leaves the clip's position map.
    ~TrackComponent() override;

    // The clip while it lives, else null.
    AudioClip* getClip() const;
    EditedEnvelope getEditedEnvelope() const { return editedEnvelope; }
    // The mix position from which a change of the clip's length moves the items that follow.
    double getReferencePosition() const { return referencePosition; }
    bool hasCrossfadeAt(bool atStart) const { return atStart ? hasCrossfadeAtStart : hasCrossfadeAtEnd; }

    // TrackLaneBlock.
    ChannelComponent& getToolLane() override { return toolLane; }
    void setCrossfadeFlag(bool atStart, bool value) override;
    // For an open clip: the record's tempo and, once, the analysis's normalisation gain.
    void refreshAnalysis() override;
    // Nothing yet: the crossfade bookkeeping of track edits comes with issue 75.
    void updateCrossfades(bool, bool) override {}
    void refreshWave() override { repaint(); }

    // PositionedComponent.
    void selectedStateChanged(bool isSelected) override;
    void eventChanged(PositionedEvent* changed, PositionedEvent::ChangeType change, double oldValue) override;
    // From the clip's visible start to its end, at least 3 pixels wide; nothing while it is suspended.
    void updateBounds() override;
    void bringToFrontIfType(int kind) override;
    void bringOwnTypeToFront() override;
    void fillPopupMenu(juce::PopupMenu& menu) override;
    void handlePopupMenuResult(int id) override;
    void applyDragPosition(double position, bool move, bool trimStart) override;
    // False when some point of [start, end) would lie under three tracks (this one and two others).
    bool canBePlacedAt(double start, double end) override;
    // Takes the transition blocks off the tool lane: one that overlaps the clip leaves the layout (not
    // while an undo step runs), the others only the lane.
    void detachFromLane() override;
    // The tool lane's blocks re-find their events too; the block lays itself out again.
    void reattachToEvent(bool attach) override;
    void eventStateRestored() override;
    void notifyChildrenOfUndo() override;
    // The curve whose points differ from the snapshot's becomes the edited one; the clip takes the
    // snapshot's visible span.
    void applySnapshot(PositionedEvent& snapshot) override;
    // Not after a step that only restored start positions.
    bool needsLayoutChangedAfterEdit(int editKind) const override;

    // The tempo of the track before this one on the lane at the same mix position, when there is one.
    bool getSnapValue(double position, double* value) override;
    void mappingChanged(PositionedEvent* processorEvent) override;
    // Forwards a change of the clip's audible flag.
    void timerCallback() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void moved() override;

protected:
    // The clip's step carries one step per transition block of the tool lane.
    MoveAndSizeUndoableAction* makeEditAction(int mode) override;

private:
    void setEditedEnvelope(EditedEnvelope edited);
    std::vector<PositionedComponent*> transitionBlocks();

    ChannelLayoutComponent* const channelLayout;
    const bool withEnvelopes;
    ChannelComponent toolLane;
    EditedEnvelope editedEnvelope = tempoEnvelope;
    bool lastAudible = false;
    double referencePosition = -1.0;
    bool hasCrossfadeAtStart = false;
    bool hasCrossfadeAtEnd = false;
};
