#pragma once

#include <juce_core/juce_core.h>

// The program's resource files live in the folder "Resources" beside the folder that holds the
// executable. Neither function checks that the file exists.

// The path text of name inside the resource folder.
juce::String getResourceFile(const juce::String& name);

// The path text of the sample music shipped with the program: the resource "music".
juce::String getBundledMusicFolder();
