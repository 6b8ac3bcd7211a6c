#pragma once

#include "foundation/dialogs/ProgressPoolInterface.h"

#include <juce_events/juce_events.h>

// What jobs on any thread post to the progress strip; handled in posting order on the message
// thread, so a tab's creation and cancel callback arrive before its updates and its removal.

struct AddProgressTabMessage : juce::Message
{
    explicit AddProgressTabMessage(int tabId) : id(tabId) {}
    const int id;
};

// A negative value keeps the value; a provider with an empty text keeps the text.
struct UpdateProgressBarMessage : juce::Message
{
    UpdateProgressBarMessage(int tabId, double newValue, ProgressTextProvider textProvider)
        : id(tabId), value(newValue), provider(std::move(textProvider))
    {
    }
    const int id;
    const double value;
    const ProgressTextProvider provider;
};

struct SetCancelCallbackMessage : juce::Message
{
    SetCancelCallbackMessage(int tabId, boost::function<void()> cancel) : id(tabId), callback(std::move(cancel)) {}
    const int id;
    const boost::function<void()> callback;
};

// The tab goes once 2 seconds have passed since requestTime.
struct RemoveProgressBarMessage : juce::Message
{
    RemoveProgressBarMessage(int tabId, juce::Time requested) : id(tabId), requestTime(requested) {}
    const int id;
    const juce::Time requestTime;
};
