#pragma once

#include <juce_core/juce_core.h>

namespace osal
{
// A new folder below the system temporary folder that only its owner may enter (mode 0700), named
// from prefix and six random characters. Files created inside it cannot be planted or redirected
// by another local user, as names in the shared temporary folder can. The empty file when the
// folder cannot be made. The caller deletes it when done.
juce::File createPrivateTemporaryFolder(const juce::String& prefix);
} // namespace osal
