#pragma once

#include <juce_core/juce_core.h>

// A file in folder that does not exist yet, named after name and extension (extension with its dot,
// or empty). Not numbered: JUCE's non-existent child file (numbers in brackets when brackets is set).
// Numbered: folder/name+extension when free, else a number after "_": a name that already ends in
// "_" and digits counts on from that number ("Mix_3" gives "Mix_4", "Mix_" gives "Mix_1"), any other
// name gets "_2", "_3", ... ("Mix" gives "Mix_2", "_5" gives "_5_2"). Reads only the file system, so
// it may run on any thread.
juce::File getUniqueChildFile(const juce::File& folder, const juce::String& name, const juce::String& extension,
                              bool numbered, bool brackets);
