#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

// The session ids of the alternatives of destroyed filter and FX blocks, kept so that a block rebuilt
// by undo or redo gives its alternatives their former ids (the ids undo steps find events by). The
// ids are kept under the session id of the destroyed block's event, and only a block rebuilt for that
// same event takes them: an unrelated block must never take an id that a live event still carries.
// Message thread only.
class SessionIdStack
{
public:
    static SessionIdStack& getInstance();

    // Keeps the alternatives' ids (in list order) under the id of the block's event.
    void push(const juce::String& eventId, std::vector<juce::String> alternativeIds);
    // The ids kept under the event's id when there are exactly `count` of them, which are then
    // forgotten; else empty, and whatever is kept stays.
    std::vector<juce::String> take(const juce::String& eventId, std::size_t count);
    // Called when a layout installs a document: no id of the previous document may come back.
    void clear();

private:
    std::map<juce::String, std::vector<juce::String>> idsByEvent;
};
