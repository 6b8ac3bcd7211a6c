#pragma once

#include <juce_core/juce_core.h>

namespace osal
{
// Gives a file or folder the hidden attribute where its file system has one (FAT); elsewhere hidden
// names start with "." and nothing is done. False only when a FAT volume refused the attribute.
bool setHiddenAttribute(const juce::File& file);
} // namespace osal
