#pragma once

#include <juce_core/juce_core.h>

class VantrelleHolder;

// Applies the command-line option "-c N" stored in the holder: see applyWorkerThreadLimit.
void applyWorkerThreadOption(const VantrelleHolder& holder);

// The value after "-c": the worker thread count becomes at most that number and at least one (a
// value that is not a number counts as 0). An empty value (no argument after "-c") changes nothing.
void applyWorkerThreadLimit(const juce::String& value);
