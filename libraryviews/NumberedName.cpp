/*
 * Joins a number to two translated parts that are looked up once and kept.
 */
#include "libraryviews/NumberedName.h"

namespace
{
juce::String translationOrNothing(const juce::String& key)
{
    const auto text = juce::translate(key);
    return text == key ? juce::String() : text;
}
} // namespace

NumberedName NumberedName::fromKeys(const juce::String& startKey, const juce::String& endKey)
{
    const auto start = translationOrNothing(startKey);
    const auto end = translationOrNothing(endKey);
    return {start.isEmpty() ? start : start + " ", end.isEmpty() ? end : " " + end};
}

juce::String NumberedName::withNumber(unsigned number) const
{
    // Padding fills up to two characters and cuts nothing: 7 becomes "07", 123 stays "123".
    return start + juce::String(number).paddedLeft('0', 2) + end;
}
