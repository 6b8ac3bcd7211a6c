#pragma once

#include "foundation/signals/ScopedConnection.h"
#include "foundation/signals/Signal.h"

#include <boost/function.hpp>

#include <juce_events/juce_events.h>

// A member that runs one fixed callback on the message thread after its owner calls
// triggerAsyncUpdate(); triggers before it runs collapse into one call. Destroying it cancels a
// pending call.
class AsyncUpdaterHandler : public juce::AsyncUpdater
{
public:
    explicit AsyncUpdaterHandler(boost::function<void()> callback);
    ~AsyncUpdaterHandler() override;

private:
    void handleAsyncUpdate() override;

    lite::signals::Signal<void()> updated;
    lite::signals::ScopedConnection connection; // declared after the signal: disconnects first
};
