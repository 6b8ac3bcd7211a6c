/*
 * Holds the ids of alternatives in one map for the whole process, from the push until a matching
 * take or a clear.
 */
#include "mixeditor/tools/SessionIdStack.h"

SessionIdStack& SessionIdStack::getInstance()
{
    static SessionIdStack stack;
    return stack;
}

void SessionIdStack::push(const juce::String& eventId, std::vector<juce::String> alternativeIds)
{
    // A second push for the same event replaces the earlier list.
    idsByEvent[eventId] = std::move(alternativeIds);
}

std::vector<juce::String> SessionIdStack::take(const juce::String& eventId, std::size_t count)
{
    const auto found = idsByEvent.find(eventId);
    // A different count means the ids could not be paired one to one with the alternatives.
    if (found == idsByEvent.end() || found->second.size() != count)
        return {};
    std::vector<juce::String> ids = std::move(found->second);
    idsByEvent.erase(found);
    return ids;
}

void SessionIdStack::clear()
{
    idsByEvent.clear();
}
