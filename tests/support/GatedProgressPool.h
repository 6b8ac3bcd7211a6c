#pragma once

#include "tests/support/RecordingProgressPool.h"

#include <juce_core/juce_core.h>

// A panel that holds the synchronisation thread inside the update with the gate's text until released.
class GatedProgressPool : public RecordingProgressPool
{
public:
    juce::String gate;
    juce::WaitableEvent reached, released;

    void updateProgressTab(int id, double value, ProgressTextProvider provider) override
    {
        const auto text = provider ? provider() : juce::String();
        RecordingProgressPool::updateProgressTab(id, value, [text] { return text; });
        if (text == gate)
        {
            reached.signal();
            released.wait(20000);
        }
    }
};
