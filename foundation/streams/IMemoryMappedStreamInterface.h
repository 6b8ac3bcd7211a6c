#pragma once

#include <juce_core/juce_core.h>

// The input stream that audio clips read their files through: mapped (MappedInputStream) or
// buffered (NonMappedInputStream), chosen when the clip opens its file.
class IMemoryMappedStreamInterface : public juce::InputStream
{
};
