#pragma once

#include <juce_core/juce_core.h>

namespace tl
{
// Where the track import learns a file's volume: the disc id of the volume holding path and the
// location to store with it (an empty disc id stores the full path instead).
class DiscIdInterface
{
public:
    virtual ~DiscIdInterface() = default;
    virtual void getDiscIdAndLocation(juce::String& discId, const juce::String& path, juce::String& location) = 0;
};
} // namespace tl
