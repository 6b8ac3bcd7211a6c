#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The copies of mixes between the libraries as the mix views start them (the device library holder).
// Message thread.
class IMixCopy
{
public:
    virtual ~IMixCopy() = default;

    // Copies the device mixes to the computer (an empty list too: the holder decides what that means).
    virtual void copyMixesToComputer(const std::vector<juce::int64>& mixIds) = 0;
    // Copies the computer mixes and the computer tracks they use to the device.
    virtual void copyMixesToDevice(const std::vector<juce::int64>& mixIds, const std::vector<juce::int64>& trackIds) = 0;
};
