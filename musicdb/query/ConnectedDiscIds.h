#pragma once

#include <juce_core/juce_core.h>

// The disc ids of the volumes mounted now; the disc-id dictionary answers it in the program.
class IConnectedDiscIds
{
public:
    virtual ~IConnectedDiscIds() = default;
    virtual juce::StringArray getConnectedDiscIds() const = 0;
};
