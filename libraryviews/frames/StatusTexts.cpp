/*
 * Formats a figure and appends a translated text; 12.34f, for example, becomes "12.3" before it.
 */
#include "libraryviews/frames/StatusTexts.h"

juce::String statusText(juce::int64 count, const char* key)
{
    return juce::String(count) + " " + juce::translate(key);
}

juce::String statusText(float gigabytes, const char* key)
{
    return juce::String::formatted("%0.1f", static_cast<double>(gigabytes)) + " " + juce::translate(key);
}
