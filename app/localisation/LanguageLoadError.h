#pragma once

#include <juce_core/juce_core.h>

#include <stdexcept>

namespace lm
{
// No language could be loaded, so there are no texts to translate the keys of a message box: whoever
// reports this shows the built-in English title and message, which name the file (or, when no
// language is installed at all, the folder it was looked for in).
class LanguageLoadError : public std::runtime_error
{
public:
    // file: the language file that did not load; folder: the languages folder when none is installed.
    static LanguageLoadError ofFile(const juce::File& file);
    static LanguageLoadError ofFolder(const juce::File& folder);

    juce::String boxTitle() const { return "Language file error"; }
    juce::String boxMessage() const { return message; }

private:
    explicit LanguageLoadError(const juce::String& text);

    juce::String message;
};
} // namespace lm
