#pragma once

#include <juce_events/juce_events.h>

// Posted to a channel layout (juce::MessageListener::postMessage) to append a library track at the
// end of the mix; the description names the track as a drag of one item does.
class AddTrackMessage : public juce::Message
{
public:
    explicit AddTrackMessage(const juce::String& trackDescription) : description(trackDescription) {}

    const juce::String description;
};
