#pragma once

#include <juce_core/juce_core.h>

// Files that only their owner may read or write (mode 0600), for secrets such as keys.
namespace osal
{
// Replaces the file's content by bytes: written to a private file beside it, then renamed over it,
// so the secret is never readable by others, not even for a moment. False when it could not be
// written (the old file then stays as it was).
bool writePrivateFile(const juce::File& file, const void* bytes, size_t size);
} // namespace osal
