#pragma once

#include <juce_core/juce_core.h>

namespace osal
{
// When the file or folder was created: its birth time where the file system records one, else its
// last status change. The epoch (a null time) when it cannot be read.
juce::Time fileCreationTime(const juce::File& file);
} // namespace osal
