#pragma once

#include "audioengine/graph/AudioProcessContainer.h"
#include "foundation/signals/ScopedConnection.h"
#include "foundation/signals/Signal.h"
#include "mixeditor/blocks/MarkerComponent.h"
#include "mixeditor/sequencer/SequencerChannelLayout.h"
#include "mixeditor/timeline/BlockFactory.h"
#include "mixeditor/timeline/BlockLayout.h"
#include "mixeditor/timeline/ChannelComponent.h"
#include "mixeditor/timeline/DragArithmetic.h"
#include "mixeditor/timeline/MoveEntry.h"
#include "mixmodel/clip/AudioClipPlayStatus.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class ScreenPositionConverter;
class SequencerComponent;
class TransitionAudioProcess;
class TransitionDeckBlock;

// The timeline area of a sequencer: lane 1 with a block for every clip of the shown mix document
// (transition and tool blocks ride on the tool lanes of the track blocks), the block selection and
// its lasso, the position questions about the clips, the deck (0 or 1) of every clip, and eight
// signals that tell the rest of the program about edits. Made by the sequencer that owns it.
//
// Message thread only. The audio thread reads the document's containers and the clips' decks under
// the clip container's lock (after the sequencer's own lock): the layout takes that lock around every
// scan, sort and deck assignment the audio thread could see change, and never holds it while calling
// the sequencer. MixDocument::getLock is not that lock.
class ChannelLayoutComponent : public BlockLayout,
                               public juce::ChangeListener,
                               public juce::LassoSource<PositionedComponent*>,
                               public AudioClipPlayStatus,
                               public juce::ComponentListener,
                               public juce::MessageListener,
                               public SequencerChannelLayout
{
public:
    explicit ChannelLayoutComponent(SequencerComponent* sequencer);
    ~ChannelLayoutComponent() override;

    // Removes the selected blocks.
    virtual bool deleteSelection() = 0;
    bool isEditable() override = 0;

    // The document: installing one makes its blocks, assigns the decks and emits layoutChanged.
    juce::Component& getComponent() override { return *this; }
    void setDocument(MixDocument* document) override;
    MixDocument* getDocument() const { return document; }
    // Replaces the maker of the blocks (the default makes plain blocks).
    void setBlockFactory(std::unique_ptr<BlockFactory> factory);
    void refreshLayout() override;
    void sendLayoutChanged() override;
    // Puts each clip on mixer deck 0 or 1, alternating in start order; a transition whose clip
    // changed deck has its fade mirrored. Without clips every transition is deleted.
    void assignDecks();
    // Shows the transition on the tool lanes of the first two track blocks that it overlaps.
    void attachTransition(TransitionAudioProcess* transition);
    // Moves a transition block onto the first track block but the excluded one that its transition
    // overlaps; false when there is none.
    bool attachTransitionToTrack(PositionedComponent& block, PositionedComponent* excluded);

    // The clip queries (a document must be installed).
    vexolin::audioengine::AudioProcessContainer& getClipContainer() override;
    int getNumClips() override;
    int getClipIndex(AudioClip* clip) override;
    AudioClip* findClipByTrackId(std::int64_t trackId);
    bool isClipPlaying(int index);
    bool containsAnyTrack(const std::vector<std::int64_t>& trackIds);
    // The start of the clip at the index; the mix length for a negative or invalid index.
    double getClipStartOrLength(int index);
    // The clip strictly around x that ends first.
    AudioClip* findClipContaining(double x);
    PositionedComponent* trackComponentAt(double x);
    PositionedComponent* lastTrackComponentStartingBefore(double x);
    // Whether another clip's range holds the event's range, in whatever order the clips stand.
    bool isCoveredByOtherClip(PositionedEvent* event);
    double getCachedLength() override;
    void computeLength() override;
    IPositionedComponent* findComponentForEvent(PositionedEvent& event) override;
    // The lane's blocks of the type (0: all) sorted by start.
    void collectComponents(ChannelComponent* lane, std::vector<PositionedComponent*>& blocks, int type);
    void collectComponents(int lane, int type, std::vector<IPositionedComponent*>& items) override;
    PositionedComponent* previousBlockOfSameType(PositionedComponent* block);
    ChannelComponent* getLane(int number);
    bool isEditInProgress() override { return editInProgress; }
    // Set while a block's envelope is edited: automatic scrolling waits.
    void setEditInProgress(bool inProgress) { editInProgress = inProgress; }
    // The preview markers (ChannelLayoutPreviewMarkers.cpp): two marker blocks on lane 1, made with
    // each document, around the region that the stream process loops while they are shown. Until the
    // user drags one (or a stored text places one) they sit at 20 % and 80 % of the mix length.
    bool arePreviewMarkersShown() override { return previewMarkersShown; }
    // Shows or hides both markers and switches the stream's loop on or off with them.
    void setPreviewMarkersShown(bool shown) override;
    void createPreviewMarkers();
    void removePreviewMarkers();
    // Follows the mix length: unplaced markers to 20 % and 80 %, placed ones beyond the end back there.
    void placePreviewMarkers();
    // Orders the markers by start and hands the region to the stream process (at least 200 samples).
    void updatePreviewMarkers();
    void setPreviewMarkersPlaced() { previewMarkersPlaced = true; }
    bool arePreviewMarkersPlaced() const { return previewMarkersPlaced; }
    // The markers in start order (empty while no document is installed).
    std::vector<MarkerComponent*> getPreviewMarkers() const;
    // One line, no declaration: <tracks><previewmarkers position="..."/>...</tracks>, each position
    // the marker's start in whole samples once placed, else -1.
    juce::String createPreviewMarkersXml();
    // Places the markers whose stored position is not negative; a text that does not parse places none.
    void restorePreviewMarkersXml(const juce::String& text);

    // Selection.
    std::vector<IPositionedComponent*> getSelection() override;
    juce::SelectedItemSet<PositionedComponent*>& getBlockSelection() { return selection; }
    bool hasSelection() const { return selection.getNumSelected() > 0; }
    // Only the track block at the row (track blocks in start order), brought to the front.
    void selectTrack(int row);
    void selectTracks(const std::vector<int>& rows);
    void selectBlocks(const std::vector<PositionedComponent*>& blocks);

    // Drops: the block of one dragged item (a one-item drag description) or null; the dropped block's
    // event into the document (lane: the tool lane it was dropped on, null for lane 1).
    PositionedComponent* createBlockFromDescription(const juce::String& description);
    void insertBlockEvent(PositionedComponent* block, ChannelComponent* lane);

    // Edits that the undo steps reach the layout through. Every edit of the document's events holds
    // the document's lock throughout, so that a copy or a save never sees half an edit.
    bool addComponentForEvent(PositionedEvent* event, PositionedEvent* parent) override;
    bool removeComponent(IPositionedComponent* item, bool deleteBlock) override;
    bool removeComponentAt(int index, bool deleteBlock) override;
    void moveComponentTo(IPositionedComponent* item, double position) override;
    // Puts a detached track block back at the position, moving what starts there right by its length.
    void insertTrackBlockAt(PositionedComponent* block, double position);
    // Removal of each kind of block with its event as undo steps; a track's followers close its gap.
    void removeTrackBlock(PositionedComponent* block, bool deleteBlock);
    void removeTransitionBlock(PositionedComponent* block, bool deleteBlock);
    void removeToolBlock(PositionedComponent* block, bool deleteBlock);
    // Bulk removals of track blocks (rows in start order; ids of library tracks, every track when
    // empty), each ending its undo transaction.
    void removeTracksAt(const std::vector<int>& rows);
    void removeTracksWithIds(const std::vector<std::int64_t>& trackIds);
    // Moves the track block at fromRow before the one at toRow (after the last past the end); true.
    bool moveTrack(int fromRow, int toRow);
    // An AddTrackMessage appends its track at the end of the mix.
    void handleMessage(const juce::Message& message) override;

    // The drag engine as blocks and keys reach it: the press fixes the bounds, the snap points and
    // the followers; each step moves, slips or trims the block by its drag mode (dx: pixels from the
    // press); the release takes back a placement the block refuses. The player view drags cue blocks only.
    void beginDrag(PositionedComponent* block, const juce::ModifierKeys& mods) override;
    void dragStep(PositionedComponent* block, int dx, const juce::ModifierKeys& mods) override;
    void endDrag(PositionedComponent* block) override;
    // Moves the block to newStart; a header drag moves its followers by delta and emits blockMoved.
    void moveBlock(PositionedComponent* block, double newStart, double oldStart, double delta);
    // Moves the drag's followers (or, with ripple, whatever starts after a track) by delta as one undo
    // step; nothing while Alt is held.
    void moveFollowers(PositionedComponent* block, bool ripple, double delta, double oldStart);
    // The start within the drag's bounds (any start for a block dragged in from the library).
    double clampMove(PositionedComponent* block, double start, double length);
    // Narrows the bounds so that a track is not dragged across the crossfades around it.
    void computeMoveLimits(PositionedComponent* block, double* lower, double* upper);
    // Grid lines and block edges near the visible range that the block can snap to.
    void buildSnapPoints(SnapPoints& points, PositionedComponent* block);
    // The start snapped by itself or by its first beat ("SnapOffsetStart" after it).
    double snapStart(PositionedComponent* block, const juce::ModifierKeys& mods, double start);
    // The events that move along with the dragged block (a track's followers).
    std::vector<MoveEntry> getDragMoveEntries(PositionedComponent* block);
    void clearUpperMoveBound() { moveUpperBound = 1e100; }
    // Every clip (whose track block is shown) and transition starting at or after x, but excluded.
    std::vector<MoveEntry> collectEventsFrom(double x, PositionedEvent* excluded);
    // Moves every entry's event by shift as one undo step.
    void shiftEventsUndoable(std::vector<MoveEntry>& entries, double shift, bool notify);
    void shiftEntries(std::vector<MoveEntry>& entries, double shift, bool notify);
    // The shift, raised where needed so that no entry starts before 0.
    static double clampMoveToTimelineStart(const std::vector<MoveEntry>& entries, double shift);

    // Block housekeeping.
    void bringTypeToFrontOnAllLanes(int type) override;
    void emitTypeBroughtToFront(int type) override;
    // Every track block of lane 1 re-reads its analysis and updates its crossfades; the other form
    // only the block after the given one in start order (nothing after the last).
    void refreshTrackBlocks();
    void refreshNextTrackBlock(PositionedComponent* track);
    // Every track block of lane 1 shows its track's stored cue again.
    void updateCueBlocks();
    // The owning sequencer's converter.
    ScreenPositionConverter* getConverter() const;
    void onVisibleRangeChanged(double start, double end) override;

    // The signals (layoutChanged, itemsChanged and trackChanged are SequencerChannelLayout's).
    lite::signals::Connection connectSelectionChanged(std::function<void(const Selection*)> slot) override;
    lite::signals::Connection connectLayoutChanged(std::function<void()> slot);
    lite::signals::Connection connectBlockMoved(std::function<void()> slot);
    lite::signals::Connection connectItemsChanged(std::function<void()> slot);
    lite::signals::Connection connectPlayStatusChanged(std::function<void()> slot);
    lite::signals::Connection connectStartEdgeResized(std::function<void(const PositionedComponent&)> slot);
    lite::signals::Connection connectTypeBroughtToFront(std::function<void(int type)> slot) override;
    lite::signals::Connection connectTrackChanged(std::function<void(std::int64_t trackId, bool added)> slot);

    // JUCE and listener callbacks.
    void resized() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void findLassoItemsInArea(juce::Array<PositionedComponent*>& found, const juce::Rectangle<int>& area) override;
    juce::SelectedItemSet<PositionedComponent*>& getLassoSelection() override { return selection; }
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void playStatusChanged(AudioClip* clip, bool playing) override;
    void componentMovedOrResized(juce::Component& component, bool moved, bool resized) override;

protected:
    SequencerComponent* const sequencer;
    std::vector<PositionedComponent*> trackBlocksInStartOrder();

private:
    void addTrackBlockForClip(AudioClip* clip);
    void attachToolToTrack(PositionedEvent& tool, PositionedComponent& track);
    PositionedComponent* trackBlockOf(AudioClip* clip);
    void forgetDocumentClips();
    // The document's clips in container order, read under the clip lock.
    std::vector<AudioClip*> clipsLocked();
    // The transition views on the tool lanes of the track blocks.
    std::vector<TransitionDeckBlock*> transitionBlocks();
    void updateLaneBlocks();
    void refreshTrackBlock(PositionedComponent& track);
    void moveSelectionByKey(double step);
    // The document's lock for the length of an edit (none while no document is shown).
    std::unique_lock<std::recursive_mutex> lockDocumentForEdit();
    PositionedComponent* createToolBlockOfKind(int kind);
    void insertToolEvent(PositionedComponent& block, ChannelComponent* lane);
    void appendTrack(const juce::String& description);
    // A new transition's block and its twin (the returned block owns neither the twin nor the transition).
    PositionedComponent* createDroppedTransition();
    // The dropped transition into the document: its deck and its fade from the tracks it overlaps.
    void insertTransitionEvent(PositionedComponent& block);
    void joinTracksWithTransition(TransitionAudioProcess& transition, TransitionDeckBlock& block,
                                  PositionedComponent& earlier, PositionedComponent& later);
    // After blocks came or went: no glide, decks again, every block of lane 1 placed again.
    void refreshAfterBlockChange();
    // Whether the layout drags the block at all: with a document, and in the player view cue blocks only.
    bool takesDrag(PositionedComponent* block);
    // Only the block, or (with Ctrl) the block added to the selection.
    void selectForDrag(PositionedComponent* block, const juce::ModifierKeys& mods);
    void rememberDragStart(PositionedComponent* block);
    void fixMoveBounds(PositionedComponent* block);
    // The sample length of a pixel distance at the current zoom.
    double samplesOf(int pixels);
    void moveStep(PositionedComponent* block, int dx, const juce::ModifierKeys& mods);
    void slipStep(PositionedComponent* block, int dx, const juce::ModifierKeys& mods);
    void startEdgeStep(PositionedComponent* block, int dx, const juce::ModifierKeys& mods);
    void endEdgeStep(PositionedComponent* block, int dx, const juce::ModifierKeys& mods);
    // The timeline position from the named value plus dx, snapped as a single candidate.
    double snappedEdge(PositionedComponent* block, const juce::String& name, int dx, const juce::ModifierKeys& mods);
    void addTrackSnapPoints(SnapPoints& points, PositionedComponent& track, PositionedComponent& block, double from,
                            double to);

    MixDocument* document = nullptr;
    std::unique_ptr<BlockFactory> blockFactory;
    juce::LassoComponent<PositionedComponent*> lasso;
    Selection selection;
    lite::signals::Signal<void(const Selection*)> selectionChanged;
    lite::signals::Signal<void()> blockMoved;
    lite::signals::Signal<void()> playStatusChangedSignal;
    lite::signals::Signal<void(const PositionedComponent&)> startEdgeResized;
    lite::signals::Signal<void(int)> typeBroughtToFront;
    std::map<int, std::shared_ptr<ChannelComponent>> lanes;
    double cachedLength = 0.0;
    bool editInProgress = false;
    // The state of the current drag, from press to release.
    SnapPoints snapPoints;
    double snapDistance = 0.0;
    double moveLowerBound = 0.0;
    double moveUpperBound = 1e100;
    std::vector<MoveEntry> moveEntries;
    bool dragMoved = false;
    bool previewMarkersShown = false;
    bool previewMarkersPlaced = false;
    std::vector<MarkerBlock> previewMarkers;
    bool inNestedRemoval = false; // a removal inside another leaves the refresh to the outer one
    vexolin::audioengine::AudioProcessContainer noClips; // the clip container while no document is shown
    lite::signals::ScopedConnection globalParameterConnection;
    lite::signals::ScopedConnection peakDataConnection;
};
