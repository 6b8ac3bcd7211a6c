#pragma once

#include <juce_core/juce_core.h>

// Whether any of the paths is an audio file some plug-in claims or, with searchFolders, a folder
// holding one at any depth below it.
bool containsImportableAudioFiles(const juce::StringArray& paths, bool searchFolders);
