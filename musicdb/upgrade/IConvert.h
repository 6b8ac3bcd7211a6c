#pragma once

#include <juce_core/juce_core.h>

namespace tl
{
// Where the schema upgrade reports its progress; called on the upgrading thread. Each step reports
// (0, 1, its title, "Initializing") first and (1, 1, its title, "Finalizing") last.
class IConvert
{
public:
    virtual void progress(int current, int total, const juce::String& title, const juce::String& text) = 0;
    virtual ~IConvert() = default;
};
} // namespace tl
