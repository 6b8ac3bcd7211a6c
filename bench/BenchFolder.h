#pragma once

#include <juce_core/juce_core.h>

// A new folder, under the temporary folder, for the files of one benchmark run.
inline juce::File makeBenchFolder(const juce::String& prefix)
{
    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getChildFile(prefix + "-" + juce::String(juce::Random::getSystemRandom().nextInt64()));
    folder.createDirectory();
    return folder;
}
