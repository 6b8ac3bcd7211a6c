/*
 * Swaps one tool block among several effect wrappers and keeps the idle ones lined up with the one
 * in use. A menu choice goes through switchAlternativeUndoable, which brackets switchToAlternative
 * with two edit calls; the switch copies the extent, detaches from the old event, exchanges the
 * processes in the clip under the document lock and attaches to the new event. currentIndex holds
 * the slot of the block's event in the list. That slot lets reattachToEvent replace a pointer
 * after the event object changed, and tells the destructor which entry is already gone.
 */
#include "mixeditor/tools/AlternativeEffectToolComponent.h"

#include "mixeditor/blocks/TrackComponent.h"
#include "mixeditor/timeline/ChannelLayoutComponent.h"
#include "mixeditor/tools/SessionIdStack.h"
#include "mixmodel/automation/AutomatedAudioProcess.h"
#include "mixmodel/clip/AudioClip.h"
#include "mixmodel/document/MixDocument.h"
#include "mixmodel/undo/JuceUndoManager.h"
#include "mixmodel/undo/MultiPositionedEventMoveAndSizeUndoableAction.h"

#include <algorithm>
#include <mutex>

void copyEventExtent(PositionedEvent& destination, PositionedEvent& source)
{
    destination.setLength(source.getVisibleLength());
    destination.setStart(source.getStart(), false, false, false);
}

AlternativeEffectToolComponent::AlternativeEffectToolComponent(const juce::String& name,
                                                               ChannelLayoutComponent* layout, PositionedEvent* event,
                                                               juce::Colour colour, int type)
    : ToolComponent(name, layout, event, colour, type, true)
{
    // The first wrapper takes slot 0, which agrees with currentIndex's initial 0. With no
    // automated process the list starts empty.
    if (AutomatedAudioProcess* wrapper = getAutomatedProcess())
    {
        resetParameterChoice();
        updateTitle();
        alternatives.push_back(wrapper);
    }
}

// The ids are read before the loop below frees their wrappers, and are pushed only while there is
// an event to key them by. With three entries, currentIndex 1 and no event, entries 0 and 2 are
// deleted and entry 1 is left alone.
AlternativeEffectToolComponent::~AlternativeEffectToolComponent()
{
    removeEnvelopeEditors(); // they point into the alternatives
    PositionedEvent* event = getPositionedEvent();
    if (event != nullptr)
    {
        std::vector<juce::String> ids;
        for (AutomatedAudioProcess* alternative : alternatives)
            ids.push_back(alternative->getSessionEventId());
        SessionIdStack::getInstance().push(event->getSessionEventId(), std::move(ids));
    }
    // Without an event (it was deleted first) the entry at currentIndex is the one that was deleted.
    for (std::size_t i = 0; i < alternatives.size(); ++i)
        if (alternatives[i] != event && (event != nullptr || static_cast<int>(i) != currentIndex))
            delete alternatives[i];
}

vexolin::audioengine::AudioProcess* AlternativeEffectToolComponent::wrappedProcessOf(AutomatedAudioProcess* alternative)
{
    vexolin::audioengine::AudioProcess* wrapped = nullptr;
    return alternative != nullptr && alternative->getProcess(0, &wrapped) ? wrapped : nullptr;
}

AutomatedAudioProcess* AlternativeEffectToolComponent::getAlternative(int index)
{
    return index >= 0 && index < static_cast<int>(alternatives.size()) ? alternatives[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

// Searches by pointer, so an event that is not in the list gives -1.
int AlternativeEffectToolComponent::getAlternativeIndex()
{
    const auto found = std::find(alternatives.begin(), alternatives.end(), getPositionedEvent());
    return found == alternatives.end() ? -1 : static_cast<int>(found - alternatives.begin());
}

void AlternativeEffectToolComponent::rebuildEnvelopes()
{
    removeEnvelopeEditors();
    // The value returned for one alternative is passed on to the next, so the ids run on across
    // the list instead of restarting at 1.
    int nextMenuId = 1;
    for (AutomatedAudioProcess* alternative : alternatives)
        nextMenuId = addEnvelopeEditors(*alternative, nextMenuId);
}

void AlternativeEffectToolComponent::switchToAlternative(AutomatedAudioProcess* alternative)
{
    PositionedEvent* event = getPositionedEvent();
    if (alternative == nullptr || alternative == event || event == nullptr)
        return;
    copyEventExtent(*alternative, *event);
    // Detaching comes first, while the block still holds the old event; attaching waits until
    // setPositionedEvent has installed the new one.
    connectToEvent(false);
    {
        // Readers of the document (a save, a background copy) never see a half-done exchange.
        ChannelLayoutComponent* layout = getChannelLayout();
        // Starts without a mutex, so a block with no layout or document takes the same path
        // unlocked. The lock ends with this scope, before the block attaches to its new event.
        std::unique_lock<std::recursive_mutex> documentLock;
        if (layout != nullptr && layout->getDocument() != nullptr)
            documentLock = std::unique_lock(layout->getDocument()->getLock());
        TrackComponent* track = findTrackComponent();
        if (AudioClip* clip = track != nullptr ? track->getClip() : nullptr)
        {
            clip->removeProcess(dynamic_cast<AutomatedAudioProcess*>(event), false);
            clip->addProcess(alternative);
        }
    }
    setPositionedEvent(alternative);
    connectToEvent(true);
    // Looked up after the event was set, because the search goes by the block's event.
    currentIndex = getAlternativeIndex();
    updateBounds();
}

void AlternativeEffectToolComponent::switchAlternativeUndoable(AutomatedAudioProcess* alternative)
{
    if (alternative == nullptr || alternative == getPositionedEvent())
        return;
    beginEditAction(false);
    switchToAlternative(alternative);
    beginEditAction(true);
    // Ends the step here, so that the next edit is undone on its own.
    JuceUndoManager::getInstance()->beginNewTransaction({});
}

// Needs a live event, since its extent is copied to the others before they join the action. The
// event is added from the list as well; just the copy onto itself is skipped.
StatePositionedEventUndoableAction* AlternativeEffectToolComponent::makeEditAction(int mode)
{
    PositionedEvent* event = getPositionedEvent();
    auto* action = new MultiPositionedEventMoveAndSizeUndoableAction(event, mode, false);
    for (AutomatedAudioProcess* alternative : alternatives)
    {
        if (alternative != event)
            copyEventExtent(*alternative, *event);
        action->addEvent(alternative);
    }
    return action;
}

// The two fixed ids are tested first, or the alternatives' range would swallow them. After that,
// id 1 means entry 0 and id 100 entry 99, while 101 to 1000 are passed on unchanged.
void AlternativeEffectToolComponent::handlePopupMenuResult(int id)
{
    // Mute and push-to-back keep their ids in every tool menu, inside the alternatives' range.
    if (id == pushToBackItem)
    {
        pushToBack();
    }
    else if (id == muteItem)
    {
        auto* event = dynamic_cast<vexolin::audioengine::AudioProcess*>(getPositionedEvent());
        if (event == nullptr)
            return;
        // The current event decides the new state for the whole list, so the mute survives a later
        // switch and entries that differed end up equal.
        const bool mute = !event->isBypassed();
        for (AutomatedAudioProcess* alternative : alternatives)
        {
            alternative->setBypassed(mute);
            if (auto* wrapped = wrappedProcessOf(alternative))
                wrapped->setBypassed(mute);
        }
        repaint();
    }
    else if (id >= 1 && id <= lastAlternativeItem)
    {
        // An id beyond the list yields null and the ticked item yields the current event; both
        // return before an undo step is begun.
        switchAlternativeUndoable(getAlternative(id - 1));
        selectEnvelope(getCurrentEnvelope());
        updateTitle();
    }
    else if (id > lastAlternativeItem && id <= lastParameterItem)
    {
        selectParameterByIndex(id);
    }
}

// The cast alone would accept a filter block for an FX block, as both derive from this class; the
// type comparison separates them.
std::vector<AlternativeEffectToolComponent*> AlternativeEffectToolComponent::getOverlappingBlocksOfKind()
{
    std::vector<AlternativeEffectToolComponent*> found;
    for (ToolComponent* tool : getOverlappingToolBlocks())
        if (auto* same = dynamic_cast<AlternativeEffectToolComponent*>(tool); same != nullptr && same->getType() == getType())
            found.push_back(same);
    return found;
}

void AlternativeEffectToolComponent::reattachToEvent(bool attach)
{
    PositionedComponent::reattachToEvent(attach);
    if (!attach)
        return;
    // The event may now be a different object, so the current slot takes the new pointer. This has
    // to precede eventStateRestored, which rebinds the editors from the list.
    auto* event = dynamic_cast<AutomatedAudioProcess*>(getPositionedEvent());
    if (event != nullptr && currentIndex >= 0 && currentIndex < static_cast<int>(alternatives.size()))
        alternatives[static_cast<std::size_t>(currentIndex)] = event;
    eventStateRestored();
}

void AlternativeEffectToolComponent::eventStateRestored()
{
    rebindEnvelopeEditors(alternatives);
}

void AlternativeEffectToolComponent::attachedToTrack()
{
    updateTitle();
}
