#pragma once

#include <juce_core/juce_core.h>

class MusicRepository;

// "computer" for the computer library's repository, "device" for any other.
juce::String getRepositoryName(const MusicRepository* repository);
