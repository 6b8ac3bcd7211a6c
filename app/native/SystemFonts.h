#pragma once

#include <juce_core/juce_core.h>

namespace native
{
// The file of the system's "Arial" font as fontconfig matches it (on Debian, Liberation Sans from
// fonts-liberation2); empty when fontconfig finds no file.
juce::String arialFontFile();
} // namespace native
