#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The number n of a name written prefix + n + suffix (decimal digits only, fitting 32 bits); none
// for any other name. Names made by the new-mix and new-case dialogs look like "Mix 7".
std::optional<unsigned> parseNameNumber(const juce::String& name, const juce::String& prefix,
                                        const juce::String& suffix);

// The largest number among the names written prefix + n + suffix; 0 when none is.
unsigned largestNameNumber(const juce::StringArray& names, const juce::String& prefix, const juce::String& suffix);
