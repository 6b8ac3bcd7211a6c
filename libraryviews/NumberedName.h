#pragma once

#include <juce_core/juce_core.h>

// A generated library name such as "Mix 01": a number of at least two digits between the translations
// of a start key and an end key. A part without a translation is left out, since a language file
// cannot hold an empty translation (the parser drops it) and an untranslated key comes back as itself.
struct NumberedName
{
    juce::String start; // with one blank after it when not empty
    juce::String end;   // with one blank before it when not empty

    static NumberedName fromKeys(const juce::String& startKey, const juce::String& endKey);
    juce::String withNumber(unsigned number) const;
};
