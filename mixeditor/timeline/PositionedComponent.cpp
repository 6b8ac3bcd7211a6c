/*
 * Ties a timeline block to its event and turns mouse input into undoable edits. The constructor
 * registers the block, links it with the event in both directions and follows the layout's
 * selection; the destructor undoes this. A press picks a drag mode from where it lands, hands the
 * block or its twin to the layout and records the event's state; the release ends the drag and
 * records the state again if it changed. Event changes come back through eventChanged. The session
 * id outlives the event, so an undo step that re-creates the event can attach it again.
 */
#include "mixeditor/timeline/PositionedComponent.h"

#include "app/lookandfeel/DisabledImageEffect.h"
#include "app/lookandfeel/PopupMenuLookAndFeel.h"
#include "app/lookandfeel/ResourceImages.h"
#include "app/lookandfeel/Shades.h"
#include "app/native/PopupMenuService.h"
#include "app/widgets/AggTextLabel.h"
#include "mixeditor/timeline/LaneBlocks.h"
#include "mixeditor/timeline/PositionedComponentContainer.h"
#include "mixeditor/timeline/ScopedSuspension.h"
#include "mixmodel/editor/ISequencerComponent.h"
#include "mixmodel/events/PositionedEventRegistry.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "mixmodel/undo/MoveAndSizeUndoableAction.h"
#include "mixmodel/undo/UndoEventHelpers.h"

#include <algorithm>

namespace
{
constexpr int menuButtonWidth = 5;
constexpr int menuButtonHeight = 12;
// The menu button sits this far left of the block's right edge, 3 pixels below its top.
constexpr int menuButtonInset = 9;
constexpr int menuButtonY = 3;
constexpr int titleX = 5;
// How far right of the menu button its menu opens.
constexpr int menuOffsetX = 9;
} // namespace

PositionedComponent::PositionedComponent(const juce::String& name, BlockLayout* holdingLayout, PositionedEvent* shown,
                                         juce::Colour blockColour, int kind, bool withMenuButton)
    : juce::Component(name), type(kind), collisionMask(kind), layout(holdingLayout), colour(blockColour)
{
    PositionedComponentContainer::getInstance()->registerComponent(this);
    // The event has to be set before connectToEvent, which listens to the stored event and does
    // nothing without one.
    setPositionedEvent(shown);
    connectToEvent(true);
    if (layout != nullptr)
        selectionConnection =
            layout->connectSelectionChanged([this](const BlockLayout::Selection* s) { onLayoutSelectionChanged(s); });

    titleLabel = std::make_unique<AggTextLabel>();
    titleLabel->setFont(juce::Font(getDefaultFontHeight()));
    titleLabel->setJustificationType(juce::Justification::centredLeft);
    // The label lets clicks through, so a press on the title reaches the block and starts a move.
    titleLabel->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(*titleLabel);

    // The body belongs to the children; the block takes the mouse where hitTest says.
    setInterceptsMouseClicks(false, true);

    if (withMenuButton)
    {
        menuButton = std::make_unique<juce::ImageButton>("menu_button");
        menuButton->setSize(menuButtonWidth, menuButtonHeight);
        menuButton->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        menuButton->setWantsKeyboardFocus(false);
        addClickHandler(menuButton.get(), &PositionedComponent::menuButtonClicked);
        addAndMakeVisible(*menuButton);
    }
    // Runs after the label and the button are made, because it colours both.
    colourHeader();
    // Sizing calls resized(), which uses the label without a check, so the label must exist by
    // now. Inside this constructor it is this class's resized() that runs, not a subclass
    // override.
    setSize(100, 100);
}

PositionedComponent::~PositionedComponent()
{
    letGoOfEvent();
    eventConnection.disconnect();
    selectionConnection.disconnect();
    if (menuButton != nullptr)
        removeButton(menuButton.get());
    menuButton.reset();
    titleLabel.reset();
    // At shutdown the container may be gone before the last blocks; getInstance() would create a
    // new one here.
    if (auto* container = PositionedComponentContainer::getInstanceWithoutCreating())
        container->unregisterComponent(this);
}

// The registry is searched by session id and the result compared as an address, so a pointer that
// may dangle is not followed to find out whether the event still exists.
void PositionedComponent::letGoOfEvent()
{
    if (event == nullptr)
        return;
    // Without the connection the event may have gone unheard: only a live one is touched.
    const bool alive = listening || PositionedEventRegistry::getInstance().findAnyBySessionEventId(sessionId) == event;
    // Twins show the same event and the last one attached holds its pointer. A block that no
    // longer holds it must leave the other's link alone.
    if (alive && event->getAttachedComponent() == this)
        event->setAttachedComponent(nullptr);
}

// Changes the link but not the listener: the connection stays with the earlier event until
// connectToEvent(true) runs, so the two calls belong together, as in reattachToEvent. Setting null
// keeps the last session id.
void PositionedComponent::setPositionedEvent(PositionedEvent* shown)
{
    if (event != shown)
        letGoOfEvent();
    event = shown;
    if (event == nullptr)
        return;
    event->setAttachedComponent(this);
    sessionId = event->getSessionEventId();
}

void PositionedComponent::connectToEvent(bool connect)
{
    // The old connection goes first, so a block has at most one listener however often this is
    // called.
    eventConnection.disconnect();
    listening = connect && event != nullptr;
    if (listening)
        eventConnection = event->addListener(
            [this](PositionedEvent* changed, PositionedEvent::ChangeType change, double oldValue) {
                eventChanged(changed, change, oldValue);
            });
}

void PositionedComponent::setBlockColour(juce::Colour newColour)
{
    colour = newColour;
    menuLookAndFeel.reset();
    colourHeader();
    repaint();
}

void PositionedComponent::paintInColour(juce::Graphics& g, juce::Colour tint)
{
    const juce::Colour own = colour;
    colour = tint;
    // The call is virtual, so a subclass's drawing takes the tint too wherever it reads
    // getBlockColour().
    paint(g);
    colour = own;
}

void PositionedComponent::colourHeader()
{
    titleLabel->setColour(juce::Label::textColourId, darkShadeColour(colour, 1));
    if (menuButton != nullptr)
    {
        const auto arrow = getArrowImage(1);
        const auto overlay = shadeColour(colour, 1);
        // One image and one overlay serve the normal, over and down states, so the arrow looks the
        // same in each. The first flag keeps the button at its fixed size instead of the image's.
        menuButton->setImages(false, true, false, arrow, 1.0f, overlay, arrow, 1.0f, overlay, arrow, 1.0f, overlay);
    }
}

std::vector<PositionedComponent*> PositionedComponent::getCollidingComponents(double start, double end)
{
    auto blocks = laneBlocks(getParentComponent());
    std::erase_if(blocks, [&](PositionedComponent* block) { return !collidesWith(block, start, end); });
    return blocks;
}

ISequencerComponent* PositionedComponent::getSequencerComponent() const
{
    return findParentComponentOfClass<ISequencerComponent>();
}

// Example: a block 300 wide at screen x 150, in a layout reaching from 200 to 400. The title goes
// to 200 - 150 + 5 = 55, which is 5 pixels inside the visible part, and the button to 400 - 150 -
// 9 = 241, which is 9 pixels left of the layout's right edge.
void PositionedComponent::layoutHeader()
{
    int labelX = titleX;
    int buttonX = getWidth() - menuButtonInset;
    if (layout != nullptr)
    {
        const auto layoutBounds = layout->getScreenBounds();
        const int screenX = getScreenX();
        if (screenX < layoutBounds.getX())
            labelX = layoutBounds.getX() - screenX + titleX;
        else if (getX() < 0)
            labelX = titleX - getX();
        if (screenX + getWidth() > layoutBounds.getRight())
            buttonX = layoutBounds.getRight() - screenX - menuButtonInset;
    }
    // Ends 10 pixels before the block's right edge wherever the title starts. For a block 12 wide
    // the width comes to -3, which setBounds takes as 0.
    titleLabel->setBounds(labelX, 0, getWidth() - 10 - labelX, headerHeight - 1);
    if (menuButton != nullptr)
        menuButton->setTopLeftPosition(buttonX, menuButtonY);
}

void PositionedComponent::showPopupMenu(int screenX, int screenY)
{
    juce::PopupMenu menu;
    fillPopupMenu(menu);
    if (menuLookAndFeel == nullptr)
        menuLookAndFeel = std::make_unique<PopupMenuLookAndFeel>(colour);
    menu.setLookAndFeel(menuLookAndFeel.get());
    // Only positive results are passed on, so the items that fillPopupMenu adds need ids from 1
    // up.
    if (const int chosen = showNativePopupMenu(menu, this, screenX, screenY); chosen > 0)
        handlePopupMenuResult(chosen);
}

void PositionedComponent::beginEditAction(bool afterSide)
{
    if (event == nullptr)
        return;
    StatePositionedEventUndoableAction* action = makeEditAction(
        afterSide ? StatePositionedEventUndoableAction::afterEdit : StatePositionedEventUndoableAction::beforeEdit);
    // The state is captured before the action is handed over, since the action may no longer exist
    // when perform returns.
    action->captureState();
    // A refused action (while the manager undoes or redoes, or is disabled) is deleted by it.
    editAction = JuceUndoManager::getInstance()->perform(action, {}, false) ? action : nullptr;
}

StatePositionedEventUndoableAction* PositionedComponent::makeEditAction(int mode)
{
    return new MoveAndSizeUndoableAction(event, mode);
}

void PositionedComponent::endEdit()
{
    // With a second button still held the edit stays open, and a later call can close it. A null
    // action means that no edit was recorded.
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() || editAction == nullptr)
        return;
    auto& undoManager = *JuceUndoManager::getInstance();
    if (!hasChangedSinceEditBegan())
    {
        undoManager.restoreChangedFlag();
    }
    else
    {
        // The after half joins the transaction of the before half, and the new transaction begun
        // afterwards closes the pair, so one undo takes back the whole edit.
        beginEditAction(true);
        editing = false;
        undoManager.beginNewTransaction({});
    }
    // The manager may drop its history at any time: the pointer is not kept past the edit.
    editAction = nullptr;
}

// Asks the before half, so it must run before beginEditAction(true) puts the after half in
// editAction.
bool PositionedComponent::hasChangedSinceEditBegan()
{
    return editAction != nullptr && event != nullptr && !editAction->isUnchanged();
}

void PositionedComponent::restoreEventFromStream(std::iostream& stream, unsigned flags)
{
    // Without an event the stream is left unread.
    if (event == nullptr)
        return;
    {
        // The owner's event stays suspended until eventStateRestored has returned, while the inner
        // scope ends the event's own suspension before that hook runs.
        const ScopedSuspension ownerSuspended(owner != nullptr ? owner->getPositionedEvent() : nullptr);
        {
            const ScopedSuspension suspended(event);
            event->readFromStream(stream, flags);
            prepareAudioEvent(*event);
        }
        eventStateRestored();
    }
}

bool PositionedComponent::needsLayoutChangedAfterEdit(int) const
{
    return true;
}

void PositionedComponent::applySnapshot(PositionedEvent&) {}

// Tests the zones in the same order as getDragMode, so that the cursor shows what a press would
// start. Keep the two in step.
void PositionedComponent::updateMouseCursor(const juce::MouseEvent& e)
{
    if (layout == nullptr || !layout->isEditable())
        return;
    auto wanted = juce::MouseCursor(juce::MouseCursor::NormalCursor);
    if (inRightEdge(e.x))
        wanted = juce::MouseCursor::RightEdgeResizeCursor;
    else if (inLeftEdge(e.x))
        wanted = juce::MouseCursor::LeftEdgeResizeCursor;
    else if (inHeader(e.y))
        wanted = juce::MouseCursor::DraggingHandCursor;
    // Compared with the cursor shown, which kinds and drags may also set.
    if (wanted != getMouseCursor())
        setMouseCursor(wanted);
}

void PositionedComponent::onLayoutSelectionChanged(const BlockLayout::Selection* selection)
{
    setSelected(selection != nullptr && selection->isSelected(this));
    // Runs at each change of the layout's selection, even when this block's state stays the same,
    // so overrides must bear repeated calls.
    selectedStateChanged(selected);
}

void PositionedComponent::setSelected(bool isSelected)
{
    if (selected == isSelected)
        return;
    selected = isSelected;
    repaint();
}

void PositionedComponent::selectedStateChanged(bool) {}

void PositionedComponent::eventChanged(PositionedEvent*, PositionedEvent::ChangeType change, double)
{
    if (change == PositionedEvent::Deleted)
    {
        // The session id is kept, which lets reattachToEvent find the event if undo creates it
        // again.
        eventConnection.disconnect();
        listening = false;
        event = nullptr; // it is being destroyed: its view pointer no longer matters
        return;
    }
    updateBounds();
}

// The base does not move the block; it only places the header again. Kinds that follow their
// event's position override this.
void PositionedComponent::updateBounds()
{
    if (dragMode == selectedTrackDrag)
        resized();
    // Comes last because resized() puts the title and button at their unscrolled places, which
    // this corrects for the visible part.
    layoutHeader();
}

GridLines& PositionedComponent::getAttachedList()
{
    return attachedList;
}

void PositionedComponent::bringToFrontIfType(int kind)
{
    if (kind == type)
        toFront(false);
}

void PositionedComponent::bringOwnTypeToFront()
{
    bringToFrontIfType(type);
}

void PositionedComponent::fillPopupMenu(juce::PopupMenu&) {}

void PositionedComponent::menuButtonClicked(juce::Button* button)
{
    const auto at = button->getScreenPosition();
    showPopupMenu(at.x + menuOffsetX, at.y);
}

void PositionedComponent::handlePopupMenuResult(int) {}

// When both flags are set, move wins. abutTo also goes through here, so an override changes that
// placement too.
void PositionedComponent::applyDragPosition(double position, bool move, bool trimStart)
{
    if (event == nullptr)
        return;
    if (move)
        event->setStart(position, false, false, true);
    else if (trimStart)
        event->setStart(position, true, true, true);
    else
        event->setEnd(position);
}

void PositionedComponent::dragStarted() {}
void PositionedComponent::dragFinished() {}
void PositionedComponent::aboutToDetach() {}
void PositionedComponent::attachedToTrack() {}
void PositionedComponent::eventStateRestored() {}
void PositionedComponent::notifyChildrenOfUndo() {}

// In the base, event time and timeline time are the same. A kind with its own time scale has to
// override this, timelineToEvent and getTimelineScale together.
double PositionedComponent::eventToTimeline(double x)
{
    return x;
}

double PositionedComponent::timelineToEvent(double x)
{
    return x;
}

double PositionedComponent::getTimelineScale()
{
    return 1.0;
}

// Compares the events alone: unlike collidesWith, it takes no account of kinds or collision masks.
bool PositionedComponent::overlapsComponent(PositionedComponent* other)
{
    return event != nullptr && other != nullptr && other->event != nullptr && event->overlaps(*other->event);
}

void PositionedComponent::detachFromLane()
{
    detached = true;
    // Called while the block still has its parent, so the hook can reach the lane.
    aboutToDetach();
    if (auto* lane = getParentComponent())
        lane->removeChildComponent(this);
}

bool PositionedComponent::isMouseDown()
{
    return pressed;
}

void PositionedComponent::setMouseDown(bool isDown)
{
    pressed = isDown;
}

// The lane rises among its siblings first, then the blocks within it. toFront(false) raises
// without taking the keyboard focus.
void PositionedComponent::bringToFront(bool)
{
    auto* lane = getParentComponent();
    if (lane != nullptr)
        lane->toFront(false);
    if (type == trackItem)
    {
        toFront(false);
        return;
    }
    // Each matching block is raised in turn, so they keep the order of the list among themselves
    // and the last ends on top.
    for (auto* block : laneBlocks(lane))
        block->bringToFrontIfType(type);
    if (layout != nullptr)
        layout->emitTypeBroughtToFront(type);
}

void PositionedComponent::setBlockEffect(juce::ImageEffectFilter* filter)
{
    setComponentEffect(filter);
}

bool PositionedComponent::collidesWith(PositionedComponent* other, double start, double end)
{
    if (other == nullptr || other == this)
        return false;
    // It is enough that one mask names the other's kind. Say this block is kind 4 with mask 12 and
    // the other kind 8 with mask 8: 8 & 4 is 0, but 8 & 12 is 8, so they clash. A mask starts as
    // the block's own kind, so blocks of one kind clash.
    const bool kindsClash = (other->collisionMask & type) != 0 || (other->type & collisionMask) != 0;
    return kindsClash && other->overlapsRange(start, end, this);
}

// True exactly when getCollidingComponents would be empty for the same range, but stops at the
// first clash.
bool PositionedComponent::canBePlacedAt(double start, double end)
{
    const auto blocks = laneBlocks(getParentComponent());
    return std::none_of(blocks.begin(), blocks.end(),
                        [&](PositionedComponent* block) { return collidesWith(block, start, end); });
}

bool PositionedComponent::overlapsRange(double start, double end, PositionedComponent*)
{
    // Both comparisons are strict, so ranges that merely touch do not overlap: an event from 100
    // to 200 is clear of a range from 200 to 300.
    return event != nullptr && event->getVisibleStart() < end && event->getVisibleEnd() > start;
}

std::pair<double, double> PositionedComponent::getOverlap(double start, double end, PositionedComponent* other)
{
    if (!overlapsRange(start, end, other))
        return {0.0, 0.0};
    // An event from 100 to 200 and a range from 150 to 300 give (150, 200). The event is used
    // unchecked, so an override of overlapsRange must keep returning false without one.
    return {std::max(start, event->getVisibleStart()), std::min(end, event->getVisibleEnd())};
}

bool PositionedComponent::canBePlacedHere()
{
    return event != nullptr && canBePlacedAt(event->getVisibleStart(), event->getVisibleEnd());
}

// Trims one edge instead of shifting the block. Next to a neighbour visible from 1000 to 2000, the
// start goes to 2001 (after) or the end to 999.
void PositionedComponent::abutTo(PositionedComponent* other, bool after)
{
    auto* neighbour = other != nullptr ? other->event : nullptr;
    if (neighbour == nullptr)
        return;
    if (after)
        applyDragPosition(neighbour->getVisibleEnd() + 1.0, false, true);
    else
        applyDragPosition(neighbour->getVisibleStart() - 1.0, false, false);
}

// Letting go only cuts the connection; the event pointer and session id stay. Attaching may find a
// different object under the same id, or none, which leaves the block without an event.
void PositionedComponent::reattachToEvent(bool attach)
{
    if (!attach)
    {
        connectToEvent(false);
        return;
    }
    setPositionedEvent(PositionedEventRegistry::getInstance().findAnyBySessionEventId(sessionId));
    connectToEvent(true);
}

int PositionedComponent::getDragMode(const juce::MouseEvent& e)
{
    // Cues and markers move from any point and have no edges to drag.
    if (type == cueItem || type == markerItem)
        return moveDrag;
    // The right edge wins where the zones meet: in a block 10 wide, x = 5 lies in both and resizes
    // the end.
    if (inRightEdge(e.x))
        return rightEdgeDrag;
    if (inLeftEdge(e.x))
        return leftEdgeDrag;
    if (inHeader(e.y))
        return moveDrag;
    if (selected && type == trackItem)
        return selectedTrackDrag;
    return bodyDrag;
}

PositionedComponent* PositionedComponent::findDragBlock()
{
    if (getParentComponent() != nullptr)
        return this;
    auto* twin = PositionedComponentContainer::getInstance()->findTwin(this);
    return twin != nullptr && twin->getParentComponent() != nullptr ? twin : nullptr;
}

void PositionedComponent::mouseMove(const juce::MouseEvent& e)
{
    updateMouseCursor(e);
}

void PositionedComponent::mouseEnter(const juce::MouseEvent& e)
{
    updateMouseCursor(e);
}

void PositionedComponent::mouseDown(const juce::MouseEvent& e)
{
    if (auto* sequencer = getSequencerComponent())
        sequencer->setHoldScroll(true);
    if (e.mods.isRightButtonDown())
        return; // the menu opens at the release
    // Set before beginDrag so that the layout can read it through currentDragMode().
    dragMode = getDragMode(e);
    bringToFront(true);
    pressed = true;
    if (auto* block = findDragBlock(); block != nullptr && layout != nullptr)
        layout->beginDrag(block, e.mods);
    // beginDrag may have run a modal loop in which the button went up.
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
    {
        editing = true;
        // Taken before the first dragStep, so the before half does not contain the steps of the
        // drag.
        beginEditAction(false);
    }
}

void PositionedComponent::mouseDrag(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || dragMode == idle || layout == nullptr)
        return;
    if (auto* block = findDragBlock())
        layout->dragStep(block, e.getDistanceFromDragStartX(), e.mods);
}

void PositionedComponent::mouseUp(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        showPopupMenu(e.getScreenX(), e.getScreenY());
        return;
    }
    if (dragMode == idle)
        return;
    if (auto* block = findDragBlock(); block != nullptr && layout != nullptr)
        layout->endDrag(block);
    // The drag's end, this hook and the layout refresh all come before endEdit, so whatever they
    // change in the event is part of the after half.
    dragFinished();
    if (layout != nullptr)
        layout->refreshLayout();
    // Not idle: that mode holds from construction until the first press. Leaving selectedTrackDrag
    // also stops updateBounds from calling resized().
    dragMode = bodyDrag;
    endEdit();
    pressed = false;
}

void PositionedComponent::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown() && inHeader(e.y))
        toBack();
}

// Since the block itself intercepts no clicks, the base test is true only over a child. The rest
// adds the edges and header; elsewhere the mouse passes to what lies beneath.
bool PositionedComponent::hitTest(int x, int y)
{
    return juce::Component::hitTest(x, y) || inLeftEdge(x) || inRightEdge(x) || inHeader(y);
}

void PositionedComponent::enablementChanged()
{
    setBlockEffect(isEnabled() ? nullptr : &disabledImageEffect);
    repaint();
}

void PositionedComponent::paint(juce::Graphics& g)
{
    const auto clip = g.getClipBounds();
    // Only the clip's width is filled. The gradient runs straight down, so a partial repaint
    // matches its surroundings. The band covers rows 0 to 15 and the line is row 16.
    const auto band = juce::Rectangle<int>(clip.getX(), 0, clip.getWidth(), headerHeight - 1);
    const int lineY = headerHeight - 1;
    if (selected)
        g.setColour(colour);
    else
        g.setGradientFill(juce::ColourGradient(colour, 0.0f, 0.0f, darkShadeColour(colour, 0), 0.0f,
                                               static_cast<float>(lineY), false));
    g.fillRect(band);
    g.setColour(darkShadeColour(colour, 1));
    g.drawHorizontalLine(lineY, static_cast<float>(band.getX()), static_cast<float>(band.getRight()));
}

void PositionedComponent::paintOverChildren(juce::Graphics& g)
{
    const auto edge = selected ? colour.brighter(0.7f) : colour;
    const auto height = static_cast<float>(getHeight());
    g.setColour(edge);
    g.drawVerticalLine(0, 0.0f, height);
    g.setColour(edge.darker(0.2f));
    g.drawVerticalLine(getWidth() - 1, 0.0f, height);
}

void PositionedComponent::resized()
{
    if (menuButton != nullptr)
        menuButton->setTopLeftPosition(getWidth() - menuButtonInset, menuButtonY);
    // The same width as in layoutHeader for a title at 5: 10 free on the right plus the 5 on the
    // left.
    titleLabel->setBounds(titleX, 0, getWidth() - 15, headerHeight - 1);
}

bool compareBlockStarts(const PositionedComponent* a, const PositionedComponent* b)
{
    auto* first = a->getPositionedEvent();
    auto* second = b->getPositionedEvent();
    return first != nullptr && second != nullptr && first->getVisibleStart() < second->getVisibleStart();
}
