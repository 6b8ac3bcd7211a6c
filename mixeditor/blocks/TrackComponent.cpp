/*
 * Keeps one clip's block in step with its clip. Construction registers the block with the clip,
 * its position map and the tool lane, and the destructor takes those registrations back. Layout
 * runs from updateBounds, which turns the clip's visible span into pixels, to resized, which
 * places the wave, curve editors, cue and tool lane and rebuilds the beat lines. Moves, drags and
 * mapping changes all write referencePosition, so the last of them decides its value. Edits and
 * undo pass through makeEditAction, applySnapshot and reattachToEvent, which also reach the blocks
 * on the tool lane or the clip's curves.
 */
#include "mixeditor/blocks/TrackComponent.h"

#include "analysis/store/TrackAnalysedData.h"
#include "app/lookandfeel/Shades.h"
#include "app/widgets/AggTextLabel.h"
#include "exchange/helpers/StructuredContent.h"
#include "exchange/helpers/TrackRows.h"
#include "mixeditor/sequencer/ScreenPositionConverter.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixeditor/timeline/LaneBlocks.h"
#include "mixeditor/timeline/LanePlacement.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/clip/TimeStretchMode.h"
#include "mixmodel/envelopes/Envelope.h"
#include "mixmodel/positions/RelleAudioSource.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "mixmodel/undo/MultiMoveAndResizeUndoableAction.h"
#include "mixmodel/undo/TransitionEventChangedAction.h"
#include "musicdb/repository/MusicRepository.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
// The shades of the block colour that the block draws with.
constexpr int backgroundShade = 2;
constexpr int separatorShade = 10;
constexpr int beatShade = 3;
constexpr int selectedWaveShade = 10;
constexpr int waveShade = 11;
// The title band's gradient, top to bottom, as grey levels.
constexpr juce::uint8 selectedHeaderTop = 51;
constexpr juce::uint8 selectedHeaderBottom = 27;
constexpr juce::uint8 headerTop = 87;
constexpr juce::uint8 headerBottom = 52;
constexpr juce::uint32 unselectedTitleColour = 0xffababab;
// The edit kind of an undo step that restored start positions only.
constexpr int startPositionsEdit = 1;
// The tool lane starts one pixel below the title band's line.
constexpr int toolLaneY = PositionedComponent::headerHeight + 1;
// The beat lines cover the wave area, below the second separator.
constexpr int waveAreaY = 2 * PositionedComponent::headerHeight;

juce::Colour grey(juce::uint8 level)
{
    return juce::Colour(level, level, level);
}

using Range = std::pair<double, double>;

// Ranges are half-open, so ones that only touch do not overlap: for 0 to 10 and 10 to 20 the test
// 10 < 10 fails.
bool rangesOverlap(const Range& a, const Range& b)
{
    return a.first < b.second && b.first < a.second;
}
} // namespace

TrackComponent::TrackComponent(ChannelLayoutComponent* layout, AudioClip* clip, bool withEnvelopes)
    : PositionedComponent("Track", layout, clip, juce::Colours::black, trackItem, withEnvelopes),
      channelLayout(layout),
      withEnvelopes(withEnvelopes),
      wave(layout->getConverter(), std::make_unique<ClipPeakSource>(clip)),
      toolLane(2, layout),
      beatMarkers(clip)
{
    clip->addChangeListener(this);
    // The position map is asked for only once the source is ready; reattachToEvent makes the same
    // registration later.
    if (clip->isSourceReady())
        clip->getRelleAudioSource()->setMappingListener(this);
    addChildComponent(wave); // painted by the block itself, under its beat lines
    wave.setWaveColour(shadeColour(getBlockColour(), selectedWaveShade));
    addAndMakeVisible(toolLane);
    toolLane.addMouseListener(this, false); // presses on the tool lane's free area reach the block
    addChildComponent(beatMarkers);
    beatMarkers.setLineColour(shadeColour(getBlockColour(), beatShade));
    if (withEnvelopes)
        createEnvelopeEditors(*clip);
    // The cue must exist before resized() and updateCue() run, because both use cue.block without
    // a null check.
    cue = createCueBlock(*this, layout);
    cue.block->setEnabled(!layout->isEditable());
    resized();
    updateCue();
    getTitleLabel()->setText(clip->getTitle(), juce::dontSendNotification);
    getTitleLabel()->setColour(juce::Label::textColourId, juce::Colours::white);
    startTimer(pollMilliseconds);
}

// Unregisters in two parts: the timer, tool lane and editors in any case, the clip only while it
// still exists. The map's listener is cleared only if it is still this block, so a block that
// registered later keeps its place.
TrackComponent::~TrackComponent()
{
    stopTimer();
    toolLane.removeMouseListener(this);
    // The editors are members and die before the Component base, whose destructor still notifies
    // its component listeners, so they must leave that list first.
    for (EnvelopeComponent* editor : {volumeEditor.get(), tempoEditor.get(), keyEditor.get()})
        if (editor != nullptr)
            removeComponentListener(editor);
    AudioClip* clip = getClip();
    if (clip == nullptr)
        return;
    clip->removeChangeListener(this);
    // The position map would otherwise call a destroyed block at the next tool change.
    if (clip->isSourceReady() && clip->getRelleAudioSource()->getMappingListener() == this)
        clip->getRelleAudioSource()->setMappingListener(nullptr);
}

AudioClip* TrackComponent::getClip() const
{
    // The cast gives null both when there is no event and when the event is not an audio clip, so
    // callers test the result each time they fetch it.
    return dynamic_cast<AudioClip*>(getPositionedEvent());
}

void TrackComponent::setCrossfadeFlag(bool atStart, bool value)
{
    (atStart ? hasCrossfadeAtStart : hasCrossfadeAtEnd) = value;
}

// Works in stages that need more and more: the peaks need an open source, the tempo also needs a
// library row with a tempo, and the gain is read only while the clip has no analysis loaded. An
// early return keeps what the earlier stages did.
void TrackComponent::refreshAnalysis()
{
    AudioClip* clip = getClip();
    MusicRepository* repository = MusicRepository::getCurrent();
    if (clip == nullptr || !clip->isSourceReady())
        return;
    wave.ensurePeaksLoaded();
    if (repository == nullptr)
        return;
    const auto track = readTrackRow(*repository, clip->getLibraryId(), false);
    // A tempo of 0 counts as no tempo, and the clip then keeps the one it has.
    if (track == nullptr || track->bpm == 0.0f)
        return;
    clip->setBpm(track->bpm);
    if (clip->isAnalysisLoaded())
        return;
    TrackAnalysedData analysis;
    if (analysis.loadFromXml(getStructuredContentFile(*repository, clip->getLibraryId())))
        clip->setNormalizeFactor(analysis.getNormalizeFactor());
    if (tempoEditor != nullptr)
        tempoEditor->changeListenerCallback(nullptr); // the tempo curve follows the record's tempo
}

void TrackComponent::selectedStateChanged(bool isSelected)
{
    getTitleLabel()->setColour(juce::Label::textColourId,
                               isSelected ? juce::Colours::white : juce::Colour(unselectedTitleColour));
    if (isSelected)
        bringEnvelopesToFront();
    if (volumeEditor != nullptr)
        volumeEditor->setEnvelopeColour(juce::Colour(isSelected ? selectedVolumeCurveColour : volumeCurveColour));
}

// A negative referencePosition means that none is set yet. A move overwrites it, but a length
// change only fills it in when it is unset, so a point stored by a drag or a mapping change, say
// 44100, is not replaced by the clip's visible start.
void TrackComponent::eventChanged(PositionedEvent* changed, PositionedEvent::ChangeType change, double oldValue)
{
    // The wave's peak source was built on this clip, so the wave lets go of it before the base
    // class handles the deletion.
    if (change == PositionedEvent::Deleted)
        wave.forgetClip();
    else if (change == PositionedEvent::Moved)
        referencePosition = changed->getVisibleStart();
    else if (change == PositionedEvent::LengthChanged && referencePosition < 0.0)
        referencePosition = changed->getVisibleStart();
    PositionedComponent::eventChanged(changed, change, oldValue);
}

void TrackComponent::updateBounds()
{
    PositionedEvent* clip = getPositionedEvent();
    if (clip == nullptr || clip->isSuspended())
        return;
    auto* converter = findParentComponentOfClass<ScreenPositionConverter>();
    if (converter != nullptr && getParentComponent() != nullptr)
    {
        // Both edges are converted and the width is their difference: edges at pixels 120 and 180
        // give 60. Converting the length by itself could round differently and leave the right
        // edge off the position where the next block starts.
        const int x = converter->positionToPixel(clip->getVisibleStart());
        placeOnLane(*this, x, converter->positionToPixel(clip->getVisibleEnd()) - x);
    }
    PositionedComponent::updateBounds();
    // JUCE calls resized() only when the size changes, so the tool blocks, curve nodes and cue are
    // placed here as well, after the block has its own bounds.
    updateChildBlocks(toolLane);
    bindEnvelopeEditors();
    for (EnvelopeComponent* editor : {volumeEditor.get(), tempoEditor.get(), keyEditor.get()})
        if (editor != nullptr)
            editor->placeNodes();
    cue.block->updateBounds();
}

void TrackComponent::refreshWave()
{
    placeWave();
    wave.peaksChanged();
}

void TrackComponent::updateCue()
{
    cue.block->loadCue();
    cue.block->updateBounds();
    cue.block->setVisible(cue.block->hasStoredCue());
}

void TrackComponent::bringToFrontIfType(int kind)
{
    toolLane.bringTypeToFront(kind);
}

// The false keeps the tool lane from taking keyboard focus as it rises.
void TrackComponent::bringOwnTypeToFront()
{
    toolLane.toFront(false);
}

// Both groups act like radio buttons: transpose and tune are ticked from one flag, the curves from
// editedEnvelope. handlePopupMenuResult switches on the same ids, so a new item needs a case
// there.
void TrackComponent::fillPopupMenu(juce::PopupMenu& menu)
{
    AudioClip* clip = getClip();
    if (!withEnvelopes || clip == nullptr)
        return;
    const bool transpose = clip->isTransposeMode();
    menu.addItem(transposeItem, juce::translate("track_menu_transpose"), true, transpose);
    menu.addItem(tuneItem, juce::translate("track_menu_tune"), true, !transpose);
    menu.addSeparator();
    menu.addItem(tempoItem, juce::translate("track_menu_tempo"), true, editedEnvelope == tempoEnvelope);
    // In pitch mode the key follows the tempo: it has no curve of its own to edit.
    menu.addItem(keyItem, juce::translate("track_menu_key"), timeStretchEnabled.load(),
                 editedEnvelope == keyEnvelope);
    menu.addItem(volumeItem, juce::translate("track_menu_volume"), true, editedEnvelope == volumeEnvelope);
}

void TrackComponent::handlePopupMenuResult(int id)
{
    AudioClip* clip = getClip();
    if (!withEnvelopes || clip == nullptr)
        return;
    switch (id)
    {
    case transposeItem:
    case tuneItem:
        // Both items share this call: transposeItem passes true and tuneItem false.
        clip->setTransposeMode(id == transposeItem);
        break;
    case tempoItem:
        setEditedEnvelope(tempoEnvelope);
        break;
    case keyItem:
        setEditedEnvelope(keyEnvelope);
        break;
    case volumeItem:
        setEditedEnvelope(volumeEnvelope);
        break;
    default:
        break;
    }
}


void TrackComponent::applyDragPosition(double position, bool move, bool trimStart)
{
    // Stored before the base class applies the drag, so that a length change reported during that
    // call finds the reference set and leaves it alone.
    referencePosition = position;
    PositionedComponent::applyDragPosition(position, move, trimStart);
}

// Collects the stretch that each other track block shares with the wanted span, then refuses if
// two of those stretches overlap. Stretches 0 to 40 and 30 to 100 meet between 30 and 40 and give
// false; 0 to 40 and 60 to 100 give true. With fewer than two overlaps the place is always free.
bool TrackComponent::canBePlacedAt(double start, double end)
{
    std::vector<Range> overlaps;
    for (PositionedComponent* other : laneBlocks(getParentComponent()))
        if (other != this && other->getType() == trackItem && other->overlapsRange(start, end, this))
            overlaps.push_back(other->getOverlap(start, end, this));
    for (std::size_t i = 0; i < overlaps.size(); ++i)
        for (std::size_t j = i + 1; j < overlaps.size(); ++j)
            if (rangesOverlap(overlaps[i], overlaps[j]))
                return false;
    return true;
}

// Filters a separate vector, so the lane itself is unchanged and a caller can remove blocks from
// the lane while it walks the result.
std::vector<PositionedComponent*> TrackComponent::transitionBlocks()
{
    auto blocks = laneBlocks(&toolLane);
    std::erase_if(blocks, [](PositionedComponent* block) { return block->getType() != transitionItem; });
    return blocks;
}

void TrackComponent::detachFromLane()
{
    setDetached(true);
    AudioClip* clip = getClip();
    const bool undoing = JuceUndoManager::getInstance()->isPerformingUndoRedo();
    for (PositionedComponent* transition : transitionBlocks())
    {
        PositionedEvent* fade = transition->getPositionedEvent();
        // A transition with no clip, no event or no shared span leaves just the lane. One that
        // overlaps the clip goes through the layout, but while undo or redo runs it stays where it
        // is.
        if (clip == nullptr || fade == nullptr || !fade->overlaps(*clip))
            toolLane.removeChildComponent(transition);
        else if (!undoing && channelLayout != nullptr)
            channelLayout->removeComponent(transition, true);
    }
    PositionedComponent::detachFromLane();
}

void TrackComponent::reattachToEvent(bool attach)
{
    // The base class goes first, since getClip() below depends on the event that it finds. When
    // attach is false the tool lane's blocks still get the call, but the map listener and the
    // layout are left alone.
    PositionedComponent::reattachToEvent(attach);
    for (PositionedComponent* block : laneBlocks(&toolLane))
        block->reattachToEvent(attach);
    AudioClip* clip = getClip();
    if (!attach || clip == nullptr)
        return;
    if (clip->isSourceReady())
        clip->getRelleAudioSource()->setMappingListener(this);
    eventStateRestored();
}

void TrackComponent::eventStateRestored()
{
    bindEnvelopeEditors();
    // Called directly because restored state can change curves, offsets and beat lines while the
    // size stays the same, and JUCE would then not call it.
    resized();
}

void TrackComponent::notifyChildrenOfUndo()
{
    for (PositionedComponent* block : laneBlocks(&toolLane))
        block->notifyChildrenOfUndo();
}

void TrackComponent::applySnapshot(PositionedEvent& snapshot)
{
    auto* stored = dynamic_cast<AudioClip*>(&snapshot);
    AudioClip* clip = getClip();
    if (stored == nullptr || clip == nullptr)
        return;
    // The search stops at the first difference in the order tempo, key, volume, so if tempo and
    // volume both differ the tempo curve is chosen. This only selects the curve to edit; no curve
    // points are written here.
    for (const EditedEnvelope kind : {tempoEnvelope, keyEnvelope, volumeEnvelope})
    {
        Envelope* live = clip->getEnvelope(kind);
        Envelope* before = stored->getEnvelope(kind);
        if (live != nullptr && before != nullptr && !live->equals(*before))
        {
            setEditedEnvelope(kind);
            break;
        }
    }
    clip->setStart(stored->getVisibleStart(), false, false, true);
    clip->setVisibleLength(stored->getVisibleLength());
}

bool TrackComponent::needsLayoutChangedAfterEdit(int editKind) const
{
    return editKind != startPositionsEdit;
}

// Nothing here keeps the new action, so it passes to the caller with the transition steps inside
// it. The steps cover the transitions that are on the tool lane at the time of the call.
StatePositionedEventUndoableAction* TrackComponent::makeEditAction(int mode)
{
    auto* action = new MultiMoveAndResizeUndoableAction(getPositionedEvent(), mode);
    for (PositionedComponent* transition : transitionBlocks())
        action->addSubAction(new TransitionEventChangedAction(transition, mode));
    return action;
}

// The position passes through three coordinate systems: from this clip's own positions to the mix
// timeline, then into the previous clip's positions, where its tempo curve is read. On false,
// value is left unwritten.
bool TrackComponent::getSnapValue(double position, double* value)
{
    AudioClip* clip = getClip();
    PositionedComponent* previous = channelLayout != nullptr ? channelLayout->previousBlockOfSameType(this) : nullptr;
    auto* other = previous != nullptr ? dynamic_cast<AudioClip*>(previous->getPositionedEvent()) : nullptr;
    Envelope* tempo = other != nullptr ? other->getEnvelope(tempoEnvelope) : nullptr;
    if (clip == nullptr || tempo == nullptr)
        return false;
    *value = tempo->getValueAt(other->toEventPosition(clip->toTimelinePosition(position)));
    return true;
}

// The tool's start is a position inside the clip, so it is converted to the mix timeline, in which
// referencePosition is kept. The beat lines are only cleared; the next getGridLines() call builds
// them again.
void TrackComponent::mappingChanged(PositionedEvent* processorEvent)
{
    if (AudioClip* clip = getClip())
        referencePosition = clip->toTimelinePosition(processorEvent->getVisibleStart());
    // The beat lines were placed through the map that just changed.
    clearGridLines();
}

void TrackComponent::timerCallback()
{
    AudioClip* clip = getClip();
    if (clip == nullptr || clip->isAudible() == lastAudible)
        return;
    // The two flags differ at this point, so flipping equals taking the clip's value. It happens
    // even without a listener, so one that is set later is not told of an earlier change.
    lastAudible = !lastAudible;
    if (AudioClipPlayStatus* listener = clip->getPlayStatusListener())
        listener->playStatusChanged(clip, lastAudible);
}

void TrackComponent::paint(juce::Graphics& g)
{
    const juce::Colour colour = getBlockColour();
    g.fillAll(shadeColour(colour, backgroundShade));
    {
        // The wave and the beat lines were added as children without being made visible, so they
        // are drawn by hand. Clipping to the child's bounds and moving the origin to its corner
        // let it paint in its own coordinates, and the saved state undoes both before the next
        // layer.
        const juce::Graphics::ScopedSaveState state(g);
        if (g.reduceClipRegion(wave.getBounds()))
        {
            g.setOrigin(wave.getPosition());
            wave.setWaveColour(shadeColour(colour, isSelected() ? selectedWaveShade : waveShade));
            wave.paint(g);
        }
    }
    {
        const juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(beatMarkers.getBounds());
        g.setOrigin(beatMarkers.getPosition());
        beatMarkers.setLineColour(shadeColour(colour, beatShade));
        beatMarkers.paint(g);
    }

    const auto width = static_cast<float>(getWidth());
    g.setColour(shadeColour(colour, separatorShade));
    g.drawHorizontalLine(headerHeight, 0.0f, width);
    g.drawHorizontalLine(2 * headerHeight, 0.0f, width);

    const bool selected = isSelected();
    g.setGradientFill(juce::ColourGradient(grey(selected ? selectedHeaderTop : headerTop), 0.0f, 0.0f,
                                           grey(selected ? selectedHeaderBottom : headerBottom), 0.0f,
                                           static_cast<float>(headerHeight), false));
    // Fills rows 0 to headerHeight - 1, so the separator drawn at headerHeight stays visible.
    g.fillRect(0, 0, getWidth(), headerHeight);
}

void TrackComponent::resized()
{
    PositionedComponent::resized();
    // The lower bound of 0 covers a block shorter than the space above the lane, which would
    // otherwise give a negative height.
    toolLane.setBounds(0, toolLaneY, getWidth(), std::max(getHeight() - toolLaneY, 0));
    beatMarkers.setBounds(0, waveAreaY, getWidth(), std::max(getHeight() - waveAreaY, 0));
    placeWave();
    placeEnvelopeEditors();
    cue.block->setSize(cue.block->getWidth(), getHeight());
    cue.block->updateBounds();
    {
        // Line spacing depends on the zoom, so the old lines are dropped and built anew. One lock
        // spans both steps so that no other holder sees the list empty in between; both calls lock
        // again, which is why the mutex is recursive.
        const std::lock_guard guard(gridLock);
        clearGridLines();
        getGridLines();
    }
    layoutHeader();
}

// On false neither output is written, so callers must test the result before they use the lengths.
bool TrackComponent::untrimmedSpan(int& leftOffset, int& length)
{
    AudioClip* clip = getClip();
    auto* converter = channelLayout != nullptr ? channelLayout->getConverter() : nullptr;
    if (clip == nullptr || converter == nullptr)
        return false;
    converter->toPixelRounded(clip->getLeftOffset(), leftOffset, true);
    converter->toPixelRounded(clip->getLength(), length, true);
    return true;
}

void TrackComponent::placeWave()
{
    int trimmed = 0, untrimmed = 0;
    if (!untrimmedSpan(trimmed, untrimmed))
        return;
    // A left offset of 30 pixels puts the wave at x = -30, so the block's left edge shows the
    // clip's visible start and the trimmed part lies outside the block.
    wave.setTopLeftPosition(-trimmed, waveAreaY);
    wave.setWidthFillingParent(untrimmed);
}

void TrackComponent::moved()
{
    // A move without a change of size does not reach resized(), so the header is laid out here
    // too.
    layoutHeader();
}
