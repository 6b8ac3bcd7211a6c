/*
 * Dispatches JUCE messages in 5 ms turns, testing done() before each turn and once more for the
 * result.
 */
#include "tests/support/MessageLoop.h"

#include <juce_events/juce_events.h>

bool runMessagesUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!done() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    return done();
}
