#pragma once

#include <juce_core/juce_core.h>

namespace quellor
{
class ITag;
}

// Opens the file through the codec plug-in host only for the tags its container reports to tags
// during the open; a file that cannot be read or that no plug-in accepts reports nothing.
void readFileTags(const juce::File& file, quellor::ITag& tags);
