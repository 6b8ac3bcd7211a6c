#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Runs the JUCE message loop on the calling thread (the message thread) in short turns until done()
// holds or timeoutMs passed; returns done(). A test that only lets queued messages run passes a
// done() that never holds.
inline bool runMessagesUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!done() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    return done();
}
