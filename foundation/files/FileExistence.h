#pragma once

#include <juce_core/juce_core.h>

// True when a file or a folder exists at the file's path.
bool fileExists(const juce::File& file);

// True when a file that is not a folder exists at the file's path.
bool fileExistsAsFile(const juce::File& file);
