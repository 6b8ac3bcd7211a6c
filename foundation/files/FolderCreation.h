#pragma once

#include <juce_core/juce_core.h>

// Creates `folder` and its missing parents. True when the folder exists afterwards, also when another
// thread or process created it meanwhile (juce::File::createDirectory reports that race as a failure,
// which made the two analyser threads lose a cache file now and then).
bool createFolderTree(const juce::File& folder);
