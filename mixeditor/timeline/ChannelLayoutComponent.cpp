/*
 * Keeps the timeline's track lane in step with a mix document. setDocument takes down the old
 * document's blocks, then builds the track blocks with their tools, then the twin blocks of each
 * transition, and last the preview markers. Blocks come from the block factory and belong to the
 * lane they are added to, while the events stay with the document. Lists of clips, tools and
 * transitions are copied under their container's lock and worked on after it is released. Later
 * edits come in through refreshLayout and component callbacks, and signals carry changes out to
 * listeners.
 */
#include "mixeditor/timeline/ChannelLayoutComponent.h"

#include "analysis/store/PeakDataCache.h"
#include "audioengine/graph/ProcessesOfType.h"
#include "foundation/holders/GlobalParameterHolder.h"
#include "foundation/holders/IVantrelleComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixeditor/sequencer/SequencerComponent.h"
#include "mixeditor/timeline/LaneBlocks.h"
#include "mixeditor/timeline/OverlappingClip.h"
#include "mixeditor/timeline/PositionedComponentContainer.h"
#include "mixeditor/timeline/ReparentBlock.h"
#include "mixeditor/timeline/TrackLaneBlock.h"
#include "mixeditor/timeline/TransitionDeckBlock.h"
#include "mixeditor/tools/SessionIdStack.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/transitions/TransitionAudioProcess.h"

#include <algorithm>
#include <mutex>

using vexolin::audioengine::AudioProcess;
using vexolin::audioengine::processesOfType;

ChannelLayoutComponent::ChannelLayoutComponent(SequencerComponent* owner)
    : sequencer(owner), blockFactory(std::make_unique<BlockFactory>())
{
    setName("Layer");
    auto& lane = *lanes.emplace(1, std::make_shared<ChannelComponent>(1, this)).first->second;
    addAndMakeVisible(lane);
    // False leaves out presses on the blocks inside the lane, so that dragging a block does not
    // start a lasso as well.
    lane.addMouseListener(this, false); // presses on the free lane area start the lasso
    selection.addChangeListener(this);
    setWantsKeyboardFocus(true);
    if (auto* holder = GlobalParameterHolder::getInstance()) // none once deleted at shutdown
        globalParameterConnection = holder->getLanguageChangedSignal().connect([this](const juce::String&) {
            for (PositionedComponent* track : trackBlocksInStartOrder())
                track->notifyChildrenOfUndo();
        });
    peakDataConnection = PeakDataCache::getInstance()->changed().connect([this] { repaint(); });
}

ChannelLayoutComponent::~ChannelLayoutComponent()
{
    // The listener goes first, so that the deselection cannot call back into a layout that is
    // being destroyed. The selection holds raw block pointers and so is emptied before the lanes
    // delete the blocks.
    selection.removeChangeListener(this);
    selection.deselectAll();
    forgetDocumentClips();
    removePreviewMarkers(); // before the lane deletes its children
    lanes.clear();
    // Transition views that found no track never got a parent: nothing else deletes them.
    PositionedComponentContainer::getInstance()->deleteDetached();
}

// --- The document ---

void ChannelLayoutComponent::setBlockFactory(std::unique_ptr<BlockFactory> factory)
{
    // Blocks already made stay as they are; the new factory serves from the next block on.
    blockFactory = std::move(factory);
}

void ChannelLayoutComponent::setDocument(MixDocument* next)
{
    // The old blocks are deleted while document still points to the old mix, because
    // forgetDocumentClips walks its clips and the blocks refer to its events.
    if (document != nullptr)
    {
        selection.deselectAll(); // the selected blocks are about to be deleted
        forgetDocumentClips();
        removePreviewMarkers();
        getLane(1)->clearBlocks();
        PositionedComponentContainer::getInstance()->deleteDetached();
    }
    // Ids kept for rebuilt effect blocks belong to the document that goes.
    SessionIdStack::getInstance().clear();
    document = next;
    cachedLength = 0.0;
    if (document != nullptr)
    {
        // A copy of the clip list: addTrackBlockForClip calls addProcess, which takes the clip
        // lock itself, so the lock is not held across this loop.
        const std::vector<AudioClip*> clips = clipsLocked();
        for (AudioClip* clip : clips)
            addTrackBlockForClip(clip);
        auto& transitions = document->getTransitions();
        std::vector<TransitionAudioProcess*> shown;
        {
            const std::lock_guard guard(transitions.getLock());
            shown = processesOfType<TransitionAudioProcess>(transitions);
        }
        std::vector<TransitionAudioProcess*> stray;
        // Transitions wait until every track block exists, since attachTransitionToTrack looks for
        // its track among them.
        for (TransitionAudioProcess* transition : shown)
        {
            if (findOverlappingClip(clips, *transition) != nullptr)
                attachTransition(transition);
            else
                stray.push_back(transition);
        }
        // A transition between no clips is taken out last first. Nothing refers to it any more (undo
        // steps name events by id and the sequencer clears its history with a new document), so it
        // is freed once the audio thread can no longer be inside it.
        for (auto it = stray.rbegin(); it != stray.rend(); ++it)
            transitions.removeProcess(*it, true);
    }
    assignDecks();
    updateLaneBlocks();
    if (document != nullptr)
    {
        createPreviewMarkers();
        placePreviewMarkers();
    }
    // Emitted last, so that listeners find blocks, decks and markers in place; it is sent for a
    // null document too.
    layoutChanged.emit();
}

void ChannelLayoutComponent::forgetDocumentClips()
{
    if (document == nullptr)
        return;
    // A clip that reports to another listener keeps it.
    for (AudioClip* clip : clipsLocked())
        if (clip->getPlayStatusListener() == this)
            clip->setPlayStatusListener(nullptr);
}

std::vector<AudioClip*> ChannelLayoutComponent::clipsLocked()
{
    auto& container = getClipContainer();
    const std::lock_guard guard(container.getLock());
    return processesOfType<AudioClip>(container);
}

void ChannelLayoutComponent::addTrackBlockForClip(AudioClip* clip)
{
    // isEditable serves as forMix, so the player view's tracks come without envelope editors. The
    // released block belongs to the lane once it is added below.
    PositionedComponent* track = blockFactory->createTrackBlock(*this, *clip, isEditable()).release();
    getClipContainer().addProcess(clip); // under the clip lock; a clip already there is ignored
    clip->setPlayStatusListener(this);
    getLane(1)->addAndMakeVisible(track);
    track->addComponentListener(this);

    std::vector<PositionedEvent*> tools;
    {
        // The tools are copied out first because attachToolToTrack adds to this same clip.
        const std::lock_guard guard(clip->getLock());
        tools = processesOfType<PositionedEvent>(*clip);
    }
    for (PositionedEvent* tool : tools)
        attachToolToTrack(*tool, *track);

    const auto markCrossfade = [](PositionedComponent* block, bool atStart) {
        if (auto* carrier = dynamic_cast<TrackLaneBlock*>(block))
            carrier->setCrossfadeFlag(atStart, true);
    };
    // With a track at 0 to 2000 and a new clip starting at 1000, the lookup at 1000 finds the
    // older track: its end and the new block's start are flagged as crossfades. The lookup at the
    // clip's end does the reverse.
    if (PositionedComponent* before = trackComponentAt(clip->getVisibleStart()))
    {
        markCrossfade(before, false);
        markCrossfade(track, true);
    }
    if (PositionedComponent* after = trackComponentAt(clip->getVisibleEnd()))
    {
        markCrossfade(after, true);
        markCrossfade(track, false);
    }
}

void ChannelLayoutComponent::attachToolToTrack(PositionedEvent& tool, PositionedComponent& track)
{
    PositionedComponent* block = blockFactory->createToolBlock(*this, tool).release();
    if (auto* clip = dynamic_cast<AudioClip*>(track.getPositionedEvent()))
        if (auto* process = dynamic_cast<AudioProcess*>(&tool))
            clip->addProcess(process);
    if (auto* carrier = dynamic_cast<TrackLaneBlock*>(&track))
        carrier->getToolLane().addAndMakeVisible(block);
    // The owner is set first, so that updateBounds and attachedToTrack find the carrying track.
    block->setOwner(&track);
    block->updateBounds();
    block->attachedToTrack();
}

void ChannelLayoutComponent::attachTransition(TransitionAudioProcess* transition)
{
    document->getTransitions().addProcess(transition);
    PositionedComponent* first = blockFactory->createTransitionBlock(*this, *transition).release();
    PositionedComponent* twin = blockFactory->createTransitionBlock(*this, *transition).release();
    // The twins go to different tracks. With track one at 0 to 5500, track two at 4500 to 9000 and
    // a transition from 4000 to 6000, the first block goes to track one; the twin, told to skip
    // it, goes to track two. With only one overlapping track, the twin stays without a parent.
    const bool placed = attachTransitionToTrack(*first, nullptr);
    attachTransitionToTrack(*twin, first->getOwner());
    // A first block that overlaps nothing is put on the earliest track, so that it still has a
    // parent; with no tracks at all it stays detached.
    if (!placed)
        if (const auto tracks = trackBlocksInStartOrder(); !tracks.empty())
            reparentPositionedComponent(*first, tracks.front());
    if (auto* withDeck = dynamic_cast<TransitionDeckBlock*>(first))
        withDeck->updateDeck();
}

bool ChannelLayoutComponent::attachTransitionToTrack(PositionedComponent& block, PositionedComponent* excluded)
{
    PositionedEvent* transition = block.getPositionedEvent();
    for (PositionedComponent* track : trackBlocksInStartOrder())
    {
        if (track != excluded && track->getPositionedEvent()->overlaps(*transition))
        {
            reparentPositionedComponent(block, track);
            return true;
        }
    }
    return false;
}

void ChannelLayoutComponent::refreshLayout()
{
    assignDecks();
    updateLaneBlocks();
    placePreviewMarkers();
}

void ChannelLayoutComponent::updateLaneBlocks()
{
    // Covers the blocks directly in lane 1; a lane inside a track block updates its own blocks
    // when it is resized.
    updateChildBlocks(*getLane(1));
}

void ChannelLayoutComponent::sendLayoutChanged()
{
    layoutChanged.emit();
}

ChannelComponent* ChannelLayoutComponent::getLane(int number)
{
    // Lane 1 is made in the constructor and kept until the destructor, which is why getLane(1) is
    // used without a null test.
    const auto found = lanes.find(number);
    return found != lanes.end() ? found->second.get() : nullptr;
}

// --- Selection ---

std::vector<IPositionedComponent*> ChannelLayoutComponent::getSelection()
{
    return {selection.begin(), selection.end()};
}

void ChannelLayoutComponent::selectTrack(int row)
{
    selection.deselectAll();
    PositionedComponent* track = trackBlocksInStartOrder().at(static_cast<std::size_t>(row));
    selection.addToSelection(track);
    track->bringToFront(false);
}

void ChannelLayoutComponent::selectTracks(const std::vector<int>& rows)
{
    if (!rows.empty())
    {
        const auto tracks = trackBlocksInStartOrder();
        std::vector<PositionedComponent*> chosen;
        // Every row is looked up before selectBlocks clears the old selection, so a row out of
        // range throws with that selection intact.
        for (const int row : rows)
            chosen.push_back(tracks.at(static_cast<std::size_t>(row)));
        selectBlocks(chosen);
    }
    if (auto* main = VantrelleHolder::getVantrelleComponent())
        main->menuItemsChanged();
}

void ChannelLayoutComponent::selectBlocks(const std::vector<PositionedComponent*>& blocks)
{
    selection.deselectAll();
    for (PositionedComponent* block : blocks)
    {
        if (!selection.isSelected(block))
            selection.addToSelection(block);
        block->bringToFront(false);
    }
}

// --- Block housekeeping ---

void ChannelLayoutComponent::bringTypeToFrontOnAllLanes(int type)
{
    for (auto& [number, lane] : lanes)
        lane->bringTypeToFront(type);
}

void ChannelLayoutComponent::emitTypeBroughtToFront(int type)
{
    typeBroughtToFront.emit(type);
}

void ChannelLayoutComponent::refreshTrackBlocks()
{
    for (PositionedComponent* track : trackBlocksInStartOrder())
        refreshTrackBlock(*track);
}

void ChannelLayoutComponent::refreshNextTrackBlock(PositionedComponent* track)
{
    const auto tracks = trackBlocksInStartOrder();
    const auto at = std::find(tracks.begin(), tracks.end(), track);
    // The order of the tests matters: at + 1 may be formed only once at is known not to be the
    // end. The last track, or one that is not listed, has no next and nothing happens.
    if (at != tracks.end() && at + 1 != tracks.end())
        refreshTrackBlock(**(at + 1));
}

void ChannelLayoutComponent::refreshTrackBlock(PositionedComponent& track)
{
    if (auto* carrier = dynamic_cast<TrackLaneBlock*>(&track))
    {
        carrier->refreshAnalysis();
        carrier->updateCrossfades(true, false);
    }
}

void ChannelLayoutComponent::updateCueBlocks()
{
    for (PositionedComponent* track : trackBlocksInStartOrder())
        if (auto* carrier = dynamic_cast<TrackLaneBlock*>(track))
            carrier->updateCue();
}

ScreenPositionConverter* ChannelLayoutComponent::getConverter() const
{
    return sequencer;
}

void ChannelLayoutComponent::onVisibleRangeChanged(double, double)
{
    updateLaneBlocks();
}

// --- Signals ---

lite::signals::Connection ChannelLayoutComponent::connectSelectionChanged(std::function<void(const Selection*)> slot)
{
    return selectionChanged.connect(std::move(slot));
}

lite::signals::Connection ChannelLayoutComponent::connectLayoutChanged(std::function<void()> slot)
{
    return layoutChanged.connect(std::move(slot));
}

lite::signals::Connection ChannelLayoutComponent::connectBlockMoved(std::function<void()> slot)
{
    return blockMoved.connect(std::move(slot));
}

lite::signals::Connection ChannelLayoutComponent::connectItemsChanged(std::function<void()> slot)
{
    return itemsChanged.connect(std::move(slot));
}

lite::signals::Connection ChannelLayoutComponent::connectPlayStatusChanged(std::function<void()> slot)
{
    return playStatusChangedSignal.connect(std::move(slot));
}

lite::signals::Connection
ChannelLayoutComponent::connectStartEdgeResized(std::function<void(const PositionedComponent&)> slot)
{
    return startEdgeResized.connect(std::move(slot));
}

lite::signals::Connection ChannelLayoutComponent::connectTypeBroughtToFront(std::function<void(int)> slot)
{
    return typeBroughtToFront.connect(std::move(slot));
}

lite::signals::Connection
ChannelLayoutComponent::connectTrackChanged(std::function<void(std::int64_t, bool)> slot)
{
    return trackChanged.connect(std::move(slot));
}

// --- JUCE and listener callbacks ---

void ChannelLayoutComponent::resized()
{
    getLane(1)->setBounds(0, 0, getWidth(), getHeight());
}

void ChannelLayoutComponent::mouseDown(const juce::MouseEvent& e)
{
    // A lasso needs a parent before it begins. It is added hidden and dragLasso shows it, so a
    // plain click draws nothing.
    addChildComponent(lasso);
    lasso.beginLasso(e.getEventRelativeTo(this), this);
}

void ChannelLayoutComponent::mouseDrag(const juce::MouseEvent& e)
{
    lasso.dragLasso(e.getEventRelativeTo(this));
}

void ChannelLayoutComponent::mouseUp(const juce::MouseEvent&)
{
    lasso.endLasso();
    removeChildComponent(&lasso);
}

void ChannelLayoutComponent::findLassoItemsInArea(juce::Array<PositionedComponent*>& found,
                                                  const juce::Rectangle<int>& area)
{
    ChannelComponent* lane = getLane(1);
    // The lasso area is in layout coordinates and block bounds are in the lane's: with the lane at
    // x = 10, an area starting at 50 starts at 40 here.
    const auto inLane = area - lane->getPosition();
    // Hidden blocks (the preview markers while they are not shown) are not there to be chosen.
    for (PositionedComponent* block : laneBlocks(lane))
        if (block->isVisible() && block->getBounds().intersects(inLane))
            found.add(block);
}

void ChannelLayoutComponent::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // The set sends its changes asynchronously and pending ones merge, so deselecting and
    // reselecting in one call, as selectBlocks does, reaches listeners once, with the final
    // selection.
    if (source == &selection)
        selectionChanged.emit(&selection);
}

void ChannelLayoutComponent::playStatusChanged(AudioClip*, bool)
{
    playStatusChangedSignal.emit();
}

void ChannelLayoutComponent::componentMovedOrResized(juce::Component&, bool, bool)
{
    // The length comes first, because the markers are placed by the mix length.
    computeLength();
    placePreviewMarkers(); // a track block moved or changed length: the mix length may have changed
}
