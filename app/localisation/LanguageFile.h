#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace lm
{
// Reads a language file: UTF-8 (a leading EF BB BF skipped), lines of "key" = "translation" with a
// "language:" and a "countries:" line, in JUCE's localised-strings format. Null when the file
// cannot be read.
std::unique_ptr<juce::LocalisedStrings> loadLanguageFile(const juce::File& file);
} // namespace lm
