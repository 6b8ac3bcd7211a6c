/*
 * Keeps plain pointers to events and searches them by identifier for the whole process. Adding,
 * removing and searching take the same lock, and the two public searches differ in one flag passed
 * to find. A search walks from the oldest entry, so the earliest match wins when several events
 * share an identifier.
 */
#include "mixmodel/events/PositionedEventRegistry.h"

#include "mixmodel/events/PositionedEvent.h"

#include <algorithm>

PositionedEventRegistry& PositionedEventRegistry::getInstance()
{
    static PositionedEventRegistry registry;
    return registry;
}

juce::String PositionedEventRegistry::newSessionEventId() const
{
    return juce::Uuid().toString().toLowerCase();
}

void PositionedEventRegistry::add(PositionedEvent* event)
{
    const std::lock_guard guard(lock);
    if (std::find(events.begin(), events.end(), event) == events.end())
        events.push_back(event);
}

void PositionedEventRegistry::remove(PositionedEvent* event)
{
    const std::lock_guard guard(lock);
    if (const auto found = std::find(events.begin(), events.end(), event); found != events.end())
        events.erase(found);
}

PositionedEvent* PositionedEventRegistry::findBySessionEventId(const juce::String& id)
{
    return find(id, true);
}

PositionedEvent* PositionedEventRegistry::findAnyBySessionEventId(const juce::String& id)
{
    return find(id, false);
}

PositionedEvent* PositionedEventRegistry::find(const juce::String& id, bool shownOnly)
{
    const std::lock_guard guard(lock);
    // By index: an event listed with an empty identifier gets one (and is not appended again).
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        PositionedEvent* event = events[i];
        // The component test comes first, so a search for shown events does not ask a hidden one
        // for its identifier, which could create and register one.
        if ((!shownOnly || event->getAttachedComponent() != nullptr) && event->getSessionEventId() == id)
            return event;
    }
    return nullptr;
}
