/*
 * Manages a lane's blocks, its cursor and the course of a library drag over it. Entering builds
 * real blocks, records their creation and starts a layout drag on each; moving steps the first
 * block through the layout and shifts the others by the same distance; dropping sorts them into
 * kept and discarded ones; leaving discards them all. The preview list and the two flags for
 * recorded creations and a new mix carry the drag's state between these callbacks. endPreview
 * resets that state except creationsRecorded, which the next enter clears.
 */
#include "mixeditor/timeline/ChannelComponent.h"

#include "exchange/drag/DragDescriptions.h"
#include "foundation/dialogs/MessageBoxService.h"
#include "foundation/holders/ILibraryComponent.h"
#include "foundation/holders/IMixLibraryComponent.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixeditor/sequencer/ScreenPositionConverter.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixeditor/timeline/DragSourceKind.h"
#include "mixeditor/timeline/LaneBlocks.h"
#include "mixeditor/timeline/NonAddableImageEffectFilter.h"
#include "mixeditor/timeline/PositionedComponent.h"
#include "mixeditor/timeline/PositionedComponentContainer.h"
#include "mixmodel/undo/CreatePositionedEventUndoableAction.h"
#include "mixmodel/undo/JuceUndoManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// The cursor shows an edge resize this close to the lane's edges.
constexpr int edgeCursorWidth = 6;
// A dropped tool or transition is at most this fraction of the lane long.
constexpr int droppedLengthDivisor = 10;

// Null both without a computer library and when that library has no mix part, so callers need one
// test.
IMixLibraryComponent* computerMixLibrary()
{
    ILibraryComponent* library = VantrelleHolder::getComputerLibraryComponent();
    return library != nullptr ? library->getMixLibraryComponent() : nullptr;
}

// One dragged item as a description of its own: one line, no declaration.
juce::String singleItemDescription(const juce::XmlElement& item)
{
    return item.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

bool isToolKind(int type)
{
    return type != IPositionedComponent::trackItem && type != IPositionedComponent::transitionItem
           && type != IPositionedComponent::cueItem && type != IPositionedComponent::markerItem;
}

// Records the creation of the block's event for undo, under the event of the block that carries it;
// false when the undo manager took nothing (disabled, or inside an undo step).
bool recordCreation(PositionedComponent& block, PositionedComponent* carrier)
{
    auto* action = new CreatePositionedEventUndoableAction(block.getPositionedEvent(), true);
    action->setParentEvent(carrier != nullptr ? carrier->getPositionedEvent() : nullptr);
    return JuceUndoManager::getInstance()->perform(action, {}, false);
}

template <class Found>
Found* findEnclosing(const juce::Component* component)
{
    // The walk starts at the parent, so the component itself is never the answer.
    for (auto* parent = component != nullptr ? component->getParentComponent() : nullptr; parent != nullptr;
         parent = parent->getParentComponent())
        if (auto* found = dynamic_cast<Found*>(parent))
            return found;
    return nullptr;
}
} // namespace

ChannelComponent::ChannelComponent(int number, ChannelLayoutComponent* owner)
    : juce::Component("Channel"), laneNumber(number), layout(owner)
{
}

ChannelComponent::~ChannelComponent()
{
    // A juce::Component only detaches its children when it dies, so the blocks are deleted here.
    clearBlocks();
}

void ChannelComponent::bringTypeToFront(int type)
{
    toFront(false);
    for (PositionedComponent* block : laneBlocks(this))
        block->bringToFrontIfType(type);
}

void ChannelComponent::clearBlocks()
{
    deleteAllChildren();
}

void ChannelComponent::resized()
{
    updateChildBlocks(*this);
}

// --- The cursor ---

void ChannelComponent::mouseMove(const juce::MouseEvent& e)
{
    updateMouseCursor(e);
}

void ChannelComponent::mouseEnter(const juce::MouseEvent& e)
{
    updateMouseCursor(e);
}

void ChannelComponent::mouseDrag(const juce::MouseEvent& e)
{
    updateMouseCursor(e);
}

void ChannelComponent::updateMouseCursor(const juce::MouseEvent& e)
{
    // Lane 1 lies in the layout itself, not in a block, so its cursor is left alone.
    auto* block = dynamic_cast<PositionedComponent*>(getParentComponent());
    if (layout == nullptr || !layout->isEditable() || block == nullptr)
        return;
    const int x = e.getEventRelativeTo(this).x;
    auto cursor = juce::MouseCursor::NormalCursor;
    // The right edge is tested first: in a lane 10 pixels wide, x = 5 is within 6 of both edges
    // and shows the right-edge cursor.
    if (getWidth() - x <= edgeCursorWidth)
        cursor = juce::MouseCursor::RightEdgeResizeCursor;
    else if (x <= edgeCursorWidth)
        cursor = juce::MouseCursor::LeftEdgeResizeCursor;
    else if (block->currentDragMode() == PositionedComponent::selectedTrackDrag)
        cursor = juce::MouseCursor::DraggingHandCursor;
    setMouseCursor(cursor);
}

// --- Drops ---

bool ChannelComponent::isInterestedInDragSource(const SourceDetails& details)
{
    const juce::String description = details.description.toString();
    if (!isComputerDragSource(description) || layout == nullptr || !layout->isEditable() || !acceptsDrops)
        return false;
    const int kind = getDragSourceKind(description);
    if (laneNumber == 1)
        return kind == IPositionedComponent::trackItem;
    // A kind of 0 is refused here along with tracks, and a lane numbered other than 1 or 2 takes
    // no drops.
    return laneNumber == 2 && kind != 0 && kind != IPositionedComponent::trackItem;
}

void ChannelComponent::itemDragEnter(const SourceDetails& details)
{
    // An id of -1 means that no mix is current; one is made, and createdNewMix remembers it so
    // that leaving the lane can delete it again.
    if (IMixLibraryComponent* mixes = computerMixLibrary(); mixes != nullptr && mixes->getCurrentMixId() == -1)
        createdNewMix = mixes->createNewMix();
    const juce::String description = details.description.toString();
    const int x = details.localPosition.x;
    const int y = details.localPosition.y;
    previewBlocks.clear();
    creationsRecorded = false;
    const auto root = juce::parseXML(description);
    // A drag of several items is XML with one child element for each; text that is not XML, or has
    // no child elements, goes to createDroppedBlock whole.
    const juce::XmlElement* first = root != nullptr ? root->getFirstChildElement() : nullptr;
    previewBlock = createDroppedBlock(first != nullptr ? singleItemDescription(*first) : description, x, y);
    if (previewBlock == nullptr)
        return;
    previewBlocks.push_back(previewBlock);
    if (first != nullptr)
        addFurtherPreviews(*root, x, y);
    // Every beginDrag here is paired with an endDrag in commitDroppedBlock or discardDroppedBlock.
    for (PositionedComponent* block : previewBlocks)
        layout->beginDrag(block, {});
}

void ChannelComponent::addFurtherPreviews(const juce::XmlElement& root, int x, int y)
{
    // If the first block ends at 1000 the second is sent to 1001; if that one then ends at 1500
    // the third goes to 1501. The end is read back from the event, so it reflects where the block
    // really came to lie.
    double next = previewBlock->getPositionedEvent()->getVisibleEnd() + 1.0;
    for (auto* item = root.getFirstChildElement()->getNextElement(); item != nullptr; item = item->getNextElement())
    {
        PositionedComponent* block = createDroppedBlock(singleItemDescription(*item), x, y);
        if (block == nullptr)
            continue;
        block->applyDragPosition(next, true, true);
        next = block->getPositionedEvent()->getVisibleEnd() + 1.0;
        previewBlocks.push_back(block);
    }
}

PositionedComponent* ChannelComponent::createDroppedBlock(const juce::String& description, int x, int)
{
    PositionedComponent* block = layout->createBlockFromDescription(description);
    if (block == nullptr)
        return nullptr;
    auto* carrier = dynamic_cast<PositionedComponent*>(getParentComponent());
    block->setMouseDown(true);
    block->setOwner(carrier);
    addAndMakeVisible(block);
    const double start = dropStart(*block, x);
    if (block->getType() != IPositionedComponent::trackItem)
        limitDroppedLength(*block);
    block->bringOwnTypeToFront();
    block->getPositionedEvent()->setStart(start, false, false, true);
    block->updateBounds();
    // itemDragMove measures from this pixel: created at 200 and moved to 230, the drag step is 30.
    dropX = x;
    // recordCreation stands on the left so that it runs for every block; on the right, || would
    // skip it once one creation had been recorded.
    creationsRecorded = recordCreation(*block, carrier) || creationsRecorded;
    return block;
}

double ChannelComponent::dropStart(PositionedComponent& block, int x)
{
    auto* converter = findParentComponentOfClass<ScreenPositionConverter>();
    if (converter == nullptr)
        return 0.0;
    double start = 0.0;
    if (isToolKind(block.getType()))
    {
        converter->toPosition(x, start, true); // relative to the track that carries the tool
        return start;
    }
    // Inside a track the drop counts from the track's start; on lane 1 from the visible start, so
    // that the block appears under the mouse in a scrolled view.
    auto* carrier = dynamic_cast<PositionedComponent*>(getParentComponent());
    if (carrier != nullptr && carrier->getPositionedEvent() != nullptr)
        start = std::floor(carrier->getPositionedEvent()->getVisibleStart());
    else if (carrier == nullptr)
    {
        double visibleEnd = 0.0;
        converter->getVisibleRange(start, visibleEnd);
    }
    // With a base of 5000, an x worth 1000 samples and a timeline scale of 2, the start is 1000 /
    // 2 + 5000 = 5500.
    return converter->pixelsToLength(x) / block.getTimelineScale() + start;
}

void ChannelComponent::limitDroppedLength(PositionedComponent& block)
{
    auto* converter = findParentComponentOfClass<ScreenPositionConverter>();
    PositionedEvent* event = block.getPositionedEvent();
    if (converter == nullptr || event == nullptr)
        return;
    int pixels = 0;
    converter->toPixelRounded(event->getVisibleLength(), pixels, true);
    const int parentWidth = getParentComponent() != nullptr ? getParentWidth() : getWidth();
    // In a lane 600 wide whose parent is 500 wide the limit is 50 pixels: a block of 80 is cut to
    // 50, one of 30 keeps its length.
    const int limit = std::min(getWidth(), parentWidth) / droppedLengthDivisor;
    if (pixels > limit)
        event->setVisibleLength(converter->pixelsToLength(limit));
}

void ChannelComponent::itemDragMove(const SourceDetails& details)
{
    if (previewBlock == nullptr)
        return;
    PositionedEvent* first = previewBlock->getPositionedEvent();
    const double before = first->getVisibleStart();
    // The drag engine moves the first block only and may not grant the full step, so the others
    // follow by the distance it really went; if it stays put, so do they.
    layout->dragStep(previewBlock, details.localPosition.x - dropX, juce::ModifierKeys::currentModifiers);
    const double shift = first->getVisibleStart() - before;
    for (PositionedComponent* block : previewBlocks)
    {
        if (block != previewBlock && shift != 0.0)
            block->applyDragPosition(block->getPositionedEvent()->getVisibleStart() + shift, true, true);
        updateBlockEffect(*block);
    }
}

void ChannelComponent::itemDropped(const SourceDetails&)
{
    // No preview means that the first item gave no block on entry; the user is told at the drop
    // rather than during the drag.
    if (previewBlock == nullptr)
    {
        showMessageBox(juce::translate("missing_or_corupt_audio_file_title"),
                       juce::translate("missing_or_corupt_audio_file_message"));
        return;
    }
    std::vector<PositionedComponent*> kept;
    // discardDroppedBlock frees blocks that previewBlocks still lists, so after this loop only its
    // size may be used until endPreview clears it.
    for (PositionedComponent* block : previewBlocks)
    {
        if (block->canBePlacedHere())
            kept.push_back(block);
        else
            discardDroppedBlock(block);
    }
    auto& undo = *JuceUndoManager::getInstance();
    if (kept.size() != previewBlocks.size() && creationsRecorded)
    {
        // The discarded events are gone: their creations must leave the drop's undo step, which
        // then records the kept blocks' creations only.
        undo.discardLastTransaction();
        for (PositionedComponent* block : kept)
            recordCreation(*block, block->getOwner());
    }
    for (PositionedComponent* block : kept)
        commitDroppedBlock(block);
    // Closes the undo step, so that the next edit does not join the drop.
    if (!kept.empty())
        undo.beginNewTransaction({});
    createdNewMix = false; // a mix made for this drag stays
    endPreview(false);
}

void ChannelComponent::itemDragExit(const SourceDetails&)
{
    if (previewBlock == nullptr)
        return;
    for (PositionedComponent* block : previewBlocks)
        discardDroppedBlock(block);
    // Only the drag's own transaction goes: with nothing recorded the last one is an earlier edit's.
    if (creationsRecorded)
        JuceUndoManager::getInstance()->discardLastTransaction();
    endPreview(true);
}

void ChannelComponent::endPreview(bool undoDrag)
{
    // createdNewMix guards a mix that was there before the drag: one is deleted only if this drag
    // made it.
    if (undoDrag && createdNewMix)
        if (IMixLibraryComponent* mixes = computerMixLibrary())
            mixes->deleteMixes({mixes->getCurrentMixId()});
    createdNewMix = false;
    previewBlock = nullptr;
    previewBlocks.clear();
}

void ChannelComponent::commitDroppedBlock(PositionedComponent* block)
{
    layout->endDrag(block);
    // A track goes in with no lane given; a tool or transition passes this lane, which lies inside
    // its track.
    layout->insertBlockEvent(block, laneNumber == 1 ? nullptr : this);
    block->bringToFront(false);
    block->setSelected(true);
    block->beginEditAction(true);
    layout->refreshLayout();
    block->setMouseDown(false);
}

void ChannelComponent::discardDroppedBlock(PositionedComponent* block)
{
    layout->endDrag(block);
    layout->getBlockSelection().deselect(block); // its drag selected it
    // A twin shows the same event from another place, so it has to go before the event is deleted
    // below.
    if (PositionedComponent* twin = PositionedComponentContainer::getInstance()->findTwin(block))
    {
        if (auto* twinLane = twin->getParentComponent())
            twinLane->removeChildComponent(twin);
        delete twin;
    }
    removeChildComponent(block);
    // The event is deleted after its block, so that the block's destructor can still reach it.
    PositionedEvent* event = block->getPositionedEvent();
    delete block;
    delete event;
    // Measured after the block and its event are gone, so that they no longer count towards the
    // length.
    layout->computeLength();
}

// --- Helpers ---

ChannelComponent* findEnclosingLane(const juce::Component* component)
{
    return findEnclosing<ChannelComponent>(component);
}

PositionedComponent* findEnclosingBlock(const juce::Component* component)
{
    return findEnclosing<PositionedComponent>(component);
}

void updateChildBlocks(juce::Component& lane)
{
    for (PositionedComponent* block : laneBlocks(&lane))
        block->updateBounds();
}
