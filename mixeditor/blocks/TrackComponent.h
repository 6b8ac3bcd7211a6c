#pragma once

#include "mixeditor/blocks/BeatEntry.h"
#include "mixeditor/blocks/BeatMarkerComponent.h"
#include "mixeditor/blocks/CueComponent.h"
#include "mixeditor/blocks/EnvelopeValueSnapSource.h"
#include "mixeditor/blocks/TrimAnchors.h"
#include "mixeditor/blocks/WaveComponent.h"
#include "mixeditor/envelopes/EnvelopeComponent.h"
#include "mixeditor/envelopes/IEnvelopeEditListener.h"
#include "mixeditor/timeline/ChannelComponent.h"
#include "mixeditor/timeline/PositionedComponent.h"
#include "mixeditor/timeline/TrackLaneBlock.h"
#include "foundation/signals/Signal.h"
#include "mixmodel/positions/MappingListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class AudioClip;
class ChannelLayoutComponent;

// The block of one clip on lane 1 of a channel layout: editable in the mix view, read-only in the
// player view. It draws the clip (background, separators under the title band and above the wave
// area, the title band's gradient, the waveform, the beat lines), shows the track's stored cue as a
// marker that only the player view lets the user drag, carries the clip's tool lane (lane 2: its transition and tool
// blocks) below the title band, offers the track menu (transpose or tune, and which of the tempo,
// key and volume curves the block edits), in the mix view carries an editor for each of the three
// curves over the wave area (only the chosen one takes the mouse), and every 200 ms forwards a change of the clip's audible
// flag to the clip's play-status listener. It is the mapping listener of the clip's position map
// while it lives. The clip belongs to the mix document, never to the block. Message thread only.
class TrackComponent : public juce::Timer,
                       public PositionedComponent,
                       public TrackLaneBlock,
                       public EnvelopeValueSnapSource,
                       public IEnvelopeEditListener,
                       public juce::ChangeListener,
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
    // The volume curve's colour, brighter while the block is selected.
    static constexpr juce::uint32 volumeCurveColour = 0xff840000;
    static constexpr juce::uint32 selectedVolumeCurveColour = 0xffff0000;

    // withEnvelopes: the mix view's block, with its menu and curve editing.
    TrackComponent(ChannelLayoutComponent* layout, AudioClip* clip, bool withEnvelopes);
    // Stops the poll and leaves the clip's position map.
    ~TrackComponent() override;

    // The clip while it lives, else null.
    AudioClip* getClip() const;
    EditedEnvelope getEditedEnvelope() const { return editedEnvelope; }
    // The editor of the curve; null in the player view.
    EnvelopeComponent* getEnvelopeEditor(EditedEnvelope kind) const;
    void bringEnvelopesToFront();
    // Emitted when an edit of the tempo curve ends.
    lite::signals::Connection connectTempoEditFinished(std::function<void()> slot);
    // The mix position from which a change of the clip's length moves the items that follow.
    double getReferencePosition() const { return referencePosition; }
    bool hasCrossfadeAt(bool atStart) const { return atStart ? hasCrossfadeAtStart : hasCrossfadeAtEnd; }

    // TrackLaneBlock.
    ChannelComponent& getToolLane() override { return toolLane; }
    void setCrossfadeFlag(bool atStart, bool value) override;
    // For an open clip: the record's tempo and, once, the analysis's normalisation gain.
    void refreshAnalysis() override;
    // Updates the crossfades of the tool lane with the tracks they join (beat matching those that
    // ask for it, see updateCrossfade); when none was beat-matched the speed points of beat matching
    // go. A nested call returns at once; nothing while the clip's source is not built.
    void updateCrossfades(bool snap, bool force) override;
    // Places the wave again and draws all of it.
    void refreshWave() override;
    // Loads the stored cue into the marker, places it, and shows it only while there is a cue.
    void updateCue() override;
    CueComponent& getCueComponent() { return *cue.block; }
    WaveComponent& getWaveComponent() { return wave; }

    // Beats and beat lines. Positions: source frames of the track's file, logical frames where the
    // clip's position map plays them, mix frames through the clip's speed map and start. Nothing
    // while the track is not open.
    // The track's beats in source frames, read once from its analysis.
    const std::vector<BeatEntry>& loadBeatList();
    // The track's analysis text, read once from the library.
    juce::String getStructuredContentText();
    // The tempo of the track's library row; 0 without a row.
    double getDatabaseTempo();
    // The frames of one beat at the row's tempo; -1 without a row or a tempo.
    double getBeatPeriod();
    // From the visible start to the first place at or after it where a beat is heard; 0 without one.
    double getFirstBeatOffset();
    // The beat lines at the current zoom, in logical frames, sorted; built when empty, never closer
    // than 8 pixels. A looped region repeats its lines.
    GridLines& getGridLines();
    // Every place where a beat is heard, in mix frames from the clip's untrimmed start (none before
    // it), sorted and thinned.
    std::vector<BeatEntry> getBeatGrid();
    // The beats played at logical positions from `from` to `to`, both included, sorted and thinned.
    std::vector<BeatEntry> getBeatGridInRange(double from, double to);

    // Crossfades (TrackComponentCrossfades.cpp); this block is the later track of each.
    // Beat-matches this track to `previous` over their overlap when the transition asks for it and
    // the match moved (or `force`), then places the transition on the overlap (always when it beat-
    // matches; with `snap` when it covered the whole overlap before the drag). True when the
    // beat-match path was taken.
    bool updateCrossfade(TrackComponent* previous, PositionedComponent* transitionBlock, bool snap, bool force);
    // The tool lane's other transition blocks under the transition move to start after it.
    void pushOverlappedTransitions(PositionedComponent* transitionBlock);
    // A crossfade ("X-FADE", beat matching off) for each edge that came to overlap a neighbour and
    // has none, recorded in the current undo transaction.
    void createMissingCrossfades();
    // The previous clip's source position at this clip's visible start when it was last beat-matched.
    int getBeatMatchMarker() const { return beatMatchMarker; }
    void setBeatMatchMarker(int marker) { beatMatchMarker = marker; }
    // The tempo editor (and in pitch mode the key editor) lays itself out again after a change of the maps.
    void speedMapChanged();

    // Edits (TrackComponentEdits.cpp).
    // Stores what the drag engine reads: the slip's offset and bounds, the first beat's distance
    // from the visible start; a trim or slip takes the tempo anchor pair out.
    void dragStarted() override;
    // After a drag that changed the track: the missing crossfades, the crossfade update by drag
    // mode, the anchor pair again, and a preload of the clip at an edge that was trimmed.
    void dragFinished() override;
    // Adopts the tempo anchor pair at the left trim, or inserts one.
    void prepareTrimAnchors();
    // Removes (remove) or inserts the tempo anchor pair.
    void updateTrimAnchors(bool remove);
    const TrimAnchors& getTrimAnchors() const { return trimAnchors; }

    // PositionedComponent.
    // The beat lines.
    GridLines& getAttachedList() override;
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
    // A tool changed the position map: the following items move from it, and the beat lines are stale.
    void mappingChanged(PositionedEvent* processorEvent) override;
    // IEnvelopeEditListener: the layout holds its automatic scrolling while a curve is edited; the
    // tempo curve moves what follows the track from the edited point, and its end refreshes the next track.
    void envelopeEditStarted(EnvelopeComponent* editor, int index, double position) override;
    void envelopePointChanged(EnvelopeComponent* editor, int index, double position, double value) override;
    void envelopeEditEnded(EnvelopeComponent* editor, int index) override;
    ScreenPositionConverter* getViewConverter(EnvelopeComponent*) override;

    // A change of the clip makes the beat lines stale.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    // Forwards a change of the clip's audible flag.
    void timerCallback() override;

    // A press on the title band brings the curve editors to the front.
    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void moved() override;

protected:
    // The clip's step carries one step per transition block of the tool lane.
    StatePositionedEventUndoableAction* makeEditAction(int mode) override;

private:
    void setEditedEnvelope(EditedEnvelope edited);
    // The pixel lengths of the clip's left offset and of its untrimmed length; false without a view.
    bool untrimmedSpan(int& leftOffset, int& length);
    // The wave spans the clip's untrimmed length; its pixel 0 is the clip's start.
    void placeWave();
    // Each curve editor's pixel 0 is the clip's untrimmed start, as the wave's, over the wave area.
    void placeEnvelopeEditors();
    void createEnvelopeEditors(AudioClip& clip);
    // The editors show the clip's current curves: a clip that re-read its state (an undo step) has
    // made them anew, and not every re-read goes through this block.
    void bindEnvelopeEditors();
    std::vector<PositionedComponent*> transitionBlocks();
    void addCrossfade(TrackComponent& carrier, double start, double end);
    void clearGridLines();
    // Each beat at every logical position where the position map plays it, placed by `place`
    // (false: left out), sorted and thinned.
    std::vector<BeatEntry> placedBeats(const std::function<bool(double logical, double& position)>& place);

    ChannelLayoutComponent* const channelLayout;
    const bool withEnvelopes;
    WaveComponent wave;
    ChannelComponent toolLane;
    BeatMarkerComponent beatMarkers;
    std::unique_ptr<EnvelopeComponent> volumeEditor;
    std::unique_ptr<EnvelopeComponent> tempoEditor;
    std::unique_ptr<EnvelopeComponent> keyEditor;
    CueBlock cue;
    EditedEnvelope editedEnvelope = tempoEnvelope;
    lite::signals::Signal<void()> tempoEditFinished;
    bool lastAudible = false;
    double referencePosition = -1.0;
    bool hasCrossfadeAtStart = false;
    bool hasCrossfadeAtEnd = false;
    std::vector<BeatEntry> beatList;
    int beatMatchMarker = 0;
    TrimAnchors trimAnchors;
    bool updatingCrossfades = false;
    juce::String structuredText;
    // Guards the beat lines between painting, layout and the clip's change messages.
    std::recursive_mutex gridLock;
};
