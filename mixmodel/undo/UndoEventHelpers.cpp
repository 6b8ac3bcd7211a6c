/*
 * Connects undo steps to the live mix: finding events by identifier, turning their state into
 * bytes and back, and adding or removing them through the channel layout. To re-create an event, a
 * caller makes it with createByTypeName(), fills it with restoreEventState() and passes it to
 * insertEvent(). A missing layout leads to a false result or a direct restore, while an unknown
 * identifier throws UndoRedoException.
 */
#include "mixmodel/undo/UndoEventHelpers.h"

#include "audioengine/graph/AudioProcess.h"
#include "audioengine/graph/EngineGlobals.h"
#include "foundation/holders/VantrelleHolder.h"
#include "mixmodel/editor/IChannelLayoutComponent.h"
#include "mixmodel/editor/ISequencerComponent.h"
#include "mixmodel/editor/IToolComponent.h"
#include "mixmodel/events/PositionedEvent.h"
#include "mixmodel/events/PositionedEventRegistry.h"
#include "mixmodel/events/XMLConstructorFactory.h"
#include "mixmodel/undo/UndoRedoException.h"

#include <sstream>

IChannelLayoutComponent* findMixLayout()
{
    auto* sequencer = VantrelleHolder::getMixSequencerComponent();
    return sequencer != nullptr ? sequencer->getChannelLayout() : nullptr;
}

PositionedEvent* findEvent(const juce::String& id)
{
    auto& registry = PositionedEventRegistry::getInstance();
    if (auto* shown = registry.findBySessionEventId(id))
        return shown;
    if (auto* any = registry.findAnyBySessionEventId(id))
        return any;
    throw UndoRedoException();
}

std::string writeEventState(PositionedEvent& event, unsigned flags)
{
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    event.writeToStream(stream, flags);
    return stream.str();
}

void restoreEventState(PositionedEvent& event, const std::string& state, unsigned flags, bool newId)
{
    std::stringstream stream(state, std::ios::in | std::ios::out | std::ios::binary);
    auto* layout = findMixLayout();
    // An event that has an item in the layout is restored through that item, and newId is ignored
    // on that path. Other events read the stream themselves.
    if (auto* item = layout != nullptr ? layout->findComponentForEvent(event) : nullptr)
    {
        item->restoreEventFromStream(stream, flags);
        return;
    }
    event.readFromStream(stream, flags);
    if (newId)
        event.assignNewSessionEventId();
}

std::unique_ptr<PositionedEvent> createByTypeName(const juce::String& typeName)
{
    std::unique_ptr<XMLConstructorInterface> created(XMLConstructorFactory::getInstance().create(typeName));
    std::unique_ptr<PositionedEvent> event(dynamic_cast<PositionedEvent*>(created.get()));
    if (event != nullptr)
    {
        // Both pointers hold the same object here, so one must let go or it would be deleted
        // twice. When the cast fails, created still frees the object.
        created.release();
        event->assignNewSessionEventId();
    }
    return event;
}

void prepareAudioEvent(PositionedEvent& event)
{
    if (auto* process = dynamic_cast<vexolin::audioengine::AudioProcess*>(&event))
        process->prepare(vexolin::audioengine::getEngineBlockSize(), true);
}

bool insertEvent(PositionedEvent& event, const juce::String& parentId)
{
    prepareAudioEvent(event);
    // An empty identifier means no parent; one that cannot be found throws before the layout is
    // asked.
    PositionedEvent* parent = parentId.isNotEmpty() ? findEvent(parentId) : nullptr;
    auto* layout = findMixLayout();
    return layout != nullptr && layout->addComponentForEvent(&event, parent);
}

bool removeEventFromLayout(PositionedEvent* event, bool flag)
{
    auto* layout = findMixLayout();
    IPositionedComponent* item = event != nullptr ? event->getAttachedComponent() : nullptr;
    if (item == nullptr || layout == nullptr)
        return false;
    // Asked before the removal, after which the item is no longer touched.
    const bool announce = item->needsLayoutChangedAfterEdit(2);
    const bool removed = layout->removeComponent(item, flag);
    if (announce)
        layout->sendLayoutChanged();
    return removed;
}

IPositionedComponent* findParentTrackComponent(IPositionedComponent* item)
{
    // A dynamic_cast of null gives null, so callers may pass the item of an event that has no
    // block.
    auto* tool = dynamic_cast<IToolComponent*>(item);
    return tool != nullptr ? tool->getTrackComponent() : nullptr;
}
