#pragma once

#include <juce_core/juce_core.h>

// The lines of a library frame's status bar: a figure, one blank and the translation of key.
juce::String statusText(juce::int64 count, const char* key);
// Gigabytes with one decimal ("%0.1f"), the figure computed in single precision as the bar shows it.
juce::String statusText(float gigabytes, const char* key);
