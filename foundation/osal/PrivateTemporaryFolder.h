#pragma once

#include <juce_core/juce_core.h>

// Folders below the system's temporary folder that only their owner may enter (mode 0700), for files
// that must not lie under a predictable name where another local user could plant or swap them.
namespace osal
{
// A new folder "<prefix>XXXXXX" made by mkdtemp; an empty File when none could be made.
juce::File createPrivateTemporaryFolder(const juce::String& prefix);
} // namespace osal
