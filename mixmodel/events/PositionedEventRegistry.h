#pragma once

#include <juce_core/juce_core.h>

#include <mutex>
#include <vector>

class PositionedEvent;

// The process-wide list of live events that have a session identifier, in registration order, by
// which undo steps and the clipboard find an event again. It does not own the events: an event
// enters when its identifier is first read, set or archived, and leaves in its destructor. Safe
// from any thread: documents are loaded and copied in the background.
class PositionedEventRegistry
{
public:
    static PositionedEventRegistry& getInstance();

    // 128 random bits as 32 lowercase hexadecimal digits.
    juce::String newSessionEventId() const;
    // Appends the event unless it is already listed.
    void add(PositionedEvent* event);
    // Erases the event; the others keep their order.
    void remove(PositionedEvent* event);
    // The first event with the identifier that a timeline item shows, or null.
    PositionedEvent* findBySessionEventId(const juce::String& id);
    // The first event with the identifier, shown or not, or null.
    PositionedEvent* findAnyBySessionEventId(const juce::String& id);

private:
    PositionedEvent* find(const juce::String& id, bool shownOnly);

    // Recursive: reading an event's identifier during a search may register it.
    std::recursive_mutex lock;
    std::vector<PositionedEvent*> events;
};
